// The console on the engine without the game: wrapping of printed text, the shown text, typed characters, the
// history and its file, Tab completion, the function keys and the slide that pauses the game.

#include "CGameOptions.h"
#include "Commands/CCommands.h"
#include "Console/CConsole.h"
#include "Rendering/CHudStaticText.h"
#include "Platform/KeyCodes.h"
#include "EngineTest.h"
#include "TestSupport.h"
#include "Utils/StringUtils.h"

#include <boost/filesystem.hpp>
#include <fstream>
#include <functional>
#include <sys/stat.h>

namespace {

class ConsoleTest : public TestSupport::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        CGameOptions* options = CGameOptions::GetSingleton();
        options->SetScreenSize(800, 600);
        // Printable ASCII and two Polish letters.
        StringUtils::ValidChars.clear();
        for (wchar_t c = 32; c < 127; ++c)
            StringUtils::ValidChars += c;
        StringUtils::ValidChars += L"\u0105\u0142";
        mConsole = CConsole::GetSingleton();
        mConsole->CleanScreen();
    }

    // The process has one console: what a test typed, ran or showed would be the next test's. It goes back to how
    // a new console stands: hidden, nothing typed or printed, no history and no history file.
    void TearDown() override
    {
        mConsole->SetVisible(false);
        mConsole->SetInputLine(L"");
        mConsole->SetHistoryFile("");
        mConsole->CleanScreen();
        EngineTest::TearDown();
    }

    void Press(int code, bool shift = false)
    {
        Platform::KeyEvent key;
        key.Code = code;
        key.Shift = shift;
        mConsole->KeyPressed(key);
    }

    // As the window library reports typing: each character as text.
    void Type(const std::wstring& text)
    {
        for (wchar_t c : text)
            mConsole->TextEntered(static_cast<unsigned>(c));
    }
    void Type(const std::string& text) { Type(StringUtils::WidenBytes(text)); }

    CConsole* mConsole = nullptr;
};

TEST_F(ConsoleTest, PrintSplitsAtLineFeedsAndWrapsAtSeventy)
{
    const struct
    {
        std::wstring text;
        std::vector<size_t> lengths;
    } cases[] = {
        {std::wstring(150, L'x'), {70, 70, 10}},
        {std::wstring(70, L'x'), {70}},
        {L"a\n\nb", {1, 0, 1}},
        {L"a\n", {1, 0}},
        {L"", {0}},
        {std::wstring(71, L'x') + L"\nb", {70, 1, 1}},
    };
    for (const auto& c : cases) {
        mConsole->CleanScreen();
        mConsole->Print(c.text);
        std::vector<size_t> lengths;
        for (const std::wstring& line : mConsole->GetOutputLines())
            lengths.push_back(line.size());
        EXPECT_EQ(lengths, c.lengths) << StringUtils::ConvertToString(c.text);
    }
}

TEST_F(ConsoleTest, PrintfFormatsCutsAndIgnoresAnEmptyFormat)
{
    mConsole->Printf(L"");
    EXPECT_TRUE(mConsole->GetOutputLines().empty());
    mConsole->Printf(L"%ls=%d", L"answer", 42);
    ASSERT_EQ(mConsole->GetOutputLines().size(), 1u);
    EXPECT_EQ(mConsole->GetOutputLines()[0], L"answer=42");
    // A result longer than the buffer is cut and still ends properly.
    mConsole->CleanScreen();
    const std::wstring huge(40000, L'y');
    mConsole->Printf(L"%ls", huge.c_str());
    size_t total = 0;
    for (const std::wstring& line : mConsole->GetOutputLines())
        total += line.size();
    EXPECT_EQ(total, CConsole::PRINTF_BUFFER_SIZE - 1);
}

// Whatever prints without end (a script of a million failing lines) keeps only the newest lines: the oldest go,
// and what is shown stays the last lines printed.
TEST_F(ConsoleTest, OutputKeepsTheNewestLinesOnly)
{
    mConsole->CleanScreen();
    const size_t printed = CConsole::OUTPUT_LINES_KEPT * 3 + 1;
    for (size_t i = 0; i < printed; ++i)
        mConsole->Print(L"line" + std::to_wstring(i) + (i % 2 ? std::wstring(100, L'x') : L""));
    // Each odd text wraps into two lines.
    const auto& lines = mConsole->GetOutputLines();
    ASSERT_EQ(lines.size(), CConsole::OUTPUT_LINES_KEPT);
    EXPECT_EQ(lines.back(), L"line" + std::to_wstring(printed - 1));
    EXPECT_EQ(mConsole->BuildShownText(false).substr(0, 4), L"line");
}

