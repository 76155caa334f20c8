// The game installed as a Linux game: "cmake --install" of this build tree into a scratch prefix puts the program,
// the data, the desktop entry, the icon and the AppStream metadata in their places, the desktop tools accept
// what is installed, and the installed game started from another directory finds its data and reaches its main
// menu. With its data read-only, as under a system prefix, it still generates a map (into the user directory)
// and loads it, refuses a broken part set with its reason, and leaves a linked maps folder alone.

#include "TestSupport.h"

#include <boost/filesystem.hpp>
#include <cstdlib>

namespace {

namespace fs = boost::filesystem;

const std::string APP_ID = "org.brannoc.Brannoc";

// Width and height from a PNG's header, or zeros.
std::pair<unsigned, unsigned> PngSize(const std::string& path)
{
    const std::string png = TestSupport::ReadFile(path);
    if (png.size() < 24 || png.compare(1, 3, "PNG") != 0)
        return {0, 0};
    const auto word = [&](size_t at) {
        unsigned v = 0;
        for (size_t i = 0; i < 4; ++i)
            v = v << 8 | static_cast<unsigned char>(png[at + i]);
        return v;
    };
    return {word(16), word(20)};
}

TEST(Install, TheInstalledGameFindsItsDataFromAnotherDirectory)
{
    const std::string prefix = TestSupport::MakeTempDir() + "/usr";
    const TestSupport::RunResult install =
        TestSupport::RunCommand("cmake --install '" BRANNOC_BINARY_DIR "' --prefix '" + prefix + "'");
    ASSERT_EQ(install.status, 0) << install.output;

    const std::string share = prefix + "/share";
    const std::string desktop = share + "/applications/" + APP_ID + ".desktop";
    const std::string metainfo = share + "/metainfo/" + APP_ID + ".metainfo.xml";
    const std::string icon = share + "/icons/hicolor/256x256/apps/" + APP_ID + ".png";
    for (const std::string& file : {prefix + "/bin/brannoc", share + "/brannoc/data/config.xml", desktop, metainfo,
                                    icon, share + "/doc/Brannoc/LICENSE", share + "/doc/Brannoc/CREDITS"})
        EXPECT_TRUE(fs::is_regular_file(file)) << file;
    EXPECT_EQ(PngSize(icon), std::make_pair(256u, 256u));
    // tools/setup installs both checkers with the test packages.
    for (const std::string& check :
         {"desktop-file-validate '" + desktop + "'", "appstream-util validate-relax --nonet '" + metainfo + "'"}) {
        const TestSupport::RunResult r = TestSupport::RunCommand(check);
        EXPECT_EQ(r.status, 0) << check << "\n" << r.output;
    }

    // The game runs a "startup" file of its working directory instead of its own start-up script: the installed
    // copy gets one that runs the real script, lets the main menu take a few steps, shows what state the game is
    // in and takes a screenshot of it.
    TestSupport::WriteFile(share + "/brannoc/startup",
                           "exec data/console/startup.console\n[\ndelay 0.3\necho reached-the-menu\nprint-screen\n"
                           "quit\n]\n");
    // Started from a directory of its own, with a mod given relative to it.
    const std::string elsewhere = TestSupport::MakeTempDir();
    TestSupport::WriteFile(elsewhere + "/mods/tiny/mod-info.xml", "<mod/>\n");
    const std::string home = TestSupport::MakeTempDir();
    const std::string command =
        "cd '" + elsewhere + "' && XDG_DATA_HOME='" + home + "' '" + prefix + "/bin/brannoc' -mod mods/tiny </dev/null";
    const TestSupport::RunResult game = TestSupport::RunCommand(command);
    EXPECT_EQ(game.status, 0) << game.output;
    EXPECT_NE(game.output.find("game data: " + fs::canonical(share + "/brannoc").string() + "\n"), std::string::npos)
        << game.output;
    EXPECT_NE(game.output.find("loading mod mods/tiny..."), std::string::npos) << game.output;
    EXPECT_NE(game.output.find("reached-the-menu"), std::string::npos) << game.output;
    EXPECT_EQ(TestSupport::WithoutFirstStartBestiary(game.output).find("File not found"), std::string::npos)
        << game.output;
    // The mod's user files go to its own sub-directory, named like the mod.
    bool shot = false;
    boost::system::error_code error;
    for (fs::directory_iterator it(home + "/BrannocGame/tiny", error), end; !error && it != end; it.increment(error))
        shot = shot || it->path().extension() == ".jpg";
    EXPECT_TRUE(shot) << "no screenshot of the main menu";

    fs::remove_all(fs::path(prefix).parent_path(), error);
    fs::remove_all(elsewhere, error);
    fs::remove_all(home, error);
}

// The installed data tree with "data/maps" turned into a symbolic link to a folder beside it, as a packager or a
// player might have it, and a part set whose tile picture is missing added to the generator's sets.
std::string InstallWithLinkedMaps(const std::string& prefix)
{
    const TestSupport::RunResult install =
        TestSupport::RunCommand("cmake --install '" BRANNOC_BINARY_DIR "' --prefix '" + prefix + "' >/dev/null");
    EXPECT_EQ(install.status, 0) << install.output;
    const std::string share = prefix + "/share/brannoc";
    fs::rename(share + "/data/maps", share + "/maps-folder");
    fs::create_directory_symlink("../maps-folder", share + "/data/maps");
    std::string sets = TestSupport::ReadFile(share + "/data/generator.xml");
    const size_t end = sets.rfind("</root>");
    EXPECT_NE(end, std::string::npos);
    sets.insert(end, "<set name=\"broken\"><tiles><tile image=\"data/maps/themes/nowhere.png\"/></tiles><doodahs>"
                     "<doodah file=\"data/maps/doodahs/rock1.png\"/></doodahs></set>\n");
    TestSupport::WriteFile(share + "/data/generator.xml", sets);
    // Generates a map among the game's maps and loads it by its bare name, tries to write over the linked maps
    // folder with both writers, and asks for the broken set.
    TestSupport::WriteFile(share + "/startup",
                           "exec data/console/startup.console\n[\ndelay 0.3\n"
                           "generate-random-map data/maps/made-here.xml meadow 32 32 50 1 2 1 1 3 0\n"
                           "load-map made-here.xml entry now\n"
                           "generate-random-map data/maps meadow 16 16 50\n"
                           "save-map data/maps\n"
                           "generate-random-map data/maps/broken.xml broken 16 16 50\n"
                           "quit\n]\n");
    return share;
}

// What both runs answer alike: the map loaded, the link stayed, the broken set was refused with its reason.
void ExpectTheCommandsAnswered(const TestSupport::RunResult& game, const std::string& share)
{
    EXPECT_EQ(game.status, 0) << game.output;
    for (const char* said : {"Generating map data/maps/made-here.xml: OK!", "Map data/maps/made-here.xml loaded in",
                             "Generating map data/maps: FAILED!", "Cannot save map: data/maps: it is a symbolic link",
                             "Generating map data/maps/broken.xml: FAILED!",
                             "the part set \"broken\" was refused when it was read: its tile picture "
                             "\"data/maps/themes/nowhere.png\" cannot be loaded"})
        EXPECT_NE(game.output.find(said), std::string::npos) << said << "\n" << game.output;
    for (const char* never : {"Cannot load map", "Read-only file system", "Invalid map version"})
        EXPECT_EQ(game.output.find(never), std::string::npos) << never << "\n" << game.output;
    EXPECT_TRUE(fs::is_symlink(share + "/data/maps"));
    EXPECT_FALSE(fs::exists(share + "/maps-folder/broken.xml"));
}

bool HasPng(const std::string& folder)
{
    boost::system::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        if (it->path().extension() == ".png")
            return true;
    return false;
}

TEST(Install, AReadOnlyInstalledGameGeneratesIntoTheUserDirectoryAndLoadsWhatItMade)
{
    // The data is made read-only for the game alone, by a read-only bind mount in a mount namespace of its own
    // (which the administrator, who may write anywhere else, cannot write through either).
    if (TestSupport::RunCommand("unshare -m true").status != 0)
        GTEST_SKIP() << "no mount namespace can be made here to make the installed data read-only";
    const std::string root = TestSupport::MakeTempDir();
    const std::string share = InstallWithLinkedMaps(root + "/usr");
    const std::string home = TestSupport::MakeTempDir();
    const std::string elsewhere = TestSupport::MakeTempDir();
    const TestSupport::RunResult game =
        TestSupport::RunCommand("unshare -m sh -c \"mount --bind '" + share + "' '" + share +
                                "' && mount -o remount,bind,ro '" + share + "' '" + share + "' && touch '" + share +
                                "/data/probe' 2>/dev/null; [ ! -e '" + share + "/data/probe' ] && cd '" + elsewhere +
                                "' && XDG_DATA_HOME='" + home + "' '" + root + "/usr/bin/brannoc' </dev/null\"");
    ExpectTheCommandsAnswered(game, share);
    // The map and its tiles went to the user directory, and the console said how to load the map.
    const std::string user = home + "/BrannocGame";
    EXPECT_TRUE(fs::is_regular_file(user + "/data/maps/made-here.xml")) << game.output;
    EXPECT_TRUE(HasPng(user + "/data/maps/generated_tiles"));
    EXPECT_FALSE(fs::exists(share + "/maps-folder/made-here.xml"));
    EXPECT_NE(game.output.find("Map written to " + fs::canonical(user).string() + "/data/maps/made-here.xml"),
              std::string::npos)
        << game.output;
    EXPECT_NE(game.output.find("Load it with: load-map made-here.xml"), std::string::npos) << game.output;

    boost::system::error_code error;
    fs::remove_all(root, error);
    fs::remove_all(home, error);
    fs::remove_all(elsewhere, error);
}

TEST(Install, AWritableInstalledGameKeepsItsMapsInItsDataAndItsLinkedFolderIntact)
{
    const std::string root = TestSupport::MakeTempDir();
    const std::string share = InstallWithLinkedMaps(root + "/usr");
    const std::string home = TestSupport::MakeTempDir();
    const TestSupport::RunResult game = TestSupport::RunCommand("cd '" + home + "' && XDG_DATA_HOME='" + home + "' '" +
                                                                root + "/usr/bin/brannoc' </dev/null");
    ExpectTheCommandsAnswered(game, share);
    // Written where it was asked, through the link, as before.
    EXPECT_TRUE(fs::is_regular_file(share + "/maps-folder/made-here.xml")) << game.output;
    EXPECT_FALSE(fs::exists(home + "/BrannocGame/data/maps/made-here.xml"));

    boost::system::error_code error;
    fs::remove_all(root, error);
    fs::remove_all(home, error);
}

} // namespace
