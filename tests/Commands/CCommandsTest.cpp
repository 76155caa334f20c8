/*
 * Drives the console interpreter and checks it from two sides: the words that reached the "rec"
 * handler and the lines the console printed. The fixture registers "rec" and "say" and empties
 * both records before a test. A line passed to ParseCommand runs at once, unless a "[" has opened
 * a block; then it is stored, and the closing "]" queues the block for FrameStarted to run in
 * steps, pausing at "delay". The last tests pass lines to RunDataLines, where a command runs only
 * if it was registered for data.
 */
#include "TestSupport.h"
#include "UnknownCommands.h"

#include "Commands/CCommands.h"
#include "Console/CConsole.h"
#include "GUI/Localization/CLocalizator.h"
#include "Utils/StringUtils.h"

#include <algorithm>
#include <boost/filesystem.hpp>
#include <unistd.h>
#include <string>
#include <vector>

namespace {

// Every run of the "rec" command, with its words as the handler got them.
std::vector<std::vector<std::wstring>> recorded;

void CommandRecord(unsigned long count, const std::vector<std::wstring>& words)
{
    // The count includes the command's own name, so "rec a" arrives as 2 with the words "rec" and
    // "a".
    EXPECT_EQ(count, words.size());
    recorded.push_back(words);
}

// Prints its first argument, so that block timing shows in the console output.
void CommandSay(unsigned long, const std::vector<std::wstring>& words)
{
    // The first word is the command name, so the argument sits at index 1. A bare "say" prints an
    // empty text instead of reading past the end.
    CConsole::GetSingleton()->Print(words.size() > 1 ? words[1] : L"");
}

class CommandsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The two pointers are fetched after this call, so they refer to the singletons as it
        // leaves them. The fixture only borrows them and never deletes them.
        TestSupport::HeadlessGame();
        mCommands = CCommands::GetSingleton();
        mConsole = CConsole::GetSingleton();
        // "rec" has a help key and "say" has none, which the help test needs to see both the
        // localized text and the fallback. Neither is registered for data, so a data line naming
        // "rec" is refused.
        mCommands->RegisterCommand(L"rec", "$MAN_REC", CommandRecord);
        mCommands->RegisterCommand(L"say", nullptr, CommandSay);
        // This vector is global to the file and outlives a test, so runs left from an earlier test
        // would spoil the size checks.
        recorded.clear();
        mConsole->CleanScreen();
    }

    // Returns a copy, so a test can keep a snapshot while later commands go on printing. The lines
    // are as the console wrapped them, so one long message may fill several.
    std::vector<std::wstring> Output() const
    {
        const auto& lines = mConsole->GetOutputLines();
        return {lines.begin(), lines.end()};
    }

    CCommands* mCommands = nullptr;
    CConsole* mConsole = nullptr;
};

TEST_F(CommandsTest, TokenizesWordsQuotesAndWhiteSpace)
{
    // The cases fix these rules: spaces separate words and runs of them count as one, while a tab
    // inside the line stays part of its word. White space at both ends is dropped. A quote opens a
    // quoted word only at the start of a word, and its closing quote ends the word even when
    // letters follow directly. A missing closing quote takes the rest of the line, and "" gives an
    // empty word.
    struct Case
    {
        const wchar_t* line;
        std::vector<std::wstring> words;
    } cases[] = {
        {L"rec a   b    c", {L"rec", L"a", L"b", L"c"}},
        {L"  \t rec a b \r\n", {L"rec", L"a", L"b"}},
        {L"rec \"two words\" x", {L"rec", L"two words", L"x"}},
        {L"rec \"two words", {L"rec", L"two words"}},
        {L"rec \"quoted\"letters", {L"rec", L"quoted", L"letters"}},
        {L"rec in\"side", {L"rec", L"in\"side"}},
        {L"rec \"\" end", {L"rec", L"", L"end"}},
        {L"rec a\tb c\\d", {L"rec", L"a\tb", L"c\\d"}},
        {L"rec # not a comment", {L"rec", L"#", L"not", L"a", L"comment"}},
        {L"rec \"ąę ü\"", {L"rec", L"ąę ü"}},
    };
    for (const Case& c : cases) {
        recorded.clear();
        mCommands->ParseCommand(c.line);
        // This must be an ASSERT: it leaves the test when nothing was recorded, where an EXPECT
        // would go on to index an empty vector.
        ASSERT_EQ(recorded.size(), 1u) << c.line;
        EXPECT_EQ(recorded[0], c.words) << c.line;
    }
}