TEST_F(ConsoleTest, ShownTextKeepsThePromptOnTheSixteenthLine)
{
    mConsole->Print(L"one\ntwo\nthree");
    std::wstring shown = mConsole->BuildShownText(false);
    EXPECT_EQ(shown, L"one\ntwo\nthree\n" + std::wstring(12, L'\n') + L"]");
    for (int i = 0; i < 13; ++i)
        mConsole->Print(L"line" + std::to_wstring(i));
    shown = mConsole->BuildShownText(true);
    EXPECT_EQ(shown.find(L"one"), std::wstring::npos);
    EXPECT_EQ(shown.substr(0, 4), L"two\n");
    EXPECT_EQ(shown.substr(shown.size() - 2), L"]_");
    // A long input line shows its last 68 characters.
    std::wstring input;
    for (int i = 0; i < 100; ++i)
        input += static_cast<wchar_t>(L'a' + i % 26);
    mConsole->SetInputLine(input);
    shown = mConsole->BuildShownText(false);
    EXPECT_EQ(shown.substr(shown.rfind(L']') + 1), input.substr(32));
}

TEST_F(ConsoleTest, TypingNeedsTheConsoleShownAndReturnRunsAndEchoes)
{
    Type("echo");
    EXPECT_EQ(mConsole->GetInputLine(), L"");
    Press(KeyCodes::F11);
    EXPECT_TRUE(mConsole->GetVisible());
    Type("echo hi");
    Type("x");
    Press(KeyCodes::BACK);
    EXPECT_EQ(mConsole->GetInputLine(), L"echo hi");
    Press(KeyCodes::RETURN);
    EXPECT_EQ(mConsole->GetInputLine(), L"");
    const auto& lines = mConsole->GetOutputLines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], L"]echo hi");
    EXPECT_EQ(lines[1], L"hi ");
    ASSERT_EQ(mConsole->GetHistory().size(), 1u);
    EXPECT_EQ(mConsole->GetHistory().back(), L"echo hi");
    Press(KeyCodes::F11);
    EXPECT_FALSE(mConsole->GetVisible());
}

TEST_F(ConsoleTest, ScriptKeysRunWhileHidden)
{
    ASSERT_FALSE(mConsole->GetVisible());
    Press(KeyCodes::F5);
    Press(KeyCodes::F8);
    const auto& lines = mConsole->GetOutputLines();
    // The scripts do not exist here: the interpreter says which one it tried.
    std::wstring all;
    for (const std::wstring& line : lines)
        all += line + L"\n";
    EXPECT_NE(all.find(L"F5"), std::wstring::npos) << StringUtils::ConvertToString(all);
    EXPECT_NE(all.find(L"F8"), std::wstring::npos) << StringUtils::ConvertToString(all);
    EXPECT_LT(all.find(L"F5"), all.find(L"F8"));
}

TEST_F(ConsoleTest, HistoryDropsRepeatsKeepsTenAndWalksBothWays)
{
    for (const wchar_t* line : {L"a", L"a", L"b"})
        mConsole->AddCommandToHistory(line);
    EXPECT_EQ(mConsole->GetHistory(), (std::deque<std::wstring>{L"a", L"b"}));
    mConsole->PrintBackHistory();
    EXPECT_EQ(mConsole->GetInputLine(), L"b");
    mConsole->PrintBackHistory();
    EXPECT_EQ(mConsole->GetInputLine(), L"a");
    mConsole->PrintBackHistory();
    EXPECT_EQ(mConsole->GetInputLine(), L"a");
    mConsole->PrintForwardHistory();
    EXPECT_EQ(mConsole->GetInputLine(), L"b");
    // Down at the newest stays on it.
    mConsole->PrintForwardHistory();
    EXPECT_EQ(mConsole->GetInputLine(), L"b");
    mConsole->PrintForwardHistory();
    EXPECT_EQ(mConsole->GetInputLine(), L"b");

    for (int i = 0; i < 11; ++i)
        mConsole->AddCommandToHistory(L"c" + std::to_wstring(i));
    ASSERT_EQ(mConsole->GetHistory().size(), CConsole::msCommandHistoryCount);
    EXPECT_EQ(mConsole->GetHistory().front(), L"c1");
    EXPECT_EQ(mConsole->GetHistory().back(), L"c10");
}

