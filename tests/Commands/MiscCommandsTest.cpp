#include "TestSupport.h"

#include "CTimeManipulator.h"
#include "Commands/CCommands.h"
#include "Console/CConsole.h"
#include "GUI/Localization/CLocalizator.h"
#include "Logic/CWorld.h"
#include "Utils/CClock.h"
#include "Utils/CRandomGenerator.h"
#include "Utils/StringUtils.h"

#include <boost/filesystem.hpp>
#include <cstdlib>
#include <cwchar>
#include <regex>
#include <unistd.h>

namespace {

class MiscCommandsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TestSupport::HeadlessGame();
        mCommands = CCommands::GetSingleton();
        mConsole = CConsole::GetSingleton();
        mConsole->CleanScreen();
    }

    void TearDown() override
    {
        if (!mTempDir.empty()) {
            EXPECT_EQ(chdir(BRANNOC_SOURCE_DIR), 0);
            boost::filesystem::remove_all(mTempDir);
        }
    }

    // Moves into a fresh working directory (each test runs in its own process), removed after the test.
    void EnterTempDir()
    {
        mTempDir = TestSupport::MakeTempDir();
        EXPECT_EQ(chdir(mTempDir.c_str()), 0);
    }

    std::vector<std::wstring> Run(const std::wstring& line)
    {
        mConsole->CleanScreen();
        mCommands->ParseCommand(line);
        const auto& lines = mConsole->GetOutputLines();
        return {lines.begin(), lines.end()};
    }

    CCommands* mCommands = nullptr;
    CConsole* mConsole = nullptr;
    std::string mTempDir;
};

using Lines = std::vector<std::wstring>;

TEST_F(MiscCommandsTest, ExecFindsTheNameFirstThenTheConsoleDirectory)
{
    EnterTempDir();
    TestSupport::WriteFile("startup", "echo from-working-directory\n");
    TestSupport::WriteFile("data/console/startup.console", "echo from-console-directory\n");
    TestSupport::WriteFile("scripts/other.console", "echo by-path\n");

    EXPECT_EQ(Run(L"exec startup"), Lines{L"from-working-directory "});
    std::remove("startup");
    EXPECT_EQ(Run(L"exec startup"), Lines{L"from-console-directory "});
    EXPECT_EQ(Run(L"exec scripts/other.console"), Lines{L"by-path "});
    EXPECT_EQ(Run(std::wstring(L"exec scripts/other.console") + L'\0' + L"x"),
              Lines{L"File not found. (scripts/other.console)"});
    // A directory of that name is not a script.
    TestSupport::WriteFile("dir/startup/x", "");
    EXPECT_EQ(Run(L"exec dir"), Lines{L"File not found. (dir)"});
}

TEST_F(MiscCommandsTest, ExecReportsMissingScriptsAndItsUsage)
{
    EnterTempDir();
    EXPECT_EQ(Run(L"exec"), Lines{L"usage: exec folder_name/file_name"});
    EXPECT_EQ(Run(L"exec missing"), Lines{L"File not found. (missing)"});
    EXPECT_EQ(Run(L"exec missing ignore_warnings"), Lines{});
    EXPECT_EQ(Run(L"exec missing something-else"), Lines{L"File not found. (missing)"});
    EXPECT_EQ(Run(L"exec \"ścieżka z odstępem\""), Lines{L"File not found. (ścieżka z odstępem)"});
}

TEST_F(MiscCommandsTest, ExecRunsNestedScriptsInPlaceLineByLine)
{
    EnterTempDir();
    TestSupport::WriteFile("data/console/outer.console", "echo a1\nexec inner\necho a2\n");
    TestSupport::WriteFile("data/console/inner.console", "echo b1\r\n  # a comment\r\n\r\necho \"b 2\"");
    EXPECT_EQ(Run(L"exec outer"), (Lines{L"a1 ", L"b1 ", L"b 2 ", L"a2 "}));
}