TEST_F(CommandsTest, CommentsBlankLinesAndUnknownCommands)
{
    mCommands->ParseCommand(L"# a comment line");
    mCommands->ParseCommand(L"#rec still a comment");
    mCommands->ParseCommand(L"");
    mCommands->ParseCommand(L"   \t ");
    EXPECT_TRUE(recorded.empty());
    EXPECT_TRUE(Output().empty());

    const TestSupport::UnknownCommandsExpected refused;
    mCommands->ParseCommand(L"no-such-command 1 2");
    // Names are matched by case, so "Rec" does not find "rec". In the next line the quoted empty
    // word is still a command name, which is why its message ends right after the colon and space.
    mCommands->ParseCommand(L"Rec");
    mCommands->ParseCommand(L"\"\" x");
    EXPECT_EQ(Output(), (std::vector<std::wstring>{L"Unrecognized command: no-such-command",
                                                   L"Unrecognized command: Rec", L"Unrecognized command: "}));
}

TEST_F(CommandsTest, HelpTextsInsteadOfRunning)
{
    CLocalizator::GetSingleton()->Load(BRANNOC_FIXTURES "/Localization/help.xml");
    const std::wstring help = L"rec - records its words";
    const std::wstring noHelp = L"This command has no mercy nor help page.";

    // A first argument of "?" or "--help" and the commands "man" and "help" lead to the same text,
    // and further words are ignored. The handler must not run on the way, which the empty record
    // proves.
    mCommands->ParseCommand(L"rec ?");
    mCommands->ParseCommand(L"rec --help extra");
    mCommands->ParseCommand(L"man rec");
    mCommands->ParseCommand(L"help rec ignored words");
    mCommands->ParseCommand(L"say ?");
    mCommands->ParseCommand(L"exec ?");
    const TestSupport::UnknownCommandsExpected refused;
    mCommands->ParseCommand(L"man nothing-here");
    EXPECT_TRUE(recorded.empty());
    EXPECT_EQ(Output(), (std::vector<std::wstring>{help, help, help, help, noHelp, noHelp,
                                                   L"Unrecognized command: nothing-here"}));
}

TEST_F(CommandsTest, HelpListsEveryCommandWrappedToTheConsoleWidth)
{
    // Long names make the wrapping visible; the duplicate shows that registering a name twice lists it twice.
    const std::wstring longName(66, L'x');
    mCommands->RegisterCommand(longName.c_str(), nullptr, CommandRecord);
    mCommands->RegisterCommand(L"rec", nullptr, CommandSay);
    mCommands->ParseCommand(L"help");

    const std::vector<std::wstring> lines = Output();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], L"Printing commands:");
    // Joining the lines undoes the wrapping. The result must be each name plus one space in
    // registration order, so a name lost, doubled or padded at a line break shows up.
    std::wstring all;
    for (size_t i = 1; i < lines.size(); ++i) {
        EXPECT_LE(lines[i].size(), mConsole->GetWidth());
        all += lines[i];
    }
    std::wstring expected;
    for (const CCommands::SCommandPair& c : mCommands->mCommands)
        expected += std::wstring(c.mName) + L" ";
    EXPECT_EQ(all, expected);
    // The long name takes 67 characters with its space, and "rec " would make 71. Expecting them
    // on separate lines therefore relies on a console narrower than 71 characters.
    EXPECT_EQ(lines[lines.size() - 2], longName + L" ");
    EXPECT_EQ(lines.back(), L"rec ");

    // The first "rec" still runs; the second never does.
    mCommands->ParseCommand(L"rec once");
    // The second "rec" is bound to CommandSay, which would print "once" and leave the record
    // empty, so the size tells which of the two ran.
    EXPECT_EQ(recorded.size(), 1u);
}