TEST_F(ConsoleTest, HistoryFileIsWrittenAfterEachCommandAndReadBack)
{
    const std::string dir = TestSupport::MakeTempDir();
    const std::string path = dir + CConsole::HISTORY_FILE_NAME;
    mConsole->SetHistoryFile(path);
    EXPECT_TRUE(mConsole->GetHistory().empty());
    Press(KeyCodes::F11);
    for (int i = 0; i < 11; ++i) {
        Type("echo " + std::to_string(i));
        Press(KeyCodes::RETURN);
        // On disk at once: a crash later loses nothing.
        EXPECT_EQ(TestSupport::ReadFile(path).substr(TestSupport::ReadFile(path).size() - 2),
                  std::to_string(i % 10) + "\n");
    }
    Press(KeyCodes::F11);
    const std::deque<std::wstring> before = mConsole->GetHistory();
    ASSERT_EQ(before.size(), 10u);
    EXPECT_EQ(before.front(), L"echo 1");
    // No temporary file is left beside it.
    size_t files = 0;
    for (const auto& entry : boost::filesystem::directory_iterator(dir)) {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, 1u);

    // A restart reads the same ten entries back in the same order.
    mConsole->SetHistoryFile(path);
    EXPECT_EQ(mConsole->GetHistory(), before);

    // One byte per character: a character above 255 comes back as the one of its low byte; empty lines and
    // repeats are dropped, a carriage return stays.
    TestSupport::WriteFile(path, "x\n\nx\ny\r\n");
    mConsole->SetHistoryFile(path);
    EXPECT_EQ(mConsole->GetHistory(), (std::deque<std::wstring>{L"x", L"y\r"}));
    mConsole->AddCommandToHistory(L"\u0105\u00e9");
    ASSERT_TRUE(mConsole->SaveHistory());
    EXPECT_EQ(TestSupport::ReadFile(path), "x\ny\r\n\x05\xe9\n");
    mConsole->SetHistoryFile(path);
    EXPECT_EQ(mConsole->GetHistory().back(), L"\u0005\u00e9");
    boost::filesystem::remove_all(dir);
}

TEST_F(ConsoleTest, AHistoryFileThatIsNoPlainSmallFileIsIgnoredWithAMessage)
{
    // A named pipe would hold the start for ever, a link to an endless device or a huge file would grow the memory:
    // each is left unread, with a message, and the history starts empty. A file of just the bound is read.
    const std::string dir = TestSupport::MakeTempDir();
    const std::string path = dir + CConsole::HISTORY_FILE_NAME;
    const std::function<void()> plants[] = {
        [&] { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); },
        [&] { boost::filesystem::create_symlink("/dev/zero", path); },
        [&] {
            std::ofstream(path) << "echo 1\n";
            boost::filesystem::resize_file(path, 300u * 1024 * 1024);
        },
        [&] { boost::filesystem::create_directory(path); },
    };
    for (const auto& plant : plants) {
        boost::filesystem::remove_all(path);
        plant();
        mConsole->CleanScreen();
        mConsole->AddCommandToHistory(L"left over");
        mConsole->SetHistoryFile(path);
        EXPECT_TRUE(mConsole->GetHistory().empty());
        std::wstring printed;
        for (const std::wstring& line : mConsole->GetOutputLines())
            printed += line;
        EXPECT_NE(printed.find(L"the console history"), std::wstring::npos) << StringUtils::ConvertToString(printed);
        EXPECT_NE(printed.find(L"is ignored"), std::wstring::npos) << StringUtils::ConvertToString(printed);
    }
    boost::filesystem::remove_all(path);
    std::string bound = "echo 1\n";
    bound += std::string(64 * 1024 - bound.size(), 'x');
    TestSupport::WriteFile(path, bound);
    mConsole->SetHistoryFile(path);
    ASSERT_EQ(mConsole->GetHistory().size(), 2u);
    EXPECT_EQ(mConsole->GetHistory().front(), L"echo 1");
    boost::filesystem::remove_all(dir);
}

