// The options as the real game uses them at start-up, run under Xvfb.

#include "TestSupport.h"
#include "UnknownCommands.h"

#include <boost/filesystem.hpp>
#include <csignal>
#include <cstdlib>
#include <sstream>
#include <unistd.h>

namespace {

namespace fs = boost::filesystem;

TEST(GameStart, FirstStartsMarkTheFirstGameAndAskUntilTheOptionsAreSaved)
{
    TestSupport::GameDir game;
    const std::string& work = game.mPath;
    TestSupport::WriteFile(work + "/data/console/startup.console", "quit\n");
    const std::string home = TestSupport::MakeTempDir();
    const std::string userDir = home + "/BrannocGame";
    setenv("XDG_DATA_HOME", home.c_str(), 1);
    setenv("BRANNOC_FULLSCREEN_ANSWER", "no", 1);

    TestSupport::RunResult first = TestSupport::RunBrannoc({}, "", work);
    EXPECT_EQ(first.status, 0) << first.output;
    EXPECT_NE(first.output.find("CGameOptions::CGameOptions(), userDir = " + userDir + "\n"), std::string::npos)
        << first.output;
    EXPECT_TRUE(fs::exists(userDir + "/first_game"));
    EXPECT_NE(
        first.output.find("User preferences directory: " + userDir + "\nCreating user preferences directory...\n"),
        std::string::npos)
        << first.output;
    // The question is asked without a line of its own in the log.
    EXPECT_EQ(first.output.find("first start, asking"), std::string::npos) << first.output;
    // Nothing is saved until the player saves the options: a second start is a first run again (the question, and
    // the control scheme asked for before the first game).
    EXPECT_FALSE(fs::exists(userDir + "/config.xml"));
    TestSupport::RunResult again = TestSupport::RunBrannoc({}, "", work);
    EXPECT_EQ(again.status, 0) << again.output;
    EXPECT_TRUE(fs::exists(userDir + "/first_game"));

    // With the user's file in place a start is no first run: no marker, and the game still starts.
    fs::remove(userDir + "/first_game");
    TestSupport::WriteFile(userDir + "/config.xml", "<root type=\"config\" version=\"1000\">\n"
                                                    "\t<video width=\"640\" height=\"480\" fs=\"0\" vsync=\"1\" />\n"
                                                    "\t<locale lang=\"pl\" />\n</root>\n");
    TestSupport::RunResult second = TestSupport::RunBrannoc({}, "", work);
    EXPECT_EQ(second.status, 0) << second.output;
    EXPECT_FALSE(fs::exists(userDir + "/first_game"));
    EXPECT_NE(second.output.find("User preferences directory: " + userDir + "\n"), std::string::npos) << second.output;
    EXPECT_EQ(second.output.find("Creating user preferences directory..."), std::string::npos) << second.output;
    EXPECT_NE(second.output.find("data/locale/pl/controls.xml"), std::string::npos) << second.output;
    fs::remove_all(home);
}

// Started where no X server answers (a text console, a lost ssh forwarding), the game says so and ends with an
// error of its own: the window library would end the whole program with an abort, and nothing of the user's is
// touched before the window.
TEST(GameStart, WithoutADisplayTheGameSaysSoAndEnds)
{
    TestSupport::GameDir game;
    const std::string home = TestSupport::MakeTempDir();
    setenv("XDG_DATA_HOME", home.c_str(), 1);
    const char* before = getenv("DISPLAY");
    const std::string saved = before ? before : "";
    for (const char* display : {":4711", ""}) {
        setenv("DISPLAY", display, 1);
        const TestSupport::RunResult run = TestSupport::RunBrannoc({}, "", game.mPath);
        EXPECT_EQ(run.status, 1) << display << ": " << run.output;
        EXPECT_NE(run.output.find(std::string("error: the game's window cannot be opened: no X display answers at "
                                              "DISPLAY=\"") +
                                  display + "\""),
                  std::string::npos)
            << run.output;
        EXPECT_FALSE(fs::exists(home + "/BrannocGame")) << display;
    }
    setenv("DISPLAY", saved.c_str(), 1);
    fs::remove_all(home);
}

} // namespace

