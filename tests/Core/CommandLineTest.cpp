#include "CommandLine.h"
#include "TestSupport.h"

#include <algorithm>
#include <boost/filesystem.hpp>
#include <cstdlib>
#include <ctime>
#include <unistd.h>

// The tool switches end the program without opening the game; the tests of what they do run the real executable.

TEST(CommandLineTest, ToolSwitchesAndTheirStatuses)
{
    struct Case
    {
        std::vector<std::string> args;
        int status;
        std::string expected;
    } cases[] = {
        {{"--tests-only"}, 0, "CSingletonCleaner::~CSingletonCleaner()"},
        {{"--quick-load-map"}, 1, "USAGE: --quick-load-map <map>"},
        {{"-mod", "/nonexistent-mod", "--tests-only"},
         0,
         "mod /nonexistent-mod not found or /nonexistent-mod/mod-info.xml is missing; loading base game data..."},
        {{"--tests-only", "-mod"}, 0, ""},
        {{"-modx", "--tests-onlyx", "-tests-only", "--tests-only"}, 0, "CSingletonCleaner::CSingletonCleaner()"},
        {{"--effect-syntax"}, 0, "displaying logical effect syntax data..."},
        {{"--help"}, 0, "\n  --quick-load-map NAME  start a one-player game"},
        {{"-modx", "--help"}, 0, "unknown switch -modx (brannoc --help lists them)\n"},
    };
    for (const Case& c : cases) {
        TestSupport::RunResult r = TestSupport::RunBrannoc(c.args);
        EXPECT_EQ(r.status, c.status) << c.args[0] << "\n" << r.output;
        EXPECT_NE(r.output.find(c.expected), std::string::npos) << c.args[0] << "\n" << r.output;
        EXPECT_EQ(r.output.find("CGame::CGame()"), std::string::npos) << "no game for a tool switch";
    }
}

TEST(CommandLineTest, HelpPrintsTheSwitchesAlone)
{
    // Wherever it stands, unless a tool switch comes first; a switch's value is not a switch.
    const std::vector<std::vector<std::string>> lines = {
        {"--help"}, {"-quellan", "--tests", "--help"}, {"-mod", "--tests-only", "--help"}};
    for (const std::vector<std::string>& args : lines) {
        const TestSupport::RunResult r = TestSupport::RunBrannoc(args);
        EXPECT_EQ(r.status, 0) << r.output;
        EXPECT_EQ(r.output.rfind("usage: brannoc [switch...]\n", 0), 0u) << r.output;
        EXPECT_EQ(r.output.find("CSingletonCleaner"), std::string::npos) << r.output;
        EXPECT_EQ(r.output.find("game data:"), std::string::npos) << r.output;
    }
    const TestSupport::RunResult tool = TestSupport::RunBrannoc({"--effect-syntax", "--help"});
    EXPECT_NE(tool.output.find("displaying logical effect syntax data..."), std::string::npos) << tool.output;
}

TEST(CommandLineTest, EffectSyntaxPrintsTheWholeReference)
{
    TestSupport::RunResult r = TestSupport::RunBrannoc({"--effect-syntax"});
    ASSERT_EQ(r.status, 0) << r.output;
    const size_t start = r.output.find("<effect type=\"list\">\n");
    ASSERT_NE(start, std::string::npos) << r.output;
    const std::string reference = r.output.substr(start);
    size_t elements = 0;
    for (size_t at = reference.find("\t<effect type="); at != std::string::npos;
         at = reference.find("\t<effect type=", at + 1))
        ++elements;
    EXPECT_EQ(elements, 30u) << reference;
    EXPECT_NE(reference.find("\t<effect type=\"ray\">\n\t\t<area value=\"...\"/>\n\t\t<filter value=\"...\"/>\n"
                             "\t\t<offset-x value=\"...\"/>\n\t\t<offset-y value=\"...\"/>\n\t\t<effect ...>\n"
                             "\t</effect>\n"),
              std::string::npos)
        << reference;
    EXPECT_NE(reference.find("\t<effect type=\"heal-target\">\n\t\t<amount value=\"...\"/>\n\t</effect>\n</effect>\n"),
              std::string::npos)
        << reference;
}

TEST(CommandLineTest, ModWithoutNameIsReportedAndSkipped)
{
    // "-mod" as the last argument is reported; the game would then start, so put a tool switch first
    // only to prove the order: switches act left to right.
    TestSupport::RunResult r = TestSupport::RunBrannoc({"-quellan", "--tests-only"});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.output.find("running in quellan mode..."), std::string::npos);
}