TEST_F(ConsoleTest, AHistoryFileThatCannotBeReadOrWrittenIsReportedInTheConsolesOwnWords)
{
    // A folder that does not exist: the history starts empty and is not saved, each said once on standard error,
    // with no line break of its own.
    const std::string dir = TestSupport::MakeTempDir();
    const std::string path = dir + "/missing" + CConsole::HISTORY_FILE_NAME;
    testing::internal::CaptureStderr();
    mConsole->SetHistoryFile(path);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "CConsole: unable to load m_LastCommands from file `" + path + "'");
    EXPECT_TRUE(mConsole->GetHistory().empty());
    mConsole->AddCommandToHistory(L"echo kept");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(mConsole->SaveHistory());
    const std::string said = testing::internal::GetCapturedStderr();
    const std::string expected = "Console: unable to save m_LastCommands to file `" + path + "'";
    ASSERT_GE(said.size(), expected.size()) << said;
    EXPECT_EQ(said.substr(said.size() - expected.size()), expected);
    boost::filesystem::remove_all(dir);
}

TEST_F(ConsoleTest, AShutdownWithAnEmptyHistoryLeavesTheFileAlone)
{
    const std::string dir = TestSupport::MakeTempDir();
    const std::string path = dir + CConsole::HISTORY_FILE_NAME;
    mConsole->SetHistoryFile(path);
    TestSupport::WriteFile(path, "kept\n");
    mConsole->Cleanup();
    EXPECT_EQ(TestSupport::ReadFile(path), "kept\n");
    boost::filesystem::remove_all(dir);
}

TEST_F(ConsoleTest, TabCompletesCommandNames)
{
    CCommands* commands = CCommands::GetSingleton();
    const CCommands::CommandHandler none = [](unsigned long, const std::vector<std::wstring>&) {};
    commands->RegisterCommand(L"spawn-physical", "$MAN_HELP", none);
    commands->RegisterCommand(L"spawn-physical-rot", "$MAN_HELP", none);
    const struct
    {
        std::wstring input;
        std::wstring completed;
        std::wstring printed;
    } cases[] = {
        {L"  spawn-physical-r ", L"spawn-physical-rot ", L""},
        {L"spawn-physical", L"spawn-physical", L"spawn-physical spawn-physical-rot "},
        {L"spawn-p", L"spawn-physical", L"spawn-physical spawn-physical-rot "},
        {L"man spawn-physical-r", L"man spawn-physical-rot ", L""},
        {L"help spawn-physical-r", L"help spawn-physical-rot ", L""},
        {L"zzz-nothing ", L"zzz-nothing", L""},
        {L"   ", L"", L""},
    };
    for (const auto& c : cases) {
        mConsole->CleanScreen();
        mConsole->SetInputLine(c.input);
        mConsole->ShowAvailableCommands();
        EXPECT_EQ(mConsole->GetInputLine(), c.completed) << StringUtils::ConvertToString(c.input);
        if (c.printed.empty()) {
            EXPECT_TRUE(mConsole->GetOutputLines().empty()) << StringUtils::ConvertToString(c.input);
        } else {
            ASSERT_EQ(mConsole->GetOutputLines().size(), 1u);
            EXPECT_EQ(mConsole->GetOutputLines()[0], c.printed);
        }
    }
}

TEST_F(ConsoleTest, SlideTakesAThirdOfASecondAndReportsTheOpenStateAtItsEnds)
{
    struct SOpen
    {
        void Changed(bool open) { mLog.push_back(open); }
        std::vector<bool> mLog;
    } open;
    mConsole->mOpenChanged = MakeDelegate(&open, &SOpen::Changed);
    mConsole->FrameStarted(0.025f);
    EXPECT_FLOAT_EQ(mConsole->GetSlidePosition(), -300.f);
    EXPECT_EQ(CConsole::CharSizeFor(800, 600), 18u);
    EXPECT_EQ(CConsole::CharSizeFor(1024, 768), 23u);

    mConsole->SetVisible(true);
    int steps = 0;
    while (open.mLog.empty() && steps < 100) {
        mConsole->FrameStarted(0.025f);
        ++steps;
    }
    // A third of a second of 25 ms steps, give or take the step that passes the end.
    EXPECT_GE(steps, 13);
    EXPECT_LE(steps, 14);
    EXPECT_EQ(open.mLog, std::vector<bool>{true});
    EXPECT_FLOAT_EQ(mConsole->GetSlidePosition(), 0.f);

    mConsole->SetVisible(false);
    for (int i = 0; i < 20; ++i)
        mConsole->FrameStarted(0.025f);
    EXPECT_EQ(open.mLog, (std::vector<bool>{true, false}));
    EXPECT_FLOAT_EQ(mConsole->GetSlidePosition(), -300.f);
    mConsole->mOpenChanged.Clear();
}