TEST_F(MiscCommandsTest, ExecRefusesAnOverLongLineAndRunsTheRest)
{
    // A saved game under the size bound made of one long line: refused unread, with a message, and the lines around
    // it run. A line at the bound still runs.
    EnterTempDir();
    std::string huge = "set-score 7";
    huge.reserve(63'000'000);
    while (huge.size() < 63'000'000)
        huge += " 7 7 7 7 7 7 7 7";
    TestSupport::WriteFile("long.save", "echo before\n" + huge + "\necho after\n");
    // The console wraps its lines at 70 characters: the output is read as one text.
    const auto joined = [](const Lines& lines) {
        std::wstring text;
        for (const std::wstring& line : lines)
            text += line;
        return text;
    };
    EXPECT_EQ(joined(Run(L"exec long.save")),
              L"before ERROR: line 2 of long.save is longer than 65536 bytes; the line is refusedafter ");

    std::string longest = "echo x";
    longest += std::string(65536 - longest.size(), ' ');
    TestSupport::WriteFile("at-bound", longest + "\n" + longest + " \n");
    EXPECT_EQ(joined(Run(L"exec at-bound")),
              L"x ERROR: line 2 of at-bound is longer than 65536 bytes; the line is refused");
}

TEST_F(MiscCommandsTest, ExecDecodesUtf8AndPrintsItWhole)
{
    StringUtils::InitializeValidChars();
    EnterTempDir();
    TestSupport::WriteFile("data/console/polish.console", "echo zażółć gęślą jaźń\n");
    testing::internal::CaptureStderr();
    const Lines lines = Run(L"exec polish");
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(lines, Lines{L"zażółć gęślą jaźń "});
    EXPECT_NE(err.find("zażółć gęślą jaźń \n"), std::string::npos) << err;
}

TEST_F(MiscCommandsTest, UndecodedBytesReachStandardErrorAsWritten)
{
    // Without the letter table every high byte stays a character of its own; the echo must still be whole.
    EnterTempDir();
    TestSupport::WriteFile("data/console/raw.console", "echo naïve → ok\nexec brak-ż\n");
    testing::internal::CaptureStderr();
    mCommands->ParseCommand(L"exec raw");
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("naïve → ok \n"), std::string::npos) << err;
    EXPECT_NE(err.find("File not found. (brak-ż)\n"), std::string::npos) << err;
}

TEST_F(MiscCommandsTest, ExecBoundsScriptsThatRunThemselves)
{
    EnterTempDir();
    TestSupport::WriteFile("data/console/loop.console", "exec loop\necho back\n");
    const Lines lines = Run(L"exec loop");
    ASSERT_EQ(lines.size(), 33u);
    EXPECT_EQ(lines[0], L"ERROR: scripts nested more than 32 deep; loop is not run");
    for (size_t i = 1; i < lines.size(); ++i)
        EXPECT_EQ(lines[i], L"back ");
    // The bound is of nesting, not of the number of scripts run.
    EXPECT_EQ(Run(L"exec loop").size(), 33u);
}

TEST_F(MiscCommandsTest, ScriptEndingInsideABlockClosesIt)
{
    EnterTempDir();
    TestSupport::WriteFile("data/console/open.console", "[\necho in-block\n");
    const Lines lines = Run(L"exec open");
    EXPECT_EQ(lines, Lines{L"WARNING: open ends inside a '[' block; the block is closed"});
    EXPECT_FALSE(mCommands->IsRecording());
    EXPECT_EQ(mCommands->mBlockDepth, 0);

    // Later lines run again, and the block runs in the next step.
    EXPECT_EQ(Run(L"echo after"), Lines{L"after "});
    mConsole->CleanScreen();
    mCommands->FrameStarted(0.025f);
    EXPECT_EQ(Lines(mConsole->GetOutputLines().begin(), mConsole->GetOutputLines().end()), Lines{L"in-block "});

    // A block closed within its script gives no warning.
    TestSupport::WriteFile("data/console/closed.console", "[\necho later\n]\n");
    EXPECT_EQ(Run(L"exec closed"), Lines{});
}

TEST_F(MiscCommandsTest, EchoLocalizesEachWord)
{
    CLocalizator::GetSingleton()->Load("data/locale/en/general.xml");
    EXPECT_EQ(Run(L"echo"), Lines{L""});
    EXPECT_EQ(Run(L"echo a b"), Lines{L"a b "});
    EXPECT_EQ(Run(L"echo $GAME_TITLE x$GAME_TITLE $NO_SUCH_KEY"), Lines{L"Brannoc x$GAME_TITLE ??? "});
    EXPECT_EQ(Run(L"echo %n%s%ls"), Lines{L"%n%s%ls "});
}