TEST_F(CommandsTest, RegistersTablesUpToTheNullEntry)
{
    const size_t before = mCommands->mCommands.size();
    // A null name ends a table. "never" stands behind that mark, so an unchanged count shows that
    // reading stopped there.
    const CCommands::SCommandPair empty[] = {{nullptr, nullptr, nullptr}, {L"never", nullptr, CommandRecord}};
    mCommands->RegisterCommands(empty);
    EXPECT_EQ(mCommands->mCommands.size(), before);

    const CCommands::SCommandPair table[] = {
        {L"t-one", "$MAN_T_ONE", CommandRecord}, {L"t-two", "$MAN_T_TWO", CommandRecord}, {nullptr, nullptr, nullptr}};
    mCommands->RegisterCommands(table);
    ASSERT_EQ(mCommands->mCommands.size(), before + 2);
    // New entries go to the end in table order: "t-one" lands at index before and "t-two" at
    // before + 1.
    EXPECT_STREQ(mCommands->mCommands[before + 1].mName, L"t-two");
    mCommands->ParseCommand(L"t-two 5");
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_EQ(recorded[0], (std::vector<std::wstring>{L"t-two", L"5"}));
}

TEST_F(CommandsTest, InterpreterCommandsComeFirstInRegistrationOrder)
{
    // Order matters because the first entry with a name wins: with these four in front, a later
    // command called "help" cannot take the place of the interpreter's own.
    ASSERT_GE(mCommands->mCommands.size(), 4u);
    EXPECT_STREQ(mCommands->mCommands[0].mName, L"help");
    EXPECT_STREQ(mCommands->mCommands[1].mName, L"man");
    EXPECT_STREQ(mCommands->mCommands[2].mName, L"delay");
    EXPECT_STREQ(mCommands->mCommands[3].mName, L"exec");
    EXPECT_STREQ(mCommands->mCommands[0].mHelpKey, "$MAN_HELP");
}

TEST_F(CommandsTest, VariablesReplaceWholeWordsOnce)
{
    const CCommands::Variables variables{{L"$X", L"12"}, {L"$THIS", L"$X"}};
    // Variables are put in after the line is split, and only where the whole word equals a name.
    // So $X and the quoted "$X" become 12, while "$X," and "x$X" stay. $THIS becomes $X and is not
    // looked up again, so a value cannot bring in another variable.
    mCommands->ParseCommand(L"rec $X $X, $THIS x$X \"$X\"", variables);
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_EQ(recorded[0], (std::vector<std::wstring>{L"rec", L"12", L"$X,", L"$X", L"x$X", L"12"}));

    // The command word itself is a word like any other.
    mCommands->ParseCommand(L"$CMD a", {{L"$CMD", L"rec"}});
    ASSERT_EQ(recorded.size(), 2u);
    EXPECT_EQ(recorded[1], (std::vector<std::wstring>{L"rec", L"a"}));
}

TEST_F(CommandsTest, DelayOutsideABlockPrintsItsUsage)
{
    // The time is valid here, yet the answer is the same as for the bare "delay" below: outside a
    // block there is nothing to hold back.
    mCommands->ParseCommand(L"delay 1");
    mCommands->ParseCommand(L"delay");
    EXPECT_EQ(Output(), (std::vector<std::wstring>{L"usage: delay time; usable only from a block",
                                                   L"usage: delay time; usable only from a block"}));
}

TEST_F(CommandsTest, BlockRunsInLaterStepsAndWaitsAtDelay)
{
    for (const wchar_t* line : {L"[", L"say a", L"delay 1", L"say b", L"]"})
        mCommands->ParseCommand(line);
    EXPECT_TRUE(Output().empty());
    ASSERT_EQ(mCommands->mRunningBlocks.size(), 1u);

    // Step 0 prints "a" and reaches the delay, so the countdown starts with step 1. The limit of
    // 100 steps makes a delay that never ends fail the test instead of hanging it.
    int step = 0;
    int stepOfB = -1;
    for (; step < 100 && stepOfB < 0; ++step) {
        mCommands->FrameStarted(0.025f);
        const std::vector<std::wstring> out = Output();
        if (step == 0) {
            EXPECT_EQ(out, std::vector<std::wstring>{L"a"});
        }
        if (out.size() == 2)
            stepOfB = step;
    }
    // Forty steps of 0.025 s taken off in single precision leave a sliver of the second, hence 41.
    EXPECT_EQ(stepOfB, 41);
    EXPECT_EQ(Output(), (std::vector<std::wstring>{L"a", L"b"}));
    EXPECT_TRUE(mCommands->mRunningBlocks.empty());
}