TEST_F(ConsoleTest, ShownTextFollowsTheLinesOnceTheConsoleComesDown)
{
    auto shown = [this] { return mConsole->GetTextDrawable()->GetSFString()->getString().toWideString(); };
    mConsole->FrameStarted(0.025f);
    ASSERT_NE(mConsole->GetTextDrawable(), nullptr);
    // Printed while the console is up: nothing of it is on the screen yet.
    mConsole->Print(L"printed while up");
    mConsole->FrameStarted(0.025f);
    // Its first step down shows the lines printed meanwhile, and every step after follows what is printed.
    mConsole->SetVisible(true);
    mConsole->FrameStarted(0.025f);
    EXPECT_NE(shown().find(L"printed while up"), std::wstring::npos);
    mConsole->Print(L"printed while down");
    mConsole->FrameStarted(0.025f);
    EXPECT_NE(shown().find(L"printed while down"), std::wstring::npos);
    // On its way up it still shows what is printed, until it is gone.
    mConsole->SetVisible(false);
    mConsole->Print(L"printed on the way up");
    mConsole->FrameStarted(0.025f);
    EXPECT_NE(shown().find(L"printed on the way up"), std::wstring::npos);
}

TEST_F(ConsoleTest, TypedCharactersThatTheGameDrawsReachTheLine)
{
    Press(KeyCodes::F11);
    // What a layout composes (a double quote, a Polish letter from AltGr) goes in; control characters, which their
    // keys handle, and characters no font of the game draws do not.
    Type(L"say \"two words\" \u0105");
    for (unsigned c : {8u, 9u, 13u, 27u, 127u, 0x20acu, 0x110000u})
        mConsole->TextEntered(c);
    EXPECT_EQ(mConsole->GetInputLine(), L"say \"two words\" \u0105");
    // Keys press no characters of their own: a letter key with Shift types only through its text.
    Press('a', true);
    Press(KeyCodes::QUOTE, true);
    EXPECT_EQ(mConsole->GetInputLine(), L"say \"two words\" \u0105");
    Press(KeyCodes::F11);
    Type("hidden");
    EXPECT_EQ(mConsole->GetInputLine(), L"say \"two words\" \u0105");
}

TEST_F(ConsoleTest, RecalledLinesReplaceTheInputAndDownAfterTwoUpsShowsTheSecondUpsEntry)
{
    Press(KeyCodes::F11);
    for (const char* line : {"echo one", "echo two"}) {
        Type(line);
        Press(KeyCodes::RETURN);
    }
    Type("ech");
    const struct
    {
        int key;
        const wchar_t* line;
    } walk[] = {
        {KeyCodes::UP, L"echo two"},   {KeyCodes::UP, L"echo one"},   {KeyCodes::UP, L"echo one"},
        {KeyCodes::DOWN, L"echo two"}, {KeyCodes::DOWN, L"echo two"}, {KeyCodes::UP, L"echo two"},
        {KeyCodes::UP, L"echo one"},   {KeyCodes::DOWN, L"echo two"},
    };
    for (const auto& step : walk) {
        Press(step.key);
        EXPECT_EQ(mConsole->GetInputLine(), step.line)
            << (step.key == KeyCodes::UP ? "Up to " : "Down to ") << StringUtils::ConvertToString(step.line);
    }
    // A line partly typed, then Up: the entry replaces it, nothing glued to it.
    for (int i = 0; i < 4; ++i)
        Press(KeyCodes::BACK);
    EXPECT_EQ(mConsole->GetInputLine(), L"echo");
    Press(KeyCodes::UP);
    EXPECT_EQ(mConsole->GetInputLine(), L"echo two");
    for (int i = 0; i < 8; ++i)
        Press(KeyCodes::BACK);
    Type("echo three");
    Press(KeyCodes::RETURN);
    EXPECT_EQ(mConsole->GetHistory().back(), L"echo three");
    // The newest entry recalled and entered again (a repeat, not added): the next Up starts from it all the same.
    Press(KeyCodes::UP);
    Press(KeyCodes::RETURN);
    ASSERT_EQ(mConsole->GetHistory().size(), 3u);
    Press(KeyCodes::UP);
    EXPECT_EQ(mConsole->GetInputLine(), L"echo three");
    Press(KeyCodes::F11);
}

} // namespace