TEST_F(MiscCommandsTest, TimeSetsTheModeOfTheTimeManipulator)
{
    const std::wstring usage = L"usage: time [<slower, faster, reverse (do NOT use reverse - it's just for fun ;p)>] "
                               L"- no args returns time to normal";
    CTimeManipulator* time = CTimeManipulator::GetSingleton();
    struct Case
    {
        const wchar_t* line;
        int mode;
        Lines output;
    } cases[] = {
        {L"time slower", CTimeManipulator::MODE_SLOWER, {L"Bullet time ON!"}},
        {L"time sideways", CTimeManipulator::MODE_SLOWER, {usage}},
        {L"time faster", CTimeManipulator::MODE_FASTER, {L"Shift time ON!"}},
        {L"time reverse", CTimeManipulator::MODE_REVERSE, {L"Reverse time ON! What have you done, you fool!"}},
        {L"time", CTimeManipulator::MODE_NORMAL, {L"Time is back to normal", usage}},
        {L"time faster", CTimeManipulator::MODE_FASTER, {L"Shift time ON!"}},
        {L"time slower faster", CTimeManipulator::MODE_NORMAL, {L"Time is back to normal", usage}},
    };
    for (const Case& c : cases) {
        const Lines lines = Run(c.line);
        // The usage line is longer than the console, so it arrives wrapped.
        std::wstring joined;
        for (const std::wstring& l : lines)
            joined += l;
        std::wstring expected;
        for (const std::wstring& l : c.output)
            expected += l;
        EXPECT_EQ(joined, expected) << c.line;
        EXPECT_EQ(time->mMode, c.mode) << c.line;
    }
}

TEST_F(MiscCommandsTest, ClockInfoPrintsFourDiagnosticLines)
{
    // The random lines draw from a generator of their own, the C library's seeded with 1: the first run prints its
    // first four numbers (rand() mod 9 + 1 of 1681692777 is 1), and the world's generator is not touched.
    CWorld::Get().Random().Seed(5);
    const int worldDraw = CWorld::Get().Random().Draw();
    CWorld::Get().Random().Seed(5);
    const Lines lines = Run(L"clock-info");
    EXPECT_EQ(CWorld::Get().Random().Draw(), worldDraw);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_TRUE(std::regex_match(lines[0], std::wregex(L"Current FPS=\\S+ Average FPS=\\S+"))) << lines[0];
    EXPECT_TRUE(std::regex_match(lines[1], std::wregex(L"Frames count: \\d+ Time: \\d+\\.\\d{6}"))) << lines[1];
    EXPECT_EQ(lines[2], L"Float Random num(-1..1): -0.211234 num(0..1): 0.840188");
    EXPECT_EQ(lines[3], L"Random num(0..RAND_MAX): 1714636915 num(1..10): 1");
    // The next run goes on with the sequence: 1957747793 and 424238335, then 719885386 and 1649760492.
    const Lines next = Run(L"clock-info");
    ASSERT_EQ(next.size(), 4u);
    EXPECT_EQ(next[2], L"Float Random num(-1..1): -0.604897 num(0..1): 0.911647");
    EXPECT_EQ(next[3], L"Random num(0..RAND_MAX): 1649760492 num(1..10): 2");

    // Before the first frame no time has passed: the rates read 0, never "nan".
    CClock* clock = CClock::GetSingleton();
    clock->mTotalTime = 0.f;
    clock->mFrameCount = 0;
    clock->mFps = 0.f;
    EXPECT_EQ(Run(L"clock-info").at(0), L"Current FPS=0.000000 Average FPS=0.000000");
}

TEST_F(MiscCommandsTest, CleanEmptiesTheConsoleAndQuitEndsTheLoop)
{
    mCommands->ParseCommand(L"echo something");
    ASSERT_FALSE(mConsole->GetOutputLines().empty());
    mCommands->ParseCommand(L"clean");
    EXPECT_TRUE(mConsole->GetOutputLines().empty());

    EXPECT_TRUE(CGame::GetSingleton()->IsRunning());
    mCommands->ParseCommand(L"quit");
    EXPECT_FALSE(CGame::GetSingleton()->IsRunning());
}

} // namespace