TEST_F(CommandsTest, BlocksRunWhileTheGameIsPaused)
{
    CGame* game = CGame::GetSingleton();
    game->SetPaused(true);
    for (const wchar_t* line : {L"[", L"say during-pause", L"]"})
        mCommands->ParseCommand(line);
    for (EPauseVariant variant : {PV_PAUSED, PV_CONSOLE, PV_INPUT_SUSPENDED, PV_PAUSE_MENU, PV_LOADING})
        EXPECT_TRUE(mCommands->FramesDuringPause(variant));
    // The step goes through the game's main loop and not straight to FrameStarted, so the pause
    // handling takes part.
    game->MainLoopStep(0.05f);
    EXPECT_EQ(Output(), std::vector<std::wstring>{L"during-pause"});
}

TEST_F(CommandsTest, NestedBracketsRecordOneBlock)
{
    for (const wchar_t* line : {L"[", L"[", L"say L1", L"]", L"say L2", L"]"})
        mCommands->ParseCommand(line);
    ASSERT_EQ(mCommands->mRunningBlocks.size(), 1u);
    // Inner brackets are counted but not stored. The depth goes 1, 2, 1, 0, and only the return to
    // 0 queues the block, so the lines of both levels end up in one flat list.
    EXPECT_EQ(mCommands->mRunningBlocks[0]->mLines, (std::vector<std::wstring>{L"say L1", L"say L2"}));
    EXPECT_EQ(mCommands->mBlockDepth, 0);
    EXPECT_FALSE(mCommands->IsRecording());
}

TEST_F(CommandsTest, RecordingSwallowsEveryLineStoredAsWritten)
{
    mCommands->ParseCommand(L"[");
    mCommands->ParseCommand(L"  rec   $X  ");
    mCommands->ParseCommand(L"");
    mCommands->ParseCommand(L"no-such-command");
    EXPECT_TRUE(recorded.empty());
    EXPECT_TRUE(Output().empty());
    // The variables are given only here, with the closing line; the line that uses $X was recorded
    // without them.
    mCommands->ParseCommand(L"]", {{L"$X", L"7"}});
    ASSERT_EQ(mCommands->mRunningBlocks.size(), 1u);
    // Storing trims the ends of a line and nothing more: inner spaces, the variable's name and the
    // empty line survive. No command is looked up yet, so the unknown one stays silent until the
    // block runs.
    EXPECT_EQ(mCommands->mRunningBlocks[0]->mLines, (std::vector<std::wstring>{L"rec   $X", L"", L"no-such-command"}));

    // Variables come from the closing line's copy, substituted when the line runs.
    const TestSupport::UnknownCommandsExpected refused;
    mCommands->FrameStarted(0.025f);
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_EQ(recorded[0], (std::vector<std::wstring>{L"rec", L"7"}));
    EXPECT_EQ(Output(), std::vector<std::wstring>{L"Unrecognized command: no-such-command"});
}

TEST_F(CommandsTest, UnmatchedClosingBracketChangesNothing)
{
    mCommands->ParseCommand(L"]");
    EXPECT_EQ(Output(), std::vector<std::wstring>{L"ERROR: found unmatched ']'"});
    EXPECT_EQ(mCommands->mBlockDepth, 0);
    EXPECT_TRUE(mCommands->mRunningBlocks.empty());

    // A block recorded afterwards still waits at its delay.
    mConsole->CleanScreen();
    for (const wchar_t* line : {L"[", L"delay 0.1", L"say late", L"]"})
        mCommands->ParseCommand(line);
    // The first step only reaches the delay; the other three take 0.075 s off the 0.1 s, so
    // nothing may be printed yet. Two more steps follow because rounding may leave a sliver after
    // the fifth.
    for (int i = 0; i < 4; ++i)
        mCommands->FrameStarted(0.025f);
    EXPECT_TRUE(Output().empty());
    mCommands->FrameStarted(0.025f);
    mCommands->FrameStarted(0.025f);
    EXPECT_EQ(Output(), std::vector<std::wstring>{L"late"});
}

