// The real game under Xvfb, driven by console scripts that end it with "quit".

#include "TestSupport.h"
#include "UnknownCommands.h"

namespace {

// The position of text in the output, or npos.
size_t Find(const TestSupport::RunResult& result, const std::string& text)
{
    // This is the first occurrence, so comparing two positions tells which text was printed first.
    return result.output.find(text);
}

// One script calls another and then quits. The order of the three positions shows that the called
// script runs at the point of its exec line, before the quit. The first script ends its lines with
// CR LF, the second with LF alone, and no carriage return may reach the output.
TEST(ScriptEndToEndTest, StartupScriptRunsAndQuitEndsTheGame)
{
    const TestSupport::GameDir game;
    const std::string& dir = game.mPath;
    TestSupport::WriteFile(dir + "/data/console/startup.console", "# the start-up script of this test\r\n"
                                                                  "echo started \"with quoted words\" zażółć\r\n"
                                                                  "exec second\r\n"
                                                                  "quit\r\n");
    TestSupport::WriteFile(dir + "/data/console/second.console", "echo from-second\nno-such-command\n");
    // The second script holds an unknown command on purpose, so this object has to exist before
    // the run starts and last until it is over.
    const TestSupport::UnknownCommandsExpected refused;
    const TestSupport::RunResult result = TestSupport::RunBrannoc({}, "", dir);
    EXPECT_EQ(result.status, 0) << result.output;
    // echo prints its words without the quotes and puts a space after each, which is why a space
    // stands before the line end.
    const size_t started = Find(result, "started with quoted words zażółć \n");
    const size_t second = Find(result, "from-second \n");
    const size_t unknown = Find(result, "Unrecognized command: no-such-command\n");
    // npos is the largest size_t, so without these three checks a text that is missing would pass
    // as the later one in a comparison below.
    EXPECT_NE(started, std::string::npos) << result.output;
    EXPECT_NE(second, std::string::npos) << result.output;
    EXPECT_NE(unknown, std::string::npos) << result.output;
    EXPECT_LT(started, second);
    EXPECT_LT(second, unknown);
}

// Lines between brackets wait for later frames while the script itself goes on. So the two lines
// written after the closing bracket are printed before the block's first line, and the quit inside
// the block ends the game only after the delay.
TEST(ScriptEndToEndTest, BlocksRunOverFramesAndCanQuit)
{
    const TestSupport::GameDir game;
    const std::string& dir = game.mPath;
    TestSupport::WriteFile(dir + "/data/console/startup.console", "[\n"
                                                                  "echo block-start\n"
                                                                  "delay 0.2\n"
                                                                  "echo block-end\n"
                                                                  "quit\n"
                                                                  "]\n"
                                                                  "echo after-block\n"
                                                                  "help\n");
    const TestSupport::RunResult result = TestSupport::RunBrannoc({}, "", dir);
    EXPECT_EQ(result.status, 0) << result.output;
    const size_t after = Find(result, "after-block \n");
    const size_t help = Find(result, "Printing commands:\nhelp man delay exec ");
    const size_t start = Find(result, "block-start \n");
    const size_t end = Find(result, "block-end \n");
    ASSERT_NE(after, std::string::npos) << result.output;
    ASSERT_NE(help, std::string::npos) << result.output;
    ASSERT_NE(start, std::string::npos) << result.output;
    ASSERT_NE(end, std::string::npos) << result.output;
    EXPECT_LT(after, help);
    EXPECT_LT(help, start);
    EXPECT_LT(start, end);
}

// Both files answer to the name "startup": the one in the working directory, without an extension,
// must hide the one under data/console. Its last line has no line end and must still run, or the
// game would not quit.
TEST(ScriptEndToEndTest, ScriptInTheWorkingDirectoryComesFirst)
{
    const TestSupport::GameDir game;
    const std::string& dir = game.mPath;
    TestSupport::WriteFile(dir + "/data/console/startup.console", "echo wrong-script\nquit\n");
    TestSupport::WriteFile(dir + "/startup", "echo working-directory-script\nquit");
    const TestSupport::RunResult result = TestSupport::RunBrannoc({}, "", dir);
    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_NE(Find(result, "working-directory-script \n"), std::string::npos) << result.output;
    EXPECT_EQ(Find(result, "wrong-script"), std::string::npos) << result.output;
}

} // namespace
