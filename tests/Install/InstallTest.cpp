// The game installed as a Linux game: "cmake --install" of this build tree into a scratch prefix puts the program,
// the data, the desktop entry, the icon and the AppStream metadata in their places, the desktop tools accept
// what is installed, and the installed game started from another directory finds its data and reaches its main
// menu.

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
    EXPECT_EQ(game.output.find("File not found"), std::string::npos) << game.output;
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

} // namespace