TEST_F(CommandsTest, DelayInsideABlockChecksItsWords)
{
    // The lines cover a missing time, a time that is no number and one word too many. A refused
    // delay neither waits nor ends the block, so all three messages and "went-on" come out in a
    // single step.
    for (const wchar_t* line : {L"[", L"delay", L"delay soon", L"delay 1 2", L"say went-on", L"]"})
        mCommands->ParseCommand(line);
    mCommands->FrameStarted(0.025f);
    EXPECT_EQ(Output(), (std::vector<std::wstring>{L"usage: delay time; usable only from a block",
                                                   L"usage: delay time; unable to parse time value",
                                                   L"usage: delay time; usable only from a block", L"went-on"}));
}

TEST_F(CommandsTest, AWaitThatIsNoFiniteTimeOfZeroOrMoreIsRefused)
{
    // Each refused wait must leave the block's later waits working.
    for (const wchar_t* wait : {L"nan", L"-nan", L"inf", L"-inf", L"1e39", L"-1", L"-0.5"}) {
        // Among the waits, 1e39 lies above the largest single-precision value, about 3.4e38, and
        // so has no finite float. A NaN compares false with every number, so a plain "less than
        // zero" test would let it through.
        mConsole->CleanScreen();
        for (const std::wstring& line : {std::wstring(L"["), L"delay " + std::wstring(wait), std::wstring(L"delay 0.1"),
                                         std::wstring(L"say after"), std::wstring(L"]")})
            mCommands->ParseCommand(line);
        mCommands->FrameStarted(0.025f);
        EXPECT_EQ(Output(), std::vector<std::wstring>{L"usage: delay time; unable to parse time value"}) << wait;
        // The step above already began the wait of 0.1 s; ten more make 0.25 s, enough whatever
        // the rounding.
        for (int i = 0; i < 10; ++i)
            mCommands->FrameStarted(0.025f);
        EXPECT_EQ(Output().back(), L"after") << wait;
        EXPECT_TRUE(mCommands->mRunningBlocks.empty()) << wait;
    }
    mConsole->CleanScreen();
    // Zero is the smallest wait accepted, and it costs no step: the next line runs at once.
    for (const wchar_t* line : {L"[", L"delay 0", L"say at-once", L"]"})
        mCommands->ParseCommand(line);
    mCommands->FrameStarted(0.025f);
    EXPECT_EQ(Output(), std::vector<std::wstring>{L"at-once"});
}

TEST_F(CommandsTest, AScriptThatQueuesItselfWithoutWaitingLetsEveryFrameEnd)
{
    const std::string script = TestSupport::MakeTempDir() + "/again.console";
    // The script's block holds nothing but an "exec" of the same script, so each run queues the
    // next one and the work never ends by itself. Only a limit on the lines per frame lets
    // FrameStarted return.
    TestSupport::WriteFile(script, "[\nexec " + script + "\n]\n");
    // A block queued beside it keeps counting down its wait.
    for (const wchar_t* line : {L"[", L"delay 0.05", L"say waited", L"]"})
        mCommands->ParseCommand(line);
    // The path is widened character by character, which is right only for a path in plain ASCII.
    mCommands->ParseCommand(L"exec " + std::wstring(script.begin(), script.end()));
    for (int frame = 0; frame < 3; ++frame)
        mCommands->FrameStarted(0.025f);
    const std::vector<std::wstring> out = Output();
    // The first frame reaches the delay and the next two take off 0.025 s each, so "waited"
    // appears in the third. The warning is expected three times below because the line limit
    // starts afresh in each frame.
    EXPECT_EQ(std::count(out.begin(), out.end(), L"waited"), 1);
    // The console wraps long lines: the warning's start is enough.
    EXPECT_EQ(
        std::count_if(out.begin(), out.end(),
                      [](const std::wstring& line) { return line.rfind(L"WARNING: blocks ran 10000 lines", 0) == 0; }),
        3);
    EXPECT_FALSE(mCommands->mRunningBlocks.empty()) << "the script goes on in later frames";
}

