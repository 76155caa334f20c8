// The game-state commands: each line's words against what it does and what it prints.

#include "CTimeManipulator.h"
#include "Commands/CCommands.h"
#include "Commands/LogicCommands.h"
#include "Console/CConsole.h"
#include "Logic/CAchievementManager.h"
#include "Logic/CEnemy.h"
#include "Logic/CLogic.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/Quests/CBossManager.h"
#include "Logic/Quests/CEquipment.h"
#include "Logic/Quests/CQuest.h"
#include "Logic/Quests/CQuestManager.h"
#include "TestSupport.h"
#include "Utils/Delegate.h"
#include "Utils/StringUtils.h"

#include <functional>
#include <vector>
#include <gtest/gtest.h>

namespace {

// Types the quest, score, boss and other game-state commands at the console and compares the
// printed text and the state of the logic singletons with a table. The rows of the first test
// share one game and build on each other: the difficulty factor of 1.5 set by one row turns a
// later "add-score 100" into 150 points, so a score of 40 becomes 190. The second test repeats
// score changes with the console shown, and the third catches added notes with a delegate of its
// own.
TEST(StoryCommandsTest, WordsGiveTheirCallOrTheirMessage)
{
    TestSupport::HeadlessGame();
    CCommands::GetSingleton();
    RegisterLogicCommands();
    CLogic* logic = CLogic::GetSingleton();
    Quests::CQuestManager* quests = Quests::CQuestManager::GetSingleton();
    CBossManager* bosses = CBossManager::GetSingleton();
    CPhysicalManager* physicals = CPhysicalManager::GetSingleton();
    // The chief is an enemy and the stone a plain physical, so start-boss-fight accepts the first
    // and refuses the second although both exist.
    CEnemy* chief = physicals->CreateEnemy(L"chief");
    physicals->CreatePhysical(L"stone");
    // The list is replaced by a single entry, so that $ACH_Y is unknown whatever achievements the
    // game's data defines.
    CAchievementManager::GetSingleton()->mAchievements = {{"$ACH_X", "", "", false}};
    const std::string quest = Quests::CQuestManager::STORY_QUEST;
    const std::wstring questWord = std::wstring(quest.begin(), quest.end());

    // Refused values are followed by a check that the old one stayed. "nan" has a row of its own
    // because every comparison with it is false: a test that merely rejects numbers below 0.1 or
    // above 10 would let it through.
    const struct
    {
        // Quotes make one word of several, so "two words" reaches define-quest-flag as a single
        // flag name and is refused for its space. Words are compared by case: "show-fps ON"
        // switches the display off, where "on" switches it on.
        std::wstring mLine;
        // What the console shows, lines joined by "|"; empty for a silent line.
        std::wstring mPrinted;
        // Runs after the line, for every row, so it must hold something callable, if only an empty
        // lambda.
        std::function<void()> mCheck;
    } cases[] = {
        {L"define-quest-flag", L"usage: define-quest-flag flag", [] {}},
        {L"define-quest-flag gate", L"", [&] { EXPECT_TRUE(quests->FlagDefined(L"gate")); }},
        {L"define-quest-flag \"two words\"", L"invalid quest flag: two words",
         [&] { EXPECT_FALSE(quests->FlagDefined(L"two words")); }},
        {L"undef-quest-flag", L"usage: undef-quest-flag flag", [] {}},
        {L"undef-quest-flag never-defined", L"", [] {}},
        {L"undef-quest-flag gate", L"", [&] { EXPECT_FALSE(quests->FlagDefined(L"gate")); }},
        {L"show-fps", L"Showing FPS: on", [] { EXPECT_TRUE(CGame::GetSingleton()->IsShowingFps()); }},
        {L"show-fps", L"Showing FPS: off", [] { EXPECT_FALSE(CGame::GetSingleton()->IsShowingFps()); }},
        {L"show-fps on", L"Showing FPS: on", [] { EXPECT_TRUE(CGame::GetSingleton()->IsShowingFps()); }},
        {L"show-fps ON", L"Showing FPS: off", [] { EXPECT_FALSE(CGame::GetSingleton()->IsShowingFps()); }},
        {L"start-boss-fight", L"Usage: start-boss-fight enemy-id", [] {}},
        {L"start-boss-fight stone", L"stone doesn't exist, or it is not an enemy",
         [&] { EXPECT_EQ(bosses->GetBoss(), nullptr); }},
        {L"start-boss-fight chief", L"", [&] { EXPECT_EQ(bosses->GetBoss(), chief); }},
        {L"add-achievement", L"usage: add-achievement achievement-name", [] {}},
        {L"add-achievement $ACH_Y", L"Error: achievement \"$ACH_Y\" not found!", [] {}},
        {L"set-difficulty-factor", L"usage: set-difficulty-factor factor (a number from 0.1 to 10)", [] {}},
        {L"set-difficulty-factor 1.5", L"", [&] { EXPECT_FLOAT_EQ(logic->GetDifficultyFactor(), 1.5f); }},
        {L"set-difficulty-factor 11", L"usage: set-difficulty-factor factor (a number from 0.1 to 10)",
         [&] { EXPECT_FLOAT_EQ(logic->GetDifficultyFactor(), 1.5f); }},
        {L"set-difficulty-factor nan", L"usage: set-difficulty-factor factor (a number from 0.1 to 10)",
         [&] { EXPECT_FLOAT_EQ(logic->GetDifficultyFactor(), 1.5f); }},
        {L"set-score", L"usage: set-score score", [] {}},
        {L"set-score 40", L"", [&] { EXPECT_EQ(logic->GetScore(), 40u); }},
        {L"set-score lots", L"usage: set-score score", [&] { EXPECT_EQ(logic->GetScore(), 40u); }},
        {L"add-score 100", L"", [&] { EXPECT_EQ(logic->GetScore(), 190u); }},
        {L"add-score", L"usage: add-score points", [] {}},
        {L"show-score", L"190", [] {}},
        {L"set-arcade-mode", L"usage: set-arcade-mode [on|off]|Arcade mode ON",
         [&] {
             // Without a word the command prints its usage line and turns the mode on all the
             // same. The game's speed follows the mode, so both are checked here and in the "off"
             // row.
             EXPECT_TRUE(logic->IsArcadeMode());
             EXPECT_EQ(CTimeManipulator::GetSingleton()->mMode, CTimeManipulator::MODE_FASTER);
         }},
        {L"set-arcade-mode off", L"Arcade mode OFF",
         [&] {
             EXPECT_FALSE(logic->IsArcadeMode());
             EXPECT_EQ(CTimeManipulator::GetSingleton()->mMode, CTimeManipulator::MODE_NORMAL);
         }},
        {L"set-boss chief melee-chaser", L"usage: set-boss physical-id ai-scheme trigger-radius [playlist]", [] {}},
        {L"set-boss nobody melee-chaser 5", L"invalid physical id: nobody", [] {}},
        {L"set-boss chief no-scheme 5", L"invalid ai scheme: no-scheme", [] {}},
        {L"set-boss chief melee-chaser 0", L"invalid trigger radius: 0.000000", [] {}},
        {L"set-boss chief melee-chaser -2", L"invalid trigger radius: -2.000000", [] {}},
        {L"set-boss chief melee-chaser 5", L"ok!",
         [&] {
             // back() on an empty vector is undefined, hence the ASSERT. The next row calls back()
             // without one and relies on this row having added an entry.
             ASSERT_FALSE(bosses->GetTraced().empty());
             EXPECT_EQ(bosses->GetTraced().back().mPlaylist, "");
         }},
        {L"set-boss chief melee-chaser 2.5 data/music/boss.xml", L"ok!",
         [&] { EXPECT_EQ(bosses->GetTraced().back().mPlaylist, "data/music/boss.xml"); }},
        {L"add-quest-item", L"usage: add-quest-item item-id [item-name]", [] {}},
        {L"add-quest-item key \"Old key\"", L"",
         [] { EXPECT_EQ(CEquipment::GetSingleton()->GetItems().back().name, L"Old key"); }},
        {L"set-quest-progress", L"usage: set-quest-progress quest-file node [counts...]", [] {}},
        {L"set-quest-progress nowhere.xml 0", L"quest not found: nowhere.xml", [] {}},
        {L"set-quest-progress " + questWord + L" 9 0 0 0", L"invalid progress of quest " + questWord, [] {}},
        // Seven counts: a game saved before the story gained its eighth node.
        {L"set-quest-progress " + questWord + L" 0 0 1 1 1 1 1 1", L"",
         [&] { EXPECT_EQ(quests->FindQuest(quest)->GetCurrentNode(), 0); }},
    };
    for (const auto& c : cases) {
        // Names the typed line in a failure, also in one that comes from the row's lambda, which
        // does not know its line.
        SCOPED_TRACE(StringUtils::ConvertToString(c.mLine));
        EXPECT_EQ(TestSupport::RunLine(c.mLine), c.mPrinted);
        c.mCheck();
    }
    // What a saved game writes, the commands read back.
    const std::wstring shown = TestSupport::RunLine(L"show-quest-progress");
    // The first 0 is the node and the seven numbers after it are the counts set by the last row.
    // The search is for a part of the output, so a count printed for the eighth node does not
    // disturb it.
    EXPECT_NE(shown.find(L"set-quest-progress \"" + questWord + L"\" 0 0 1 1 1 1 1 1"), std::wstring::npos) << shown;
    // The id was typed without quotes but is written with them, so that an id or a name with
    // spaces would read back as one word.
    EXPECT_NE(shown.find(L"add-quest-item \"key\" \"Old key\""), std::wstring::npos) << shown;
}

// Typed at the shown console, score changes are answered with a remark.
TEST(StoryCommandsTest, TheShownConsoleRemarksOnScoreChanges)
{
    TestSupport::HeadlessGame();
    RegisterLogicCommands();
    CLogic* logic = CLogic::GetSingleton();
    // The same commands print nothing in the table above; the remarks need the visible console.
    CConsole::GetSingleton()->SetVisible(true);
    // Set here rather than taken over from another test, since CLogic is a singleton and the
    // expected score depends on the factor.
    logic->SetDifficultyFactor(1.5f);
    logic->SetScore(1000);
    EXPECT_EQ(TestSupport::RunLine(L"add-score 100"), L"Me no english, no touch.|");
    // The 1000 points are gone: 100 times 1.5 gives 150, not 1150. A score given to set-score is
    // taken as it is, without the factor.
    EXPECT_EQ(logic->GetScore(), 150u);
    EXPECT_EQ(TestSupport::RunLine(L"set-score 7"), L"What are you doing?|");
    EXPECT_EQ(logic->GetScore(), 7u);
}

// A saved game's note line: page and note are one word each, so a note typed without its quotes is refused with the
// usage line, which shows them, rather than kept as its first word.
TEST(StoryCommandsTest, ANoteTakesItsPageAndNoteQuoted)
{
    TestSupport::HeadlessGame();
    RegisterLogicCommands();
    // Receives the notes in place of the game's own receiver, so that the test sees which words
    // the command took for page and note.
    struct SNotes
    {
        std::vector<std::wstring> mAdded;
        void Add(const std::wstring& page, const std::wstring& note) { mAdded.push_back(page + L": " + note); }
    } notes;
    Quests::CQuestManager* quests = Quests::CQuestManager::GetSingleton();
    // Kept for the end of the test: the quest manager outlives it, and its delegate would
    // otherwise point to the local notes object after that is gone.
    const auto before = quests->mAddNote;
    quests->mAddNote = MakeDelegate(&notes, &SNotes::Add);
    const std::wstring usage = L"usage: add-note \"page\" \"note\"";
    // The command wants exactly two words after its name. "Wolves" alone is one, "Wolves they hunt
    // at night" is five, and "Old road" in quotes followed by three loose words is four, so all
    // three lines are refused.
    const struct
    {
        std::wstring mLine;
        std::wstring mPrinted;
        // All notes added so far, not just this row's: notes lives through the whole table, so the
        // last row expects two entries and the refused rows show that nothing was kept.
        std::vector<std::wstring> mAdded;
    } cases[] = {
        {L"add-note Wolves", usage, {}},
        {L"add-note Wolves they hunt at night", usage, {}},
        {L"add-note \"Old road\" ferns grow here", usage, {}},
        {L"add-note Wolves \"they hunt at night\"", L"", {L"Wolves: they hunt at night"}},
        {L"add-note \"Old road\" ferns", L"", {L"Wolves: they hunt at night", L"Old road: ferns"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(StringUtils::ConvertToString(c.mLine));
        EXPECT_EQ(TestSupport::RunLine(c.mLine), c.mPrinted);
        EXPECT_EQ(notes.mAdded, c.mAdded);
    }
    quests->mAddNote = before;
}

} // namespace