namespace {

// True while the process runs; a finished one that nobody has reaped yet (a zombie) has ended.
bool IsRunning(pid_t pid)
{
    if (pid <= 0 || kill(pid, 0) != 0)
        return false;
    const std::string stat = TestSupport::ReadFile("/proc/" + std::to_string(pid) + "/stat");
    const size_t close = stat.rfind(')');
    return close == std::string::npos || close + 2 >= stat.size() || stat[close + 2] != 'Z';
}

// The windows on the X server as xwininfo lists them, one per line: id, "title", geometry.
std::string ListWindows()
{
    std::string out;
    if (FILE* pipe = popen("xwininfo -root -tree 2>/dev/null", "r")) {
        char buffer[4096];
        size_t n;
        while ((n = fread(buffer, 1, sizeof(buffer), pipe)) > 0)
            out.append(buffer, n);
        pclose(pipe);
    }
    return out;
}

bool HasWindow(const std::string& windows, const std::string& title, const std::string& size)
{
    std::istringstream lines(windows);
    for (std::string line; std::getline(lines, line);)
        if (line.find("\"" + title + "\"") != std::string::npos && line.find(" " + size + "+") != std::string::npos)
            return true;
    return false;
}

TEST(GameStart, WindowIsMadeFromTheOptions)
{
    const struct
    {
        const char* video;
        const char* size;
    } cases[] = {
        {"<video width=\"640\" height=\"480\" bpp=\"32\" fs=\"0\" vsync=\"1\" />", "640x480"},
        {"<video width=\"1280\" height=\"1024\" bpp=\"24\" fs=\"1\" vsync=\"0\" />", "1280x1024"},
    };
    for (const auto& c : cases) {
        TestSupport::GameDir game;
        const std::string home = TestSupport::MakeTempDir();
        // The game stays until the test has looked at it: it looks for data/console/stop.console every tenth of a
        // second. Waiting on a game-time delay instead fails when a slow build's game clock lags real time.
        TestSupport::WriteFile(game.mPath + "/data/console/startup.console", "exec wait-for-stop\n");
        TestSupport::WriteFile(game.mPath + "/data/console/wait-for-stop.console",
                               "exec stop ignore_warnings\n[\ndelay 0.1\nexec wait-for-stop\n]\n");
        TestSupport::WriteFile(home + "/BrannocGame/config.xml",
                               std::string("<root type=\"config\" version=\"1000\">\n\t") + c.video +
                                   "\n\t<locale lang=\"en\" />\n</root>\n");
        const std::string pidFile = home + "/pid";
        const std::string command = "cd '" + game.mPath + "' && XDG_DATA_HOME='" + home + "' '" + BRANNOC_EXE +
                                    "' </dev/null >'" + home + "/out.txt' 2>&1 & echo $! >'" + pidFile + "'";
        ASSERT_EQ(system(command.c_str()), 0);
        bool found = false;
        std::string windows;
        // Generous limits: a sanitizer build on a busy machine takes many seconds to show its first window.
        for (int attempt = 0; attempt < 500 && !found; ++attempt) {
            usleep(100000);
            windows = ListWindows();
            found = HasWindow(windows, "Brannoc", c.size);
        }
        EXPECT_TRUE(found) << c.video << "\n" << windows;
        TestSupport::WriteFile(game.mPath + "/data/console/stop.console", "quit\n");
        const pid_t pid = static_cast<pid_t>(std::stol("0" + TestSupport::ReadFile(pidFile)));
        for (int attempt = 0; attempt < 500 && IsRunning(pid); ++attempt)
            usleep(100000);
        const bool ended = pid > 0 && !IsRunning(pid);
        if (!ended && pid > 0)
            kill(pid, SIGKILL);
        EXPECT_TRUE(ended) << "the game should end when told; it wrote:\n" << TestSupport::ReadFile(home + "/out.txt");
        TestSupport::CheckNoUnknownCommand(TestSupport::ReadFile(home + "/out.txt"), command);
        fs::remove_all(home);
    }
}

} // namespace