TEST_F(CommandsTest, BlocksRunIndependentlyAndBlocksQueuedByBlocksRunInTheSameStep)
{
    for (const wchar_t* line : {L"[", L"say first-a", L"delay 0.03", L"say first-b", L"]"})
        mCommands->ParseCommand(line);
    for (const wchar_t* line : {L"[", L"say second", L"]"})
        mCommands->ParseCommand(line);
    mCommands->FrameStarted(0.025f);
    EXPECT_EQ(Output(), (std::vector<std::wstring>{L"first-a", L"second"}));

    // A block whose lines open and close another block: the new one is reached in the same walk.
    mConsole->CleanScreen();
    // The lines are set directly because typing them would merge the inner brackets into one flat
    // block, and no block would ever be queued from within another.
    CCommands::CCommandBlock* outer = new CCommands::CCommandBlock;
    outer->mLines = {L"[", L"say inner", L"]", L"say outer"};
    mCommands->mRunningBlocks.push_back(outer);
    mCommands->FrameStarted(0.025f);
    // The inner "]" only queues its block behind the running one. The outer block first goes on to
    // its end, and then the same walk reaches the inner one.
    EXPECT_EQ(Output(), (std::vector<std::wstring>{L"outer", L"inner"}));
    mCommands->FrameStarted(0.025f);
    // The first block met its 0.03 s delay in the first step; the second step left 0.005 s of it,
    // and this third one finishes it.
    EXPECT_EQ(Output(), (std::vector<std::wstring>{L"outer", L"inner", L"first-b"}));
    EXPECT_TRUE(mCommands->mRunningBlocks.empty());
}

} // namespace

namespace {

// Searches the lines joined together, since the console may have wrapped the wanted text over two
// of them.
bool Printed(const std::vector<std::wstring>& lines, const std::wstring& text)
{
    return TestSupport::Joined(lines).find(text) != std::wstring::npos;
}

// The name expected here is the one left after the variables are put in: for "$THIS" standing for
// "save-empty-map", the message names "save-empty-map".
std::wstring Refusal(const std::wstring& command)
{
    return L"ERROR: \"" + command + L"\" may not run in data files; the line is refused";
}

} // namespace

// Lines of data files (console effects, quest actions) run only the commands marked for data, checked as they will
// run, after the variables are put in; a file or script of the line's choosing is refused too. Typed lines are not
// restricted.
TEST_F(CommandsTest, DataLinesRunOnlyWhatDataMay)
{
    // "drec" shares its handler with "rec", so any difference between the two comes from the
    // PLACE_DATA mark alone.
    mCommands->RegisterCommand(L"drec", nullptr, CommandRecord, CCommands::PLACE_DATA);
    const std::string dir = TestSupport::MakeTempDir();
    const std::wstring out = StringUtils::WidenBytes(dir) + L"/written.xml";
    // Some rows are refused for their command, others for their words: "exec" with a plain script
    // name may run from data, but not with a path or with an extra word as here. The "$THIS" row
    // would slip through if the check came before the variables.
    const struct
    {
        std::wstring mLine;
        CCommands::Variables mVariables;
        const wchar_t* mRefused;
    } cases[] = {
        {L"save-empty-map " + out + L" 2 2", {}, L"save-empty-map"},
        {L"$THIS " + out + L" 2 2", {{L"$THIS", L"save-empty-map"}}, L"save-empty-map"},
        {L"save-map " + out, {}, L"save-map"},
        {L"generate-random-map " + out + L" meadow 4 4 10", {}, L"generate-random-map"},
        {L"vfs-save " + out, {}, L"vfs-save"},
        {L"print-screen " + out, {}, L"print-screen"},
        {L"quit", {}, L"quit"},
        {L"set-video-mode 800 600 0 32", {}, L"set-video-mode"},
        {L"exec " + out, {}, L"exec"},
        {L"exec new-game ignore_warnings", {}, L"exec"},
        {L"load-map " + out, {}, L"load-map"},
        {L"preload-map data/maps/../../x.xml entry now", {}, L"preload-map"},
        {L"spawn-physical-rot " + out + L" a 1 1 0", {}, L"spawn-physical-rot"},
        {L"rec typed-only", {}, L"rec"},
        {L"help", {}, L"help"},
    };
    for (const auto& c : cases) {
        mConsole->CleanScreen();
        mCommands->RunDataLines({c.mLine}, c.mVariables);
        EXPECT_TRUE(Printed(Output(), Refusal(c.mRefused))) << c.mLine << ": " << TestSupport::Joined(Output());
    }
    EXPECT_TRUE(recorded.empty());
    // The messages alone would not show that nothing ran, so the file named in the lines is looked
    // for as well.
    EXPECT_FALSE(boost::filesystem::exists(dir + "/written.xml"));

    mCommands->RunDataLines({L"drec $X", L"# a comment", L"", L"delay 1"}, {{L"$X", L"1.5"}});
    EXPECT_EQ(recorded, (std::vector<std::vector<std::wstring>>{{L"drec", L"1.5"}}));
    // The restriction belongs to the lines passed in and does not linger: a typed "rec" runs right
    // after them.
    mCommands->ParseCommand(L"rec typed");
    EXPECT_EQ(recorded.back(), (std::vector<std::wstring>{L"rec", L"typed"}));
    boost::filesystem::remove_all(dir);
}