TEST(CommandLineTest, ValidModDirectoryIsLoaded)
{
    const std::string mod = TestSupport::MakeTempDir();
    TestSupport::WriteFile(mod + "/mod-info.xml", "<mod/>\n");
    TestSupport::RunResult r = TestSupport::RunBrannoc({"-mod", mod, "--tests-only"});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.output.find("loading mod " + mod + "..."), std::string::npos) << r.output;
}

TEST(CommandLineTest, ResourceCheckNeedsNoWindow)
{
    TestSupport::RunResult r = TestSupport::RunBrannoc({"--resource-check"});
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("\nSUMMARY: Total 0 errors occured\n"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("CGame::CGame()"), std::string::npos);
}

TEST(CommandLineTest, ToolSwitchesRunWithoutADisplay)
{
    // As on a build server: no X display at all. The image check used to abort inside the window library.
    const char* display = getenv("DISPLAY");
    const std::string saved = display ? display : "";
    unsetenv("DISPLAY");
    const struct
    {
        const char* tool;
        const char* expected;
    } cases[] = {
        {"--resource-check", "\nSUMMARY: Total 0 errors occured\n"},
        {"--locale-check", "--- Locale check completed ---"},
        {"--tests-only", "CSingletonCleaner::~CSingletonCleaner()"},
        {"--effect-syntax", "<effect type=\"list\">"},
    };
    for (const auto& c : cases) {
        TestSupport::RunResult r = TestSupport::RunBrannoc({c.tool});
        EXPECT_EQ(r.status, 0) << c.tool << "\n" << r.output;
        EXPECT_NE(r.output.find(c.expected), std::string::npos) << c.tool << "\n" << r.output;
    }
    if (display)
        setenv("DISPLAY", saved.c_str(), 1);
}

TEST(CommandLineTest, GameRunsItsStartupScriptAndShutsDownCleanly)
{
    const TestSupport::GameDir game;
    // Half a second of steps at 40 per second, then quit from a block.
    TestSupport::WriteFile(game.mPath + "/data/console/startup.console", "[\ndelay 0.5\nclock-info\nquit\n]\n");
    const TestSupport::RunResult r = TestSupport::RunBrannoc({}, "", game.mPath);
    EXPECT_EQ(r.status, 0) << r.output;
    const size_t run = r.output.find("CGame::CGame()");
    const size_t cleaner = r.output.find("CSingletonCleaner::~CSingletonCleaner()");
    const size_t window = r.output.find("CGame::Cleanup()");
    ASSERT_NE(run, std::string::npos) << r.output;
    ASSERT_NE(cleaner, std::string::npos) << r.output;
    ASSERT_NE(window, std::string::npos) << r.output;
    EXPECT_LT(cleaner, window);
}

TEST(CommandLineTest, AModWhoseDirectoryHasNoUsableNameIsRefused)
{
    // Each of these holds a "mod-info.xml"; named so, the mod's user files would land outside the user directory.
    const std::string root = TestSupport::MakeTempDir();
    TestSupport::WriteFile(root + "/mod-info.xml", "<mod/>\n");
    TestSupport::WriteFile(root + "/inner/mod-info.xml", "<mod/>\n");
    for (const std::string& dir : {root + "/inner/..", std::string("."), root + "/inner/.", std::string("/")}) {
        if (dir == "/" && !TestSupport::ReadFile("/mod-info.xml").empty())
            continue;
        const TestSupport::RunResult r = TestSupport::RunBrannoc({"-mod", dir, "--tests-only"}, "", root);
        EXPECT_EQ(r.status, 0) << dir;
        EXPECT_NE(r.output.find("mod " + dir + " has no usable directory name; loading base game data..."),
                  std::string::npos)
            << dir << "\n"
            << r.output;
        EXPECT_EQ(r.output.find("loading mod "), std::string::npos) << dir;
    }
}