// A block of data lines runs later, each line still as data, whatever else was recorded with it; data that leaves
// its block open has it closed after its last line, so that later lines from elsewhere run again.
TEST_F(CommandsTest, ABlockOfDataLinesRunsLaterStillAsData)
{
    mCommands->RegisterCommand(L"drec", nullptr, CommandRecord, CCommands::PLACE_DATA);
    mCommands->RunDataLines({L"[", L"drec one", L"rec two", L"delay 0.05", L"drec three", L"]"});
    EXPECT_TRUE(recorded.empty());
    for (int step = 0; step < 10; ++step)
        mCommands->FrameStarted(0.025f);
    // The refused "rec two" is skipped without ending the block, so "drec three" still runs after
    // the delay.
    EXPECT_EQ(recorded, (std::vector<std::vector<std::wstring>>{{L"drec", L"one"}, {L"drec", L"three"}}));
    EXPECT_TRUE(Printed(Output(), Refusal(L"rec")));

    // A typed block opened first: the data line recorded into it still runs as data, the typed one as typed.
    recorded.clear();
    mCommands->ParseCommand(L"[");
    mCommands->RunDataLines({L"rec from-data"});
    mCommands->ParseCommand(L"rec typed");
    mCommands->ParseCommand(L"]");
    mCommands->FrameStarted(0.025f);
    // Both lines sat in one block and only the typed one ran, so the origin is kept for each line
    // and not for the block.
    EXPECT_EQ(recorded, (std::vector<std::vector<std::wstring>>{{L"rec", L"typed"}}));

    recorded.clear();
    mConsole->CleanScreen();
    mCommands->RunDataLines({L"[", L"drec four"});
    EXPECT_TRUE(Printed(Output(), L"WARNING: data lines end inside a '[' block; the block is closed"));
    EXPECT_FALSE(mCommands->IsRecording());
    mCommands->ParseCommand(L"rec five");
    mCommands->FrameStarted(0.025f);
    // "rec five" comes first because it is typed outside a block and runs at once, while "drec
    // four" waits in the closed block for the next step.
    EXPECT_EQ(recorded, (std::vector<std::vector<std::wstring>>{{L"rec", L"five"}, {L"drec", L"four"}}));
}

// "exec" from data runs a script of "data/console" by its plain name, never a file of the working directory.
TEST_F(CommandsTest, DataRunsScriptsOnlyFromTheDataDirectory)
{
    // The process id keeps test runs that share a working directory from using the same file.
    const std::string name = "data-probe-" + std::to_string(getpid());
    const std::string planted = (boost::filesystem::current_path() / name).string();
    TestSupport::WriteFile(planted, "rec planted\n");
    mCommands->RunDataLines({L"exec " + StringUtils::WidenBytes(name)});
    EXPECT_TRUE(recorded.empty());
    EXPECT_TRUE(Printed(Output(), L"File not found. (" + StringUtils::WidenBytes(name) + L")"))
        << TestSupport::Joined(Output());
    // The same name, now typed, runs the file. This proves that it was there to be found when the
    // data line reported it missing.
    mCommands->ParseCommand(L"exec " + StringUtils::WidenBytes(name));
    EXPECT_EQ(recorded, (std::vector<std::vector<std::wstring>>{{L"rec", L"planted"}}));
    boost::filesystem::remove(planted);

    // A script of the game's own runs from data, and what it runs is not restricted.
    mConsole->CleanScreen();
    mCommands->RunDataLines({L"exec post-new-game"});
    EXPECT_FALSE(Printed(Output(), L"File not found")) << TestSupport::Joined(Output());
    EXPECT_FALSE(Printed(Output(), L"may not run")) << TestSupport::Joined(Output());
}