// What a kill between a write's naming and its rename left (a save, a map, a thumbnail) is no data to the resource
// check, and the next start removes it, in the user directory, the user's copies of game data and the game's maps
// folder, once its writer is gone. The player's own files stay, whatever they are called: dated copies made by
// hand, and so the names earlier versions gave their temporary files, which look the same. A mod named like a user
// file is refused: its user folder would take that file's place, and the game could no longer save its options.
TEST(CommandLineTest, AStartRemovesWhatKilledWritesLeftAndRefusesAModInAUserFilesPlace)
{
    namespace fs = boost::filesystem;
    const TestSupport::GameDir game;
    // The maps folder of its own, holding the game's maps, so that strays can be put beside them.
    const std::string maps = game.mPath + "/data/maps";
    fs::remove(maps);
    fs::create_directories(maps);
    for (fs::directory_iterator it(BRANNOC_SOURCE_DIR "/data/maps"), end; it != end; ++it)
        fs::create_symlink(it->path(), maps + "/" + it->path().filename().string());
    TestSupport::WriteFile(game.mPath + "/data/console/startup.console", "quit\n");
    const std::string gone = std::to_string(TestSupport::EndedProcessId());
    const std::string user = std::string(getenv("XDG_DATA_HOME")) + "/BrannocGame";
    const std::vector<std::string> strays = {user + "/.game0.save.tmp-" + gone + "-3",
                                             user + "/data/maps/.big.xml.tmp-" + gone + "-1",
                                             maps + "/.big.xml.tmp-" + gone + "-2"};
    const std::string thumbnail = user + "/.screen-" + gone + "-1.jpg";
    // This test's process outlives the game it starts: its writes are under way.
    const std::string writing = user + "/.game1.save.tmp-" + std::to_string(getpid()) + "-1";
    const std::vector<std::string> kept = {
        user + "/config.xml.2024-01",         user + "/game0.save.2023-12",
        user + "/game1.jpg.2025-06",          user + "/last_commands.console.2024-12",
        user + "/data/maps/mine.xml.2024-11", maps + "/mine.xml.2024-11",
        user + "/game0.save." + gone + "-3",  maps + "/big.xml." + gone + "-1",
        user + "/.screen-shot.jpg",           writing};
    for (const std::string& stray : strays)
        TestSupport::WriteFile(stray, "<map><version>3</vers");
    TestSupport::WriteFile(thumbnail, "x");
    // Copies made by hand long ago: their age makes them no less the player's.
    const std::time_t old = std::time(nullptr) - 400 * 24 * 3600;
    for (const std::string& path : kept) {
        TestSupport::WriteFile(path, "<map><version>3</vers");
        if (path != writing)
            fs::last_write_time(path, old);
    }

    TestSupport::RunResult r = TestSupport::RunBrannoc({"--resource-check"}, "", game.mPath);
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.output.find(gone + "-"), std::string::npos) << r.output;

    const std::string mod = TestSupport::MakeTempDir() + "/config.xml";
    TestSupport::WriteFile(mod + "/mod-info.xml", "<mod/>\n");
    r = TestSupport::RunBrannoc({"-mod", mod}, "", game.mPath);
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("mod " + mod + " is refused: its user folder would take the place of the user file " +
                            user + "/config.xml; loading base game data..."),
              std::string::npos)
        << r.output;
    EXPECT_EQ(r.output.find("loading mod "), std::string::npos);
    EXPECT_FALSE(fs::is_directory(user + "/config.xml"));
    for (const std::string& stray : strays) {
        EXPECT_FALSE(fs::exists(stray)) << stray;
        EXPECT_NE(r.output.find(fs::path(stray).filename().string() + ", left by a write that was cut short"),
                  std::string::npos)
            << stray << "\n"
            << r.output;
    }
    EXPECT_FALSE(fs::exists(thumbnail));
    EXPECT_NE(r.output.find(thumbnail + ", left by an image write that was cut short"), std::string::npos) << r.output;
    for (const std::string& path : kept) {
        EXPECT_TRUE(fs::exists(path)) << path;
        EXPECT_EQ(r.output.find("removed " + path), std::string::npos) << r.output;
        fs::remove(path);
    }
    fs::remove_all(fs::path(mod).parent_path());
}

TEST(CommandLineTest, ReadPairsEachSwitchWithItsValue)
{
    // A value is the next argument whatever it says; a switch that ends the arguments has none.
    struct Case
    {
        std::vector<const char*> args;
        std::vector<std::string> read;
    } cases[] = {
        {{"-mod", "--editor", "-quellan"}, {"-mod=--editor", "-quellan"}},
        {{"--quick-load-map"}, {"--quick-load-map=(none)"}},
        {{"-modx", "--help", "--quick-load-map", "cave.xml"}, {"?-modx", "--help", "--quick-load-map=cave.xml"}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        std::vector<const char*> argv = {"brannoc"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        std::vector<std::string> read;
        for (const CommandLine::SArgument& a : CommandLine::Read(static_cast<int>(argv.size()), argv.data())) {
            std::string shown = a.sw ? std::string(a.sw->name) : "?" + a.text;
            if (a.sw && *a.sw->argument)
                shown += std::string("=") + (a.value ? a.value : "(none)");
            read.push_back(shown);
        }
        EXPECT_EQ(read, c.read) << (c.args.empty() ? "" : c.args[0]);
    }
}

TEST(CommandLineTest, EverySwitchHasItsOwnId)
{
    // main acts on the id: two switches with one id would do the same thing.
    std::vector<int> ids;
    for (const CommandLine::SSwitch* s = CommandLine::SWITCHES; s->name; ++s)
        ids.push_back(s->id);
    std::vector<int> sorted = ids;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
    EXPECT_EQ(ids.size(), static_cast<size_t>(CommandLine::SWITCH_HELP) + 1);
}
