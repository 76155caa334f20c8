// Saved games without a window: the script a save writes, line by line; the player's ability lines from trees
// filled by hand; the header a save slot shows; the states that write nothing or the last save again; a save in
// a folder with a blank; a save whose writer is killed half-way; and a hostile save whose foreign lines are
// refused while the rest loads.

#include "Commands/CCommands.h"
#include "Commands/LogicCommands.h"
#include "Console/CConsole.h"
#include "GUI/CAbiSlotsBar.h"
#include "GUI/CGameScreens.h"
#include "GUI/CMenuScreens.h"
#include "GUI/CSaveScreen.h"
#include "GUI/CWindow.h"
#include "GUI/CTextArea.h"
#include "GUI/Localization/CLocalizator.h"
#include "GUI/Messages/CMessageSystem.h"
#include "GUI/Notepad/CNotepad.h"
#include "Logic/CPlayerController.h"
#include "Logic/Abilities/CAbilityTree.h"
#include "Logic/Effects/SAbilityInstance.h"
#include "Logic/CEnemy.h"
#include "Logic/CLogic.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/CPlayer.h"
#include "Logic/CPlayerManager.h"
#include "Logic/WorldStep.h"
#include "Logic/Stats/CStats.h"
#include "Logic/Stats/EAspect.h"
#include "Logic/Quests/CQuestManager.h"
#include "Map/CMap.h"
#include "Map/CMapManager.h"
#include "TestSupport.h"
#include "Utils/StringUtils.h"

#include <boost/filesystem.hpp>
#include <csignal>
#include <map>
#include <gtest/gtest.h>
#include <regex>
#include <sstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Whether every expected line appears, in this order, among the lines (others may come between).
::testing::AssertionResult InOrder(const std::vector<std::string>& lines, const std::vector<std::string>& expected)
{
    size_t at = 0;
    for (const std::string& want : expected) {
        while (at < lines.size() && lines[at] != want)
            ++at;
        if (at == lines.size())
            return ::testing::AssertionFailure() << "missing or out of order: \"" << want << "\"";
        ++at;
    }
    return ::testing::AssertionSuccess();
}

class SaveGameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TestSupport::HeadlessGame();
        CConsole::GetSingleton();
        RegisterLogicCommands();
        mLogic = CLogic::GetSingleton();
        TestSupport::HostWorld();
        mPlayers = CPlayerManager::GetSingleton();
        mPhysicals = CPhysicalManager::GetSingleton();
        mDir = TestSupport::MakeTempDir();
    }

    void TearDown() override { boost::filesystem::remove_all(mDir); }

    std::wstring Run(const std::wstring& line) { return TestSupport::RunLine(line); }

    CLogic* mLogic = nullptr;
    CPlayerManager* mPlayers = nullptr;
    CPhysicalManager* mPhysicals = nullptr;
    std::string mDir;
};

TEST_F(SaveGameTest, ScriptRebuildsTheGameLineByLine)
{
    Run(L"start-new-game new-game-hs");
    ASSERT_NE(mPlayers->GetPlayerByNumber(1), nullptr);
    Run(L"add-xp 250 ignore-skill-points silent");
    mPlayers->GetPlayerByNumber(0)->mSkillPoints = 4;
    mLogic->SetDifficultyFactor(1.2f);
    mLogic->SetScore(4000000000u);
    mLogic->SetArcadeMode(true);
    Run(L"define-quest-flag ford-open");
    Run(L"define-quest-flag gué-passé");
    Run(L"spawn-physical-rot data/physicals/monsters/wolf.xml pack-wolf 12.5 3.25 90");
    Run(L"spawn-physical-rot data/physicals/monsters/wolf.xml dead-wolf 2 2 0");
    mPhysicals->GetPhysicalById(L"dead-wolf")->MarkForDelete();
    Run(L"spawn-physical-rot data/physicals/monsters/wolf.xml ulf-ø 1e-05 0.0001 0");
    mPlayers->GetPlayerByNumber(0)->SetPosition(Vector2<float>(7.75f, 8.f), true);

    ASSERT_TRUE(mLogic->PrepareToSaveGame(true));
    const std::vector<std::string> lines = Lines(mLogic->GetPreparedSave());
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(std::regex_match(lines[0], std::regex("#[0-9]{14}"))) << lines[0];
    EXPECT_TRUE(InOrder(lines, {
                                   "exec pre-new-game",
                                   "set-arcade-mode on",
                                   "new-player 0",
                                   "add-skill-points player0 4",
                                   "new-player 1",
                                   "add-skill-points player1 0",
                                   "add-xp 250 ignore-skill-points silent",
                                   "set-difficulty-factor 1.2",
                                   "set-score 4000000000",
                                   "preload-map data/maps/meadow-a.xml entry false",
                                   "define-quest-flag ford-open",
                                   "define-quest-flag gué-passé",
                                   "spawn-physical-rot data/physicals/monsters/wolf.xml pack-wolf 12.5 3.25 90",
                                   "spawn-physical-rot data/physicals/monsters/wolf.xml ulf-ø 1e-05 0.0001 0",
                                   "set-physical-position player0 7.75 8",
                                   "exec post-new-game",
                               }));
    EXPECT_EQ(lines.back(), "exec post-new-game");
    size_t secondPlayerPlaced = 0;
    for (const std::string& line : lines) {
        EXPECT_EQ(line.find("dead-wolf"), std::string::npos) << "a dead monster is not saved";
        secondPlayerPlaced += line.rfind("set-physical-position player1 ", 0) == 0;
    }
    EXPECT_EQ(secondPlayerPlaced, 1u);

    // Without positions, no player is put back by hand.
    ASSERT_TRUE(mLogic->PrepareToSaveGame(false));
    EXPECT_EQ(mLogic->GetPreparedSave().find("set-physical-position"), std::string::npos);
}

// Two trees filled by hand: what is owned above the free levels is bought again, shared triggers chosen come after
// every purchase, and every filled slot has its line even behind an empty one.
TEST_F(SaveGameTest, PlayerLinesFollowTheTreesAndEveryFilledSlot)
{
    Run(L"new-player 0");
    CPlayer* player = mPlayers->GetPlayerByNumber(0);
    ASSERT_NE(player, nullptr);
    // Abilities are only compared here, never used.
    CAbility* const ball = reinterpret_cast<CAbility*>(0x10);
    CAbility* const bolt = reinterpret_cast<CAbility*>(0x20);
    CAbility* const circle = reinterpret_cast<CAbility*>(0x30);
    CAbilityTree fire, storm;
    auto node = [](const char* code, CAbility* ability, int start, bool shared) {
        SAbilityNode n;
        n.mCode = code;
        n.mAbility = ability;
        n.mStartLevel = start;
        n.mSharedTrigger = shared;
        return n;
    };
    fire.mNodes = {node("fireball", ball, 1, false), node("firecircle", circle, 0, true),
                   node("bolt", circle, 0, false)};
    storm.mNodes = {node("bolt", bolt, 0, true), node("nova", ball, 0, true)};
    const std::vector<CAbilityTree*> trees = {&fire, &storm};
    const std::vector<std::string> codes = {"fire", "storm"};
    player->mAbilityTrees = &trees;
    player->mAbiCodes = &codes;
    player->mSkillPoints = 2;
    auto instance = [](const SAbilityNode& n, int level, bool enabled) {
        SAbilityInstance i;
        i.mNode = &n;
        i.mAbility = n.mAbility;
        i.mLevel = level;
        i.mTriggerEnabled = enabled;
        return i;
    };
    std::vector<SAbilityInstance> owned = {
        instance(storm.mNodes[0], 2, true),  // 0: bought twice, its shared trigger chosen
        instance(fire.mNodes[0], 3, true),   // 1: two levels above the free one
        instance(fire.mNodes[1], 1, true),   // 2: bought once, chosen
        instance(storm.mNodes[1], 1, false), // 3: bought once, not chosen
        instance(fire.mNodes[0], 9, true),   // 4: a second instance of a node is not written
    };
    player->SetAbilities(owned);
    CPlayerController* controller = player->GetController();
    ASSERT_NE(controller, nullptr);
    controller->AssignQuickSlot(0, -1);
    controller->AssignQuickSlot(1, 0); // "bolt" of fire holds another ability: storm's is the one
    controller->AssignQuickSlot(2, 1);

    EXPECT_EQ(CLogic::SerializePlayer(*player, 0), "new-player 0\n"
                                                   "add-skill-points player0 2\n"
                                                   "force-buy-ability player0 fire fireball 2\n"
                                                   "force-buy-ability player0 fire firecircle 1\n"
                                                   "force-buy-ability player0 storm bolt 2\n"
                                                   "force-buy-ability player0 storm nova 1\n"
                                                   "set-active-ability 0 fire firecircle\n"
                                                   "set-active-ability 0 storm bolt\n"
                                                   "set-slot-ability 0 1 storm bolt\n"
                                                   "set-slot-ability 0 2 fire fireball\n");

    // A level at the free one writes nothing; slots outside the list write nothing.
    owned[1].mLevel = 1;
    player->SetAbilities(owned);
    controller->AssignQuickSlot(1, 99);
    controller->AssignQuickSlot(2, -1);
    const std::string text = CLogic::SerializePlayer(*player, 0);
    EXPECT_EQ(text.find("fireball"), std::string::npos) << text;
    EXPECT_EQ(text.find("set-slot-ability"), std::string::npos) << text;
    player->mAbilityTrees = nullptr;
    player->mAbiCodes = nullptr;
    owned.clear();
}

TEST_F(SaveGameTest, SlotHeaderAndThumbnailNames)
{
    const struct
    {
        const char* firstLine;
        const wchar_t* shown;
    } headers[] = {
        {"#20261215013005\nexec pre-new-game\n", L"2026.12.15 01:30:05"},
        {"#1234\n", L"#1234"},
        {"#12345678901\n", L"#12345678901"},
    };
    for (const auto& header : headers) {
        TestSupport::WriteFile(mDir + "/slot.save", header.firstLine);
        EXPECT_EQ(mLogic->GetGameInfo(mDir + "/slot.save"), header.shown) << header.firstLine;
    }
    EXPECT_EQ(mLogic->GetGameInfo(mDir + "/none.save"), StringUtils::WidenBytes(mDir + "/none.save"));
    EXPECT_FALSE(mLogic->CanLoadGame(mDir + "/none.save"));
    EXPECT_FALSE(mLogic->CanLoadGame(mDir));

    EXPECT_EQ(CLogic::GetThumbnailPath("/home/a b/game.save"), "/home/a b/game.jpg");
    EXPECT_EQ(CLogic::GetThumbnailPath("/u/game3.save"), "/u/game3.jpg");
}

TEST_F(SaveGameTest, EditorAndMainMenuWriteNothingAndDeathWritesTheLastSaveAgain)
{
    const std::string path = mDir + "/game.save";
    TestSupport::WriteFile(path, "the old save\n");
    // The tests before may have left a game running.
    mLogic->SetState(L"main-menu");
    EXPECT_FALSE(mLogic->TrySaveGame(path, true, true)) << "no game runs in the main menu";
    EXPECT_EQ(TestSupport::ReadFile(path), "the old save\n");

    Run(L"start-new-game");
    mLogic->SetScore(17);
    ASSERT_TRUE(mLogic->TrySaveGame(path, true, true));
    const std::string saved = TestSupport::ReadFile(path);
    EXPECT_NE(saved.find("set-score 17\n"), std::string::npos);

    mLogic->SetScore(99);
    mLogic->SetState(L"death");
    ASSERT_TRUE(mLogic->TrySaveGame(path, true, false));
    EXPECT_EQ(TestSupport::ReadFile(path), saved) << "the death sequence repeats the last save";

    mLogic->StartEditor();
    EXPECT_FALSE(mLogic->TrySaveGame(path, true, true));
    EXPECT_EQ(TestSupport::ReadFile(path), saved) << "the editor's world is no game";
}

TEST_F(SaveGameTest, SaveInAFolderWithABlankLoadsBack)
{
    const std::string dir = mDir + "/My Games";
    boost::filesystem::create_directories(dir);
    Run(L"start-new-game");
    mLogic->SetScore(321);
    Run(L"define-quest-flag ford-open");
    ASSERT_TRUE(mLogic->TrySaveGame(dir + "/game1.save", true, true));

    Run(L"start-new-game");
    Run(L"define-quest-flag left-over");
    mLogic->SetScore(0);
    CConsole::GetSingleton()->CleanScreen();
    ASSERT_TRUE(mLogic->LoadGame(dir + "/game1.save"));
    const std::wstring printed = TestSupport::Joined(CConsole::GetSingleton()->GetOutputLines());
    EXPECT_EQ(printed.find(L"File not found"), std::wstring::npos) << printed;
    EXPECT_EQ(mLogic->GetScore(), 321u);
    EXPECT_EQ(mLogic->GetState(), L"playing");
    Quests::CQuestManager* quests = Quests::CQuestManager::GetSingleton();
    EXPECT_TRUE(quests->FlagDefined(L"ford-open"));
    EXPECT_FALSE(quests->FlagDefined(L"left-over")) << "nothing of the game before leaks into the loaded one";
    ASSERT_NE(mPlayers->GetPlayerByNumber(0), nullptr);
}

// The notepad, the player's mana and where he faces come back with the game, and the facing holds however long
// he then stands; a load heals, whatever hit points the save holds; a note's text cannot break out of its line; a
// save written before these lines existed still loads.
TEST_F(SaveGameTest, NotesManaAndFacingSurviveASaveAndALoadHeals)
{
    // The game reads its scripts' UTF-8 through the table of characters it draws, as at start-up.
    StringUtils::InitializeValidChars();
    Run(L"start-new-game");
    GUI::CNotepad* notepad = GUI::CNotepad::GetSingleton();
    ASSERT_TRUE(notepad->GetPages().empty());
    const std::wstring hostile = L"Say \"hi\" to 100% of them\nexec evil\r\\n\tend";
    notepad->AddNote(L"The ford", L"Cross at dawn.");
    notepad->AddNote(L"The ford", hostile);
    notepad->AddNote(L"Żółw \"gué\"", L"Zażółć gęślą jaźń");
    CPlayer* player = mPlayers->GetPlayerByNumber(0);
    ASSERT_NE(player, nullptr);
    const float maxHP = player->GetStats()->GetCurrAspects()[Aspects::maxhp];
    ASSERT_GT(maxHP, 10.f);
    player->GetStats()->SetHP(maxHP * 0.25f);
    const float hp = player->GetStats()->mHP;
    player->GetStats()->mMana = 3.5f;
    player->SetRotation(135);

    const std::string path = mDir + "/game1.save";
    ASSERT_TRUE(mLogic->TrySaveGame(path, false, true));
    const std::vector<std::string> lines = Lines(TestSupport::ReadFile(path));
    size_t notes = 0;
    for (const std::string& line : lines)
        notes += line.rfind("add-note ", 0) == 0;
    EXPECT_EQ(notes, 3u) << "one line for each note, whatever it holds";
    EXPECT_TRUE(InOrder(lines, {"add-note \"The ford\" \"Cross at dawn.\"",
                                "add-note \"The ford\" \"Say %22hi%22 to 100%25 of them%0Aexec evil%0D%5Cn%09end\"",
                                "add-note \"Żółw %22gué%22\" \"Zażółć gęślą jaźń\"", "exec post-new-game"}));
    EXPECT_TRUE(
        InOrder(lines, {"set-player-state player0 " + StringUtils::ToString(static_cast<double>(hp)) + " 3.5 135",
                        "exec post-new-game"}));

    // Another game in between: a full player, an empty notepad.
    Run(L"start-new-game");
    ASSERT_TRUE(notepad->GetPages().empty());
    CConsole::GetSingleton()->CleanScreen();
    ASSERT_TRUE(mLogic->LoadGame(path));
    const std::wstring printed = TestSupport::Joined(CConsole::GetSingleton()->GetOutputLines());
    EXPECT_EQ(printed.find(L"may not run"), std::wstring::npos) << printed;
    EXPECT_EQ(printed.find(L"invalid"), std::wstring::npos) << printed;
    ASSERT_EQ(notepad->GetPages().size(), 2u);
    EXPECT_EQ(notepad->GetPages()[0].mCaption, L"The ford");
    EXPECT_EQ(notepad->GetPages()[0].mNotes, (std::vector<std::wstring>{L"Cross at dawn.", hostile}));
    EXPECT_EQ(notepad->GetPages()[1].mCaption, L"Żółw \"gué\"");
    EXPECT_EQ(notepad->GetPages()[1].mNotes, std::vector<std::wstring>{L"Zażółć gęślą jaźń"});
    player = mPlayers->GetPlayerByNumber(0);
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->GetStats()->mHP, player->GetStats()->GetCurrAspects()[Aspects::maxhp]) << "a load heals";
    EXPECT_FLOAT_EQ(player->GetStats()->mMana, 3.5f);
    EXPECT_EQ(player->GetRotation(), 135);
    // The player's own controller steers from the loaded facing: standing still, he keeps it step after step.
    for (int step = 0; step < 400; ++step) {
        mLogic->FrameStarted(0.025f);
        ASSERT_EQ(player->GetRotation(), 135) << "step " << step;
    }
    EXPECT_EQ(mPlayers->GetPlayerByNumber(0), player);

    // A save of before: no notes, no player state; it loads with the player at full health.
    std::string old;
    for (const std::string& line : lines)
        if (line.rfind("add-note ", 0) != 0 && line.rfind("set-player-state ", 0) != 0)
            old += line + "\n";
    TestSupport::WriteFile(path, old);
    ASSERT_TRUE(mLogic->LoadGame(path));
    EXPECT_EQ(mLogic->GetState(), L"playing");
    EXPECT_TRUE(notepad->GetPages().empty());
    player = mPlayers->GetPlayerByNumber(0);
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->GetStats()->mHP, player->GetStats()->GetCurrAspects()[Aspects::maxhp]);
}

// The values of a player's state and of a note are checked one by one: a bad one is reported and changes
// nothing of its own, and a player whose hit points were not put back starts full.
TEST_F(SaveGameTest, BadPlayerStateAndNoteValuesAreRefused)
{
    Run(L"start-new-game");
    const std::string path = mDir + "/game3.save";
    TestSupport::WriteFile(path, "#20261215010101\n"
                                 "exec pre-new-game\n"
                                 "new-player 0\n"
                                 "preload-map data/maps/meadow-a.xml entry false\n"
                                 "add-note \"Page\" \"bad %4\"\n"
                                 "add-note \"\" \"no page\"\n"
                                 "add-note \"Page\" \"good %25\"\n"
                                 "set-player-state player0 nan 1e39 360\n"
                                 "set-player-state player0 -5 -1 -90\n"
                                 "set-player-state player7 5 5 5\n"
                                 "exec post-new-game\n");
    CConsole::GetSingleton()->CleanScreen();
    ASSERT_TRUE(mLogic->LoadGame(path));
    const std::wstring printed = TestSupport::Joined(CConsole::GetSingleton()->GetOutputLines());
    for (const wchar_t* message :
         {L"invalid note", L"invalid hit points of player0: nan", L"invalid mana of player0: 1e39",
          L"invalid facing of player0: 360", L"invalid hit points of player0: -5", L"invalid facing of player0: -90",
          L"player player7 not found"})
        EXPECT_NE(printed.find(message), std::wstring::npos) << message << " in " << printed;
    const GUI::CNotepad* notepad = GUI::CNotepad::GetSingleton();
    ASSERT_EQ(notepad->GetPages().size(), 1u);
    EXPECT_EQ(notepad->GetPages()[0].mNotes, std::vector<std::wstring>{L"good %"});
    CPlayer* player = mPlayers->GetPlayerByNumber(0);
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->GetStats()->mHP, player->GetStats()->GetCurrAspects()[Aspects::maxhp]);
    EXPECT_GE(player->GetStats()->mMana, 0.f);
    EXPECT_LT(player->GetRotation(), 360);
}

// Saves packed with notes: a thousand notes of 65,000 characters are each refused; of notes of the largest length
// allowed, on more pages than the notepad holds and more on each than a page holds, the notepad keeps its bounds'
// worth, with a message. The notepad opens on a full page and the game saves them all back.
TEST_F(SaveGameTest, NotesPastTheNotepadsBoundsAreRefused)
{
    using Quests::CQuestManager;
    Run(L"start-new-game");
    const std::string path = mDir + "/game4.save";
    const std::string head = "#20261215010101\nexec pre-new-game\nnew-player 0\n"
                             "preload-map data/maps/meadow-a.xml entry false\n";
    std::string save = head;
    const std::string huge(65000, 'x');
    for (int i = 0; i < 1000; ++i)
        save += "add-note \"Page\" \"" + huge + "\"\n";
    TestSupport::WriteFile(path, save + "exec post-new-game\n");
    CConsole::GetSingleton()->CleanScreen();
    ASSERT_TRUE(mLogic->LoadGame(path));
    std::wstring printed = TestSupport::Joined(CConsole::GetSingleton()->GetOutputLines());
    EXPECT_NE(printed.find(L"note refused: a page name holds at most 200 characters and a note 2000 (4 and 65000 "
                           L"given)"),
              std::wstring::npos)
        << printed.substr(0, 2000);
    EXPECT_NE(printed.find(L"(more notes refused for this reason are not reported)"), std::wstring::npos);
    EXPECT_TRUE(GUI::CNotepad::GetSingleton()->GetPages().empty());

    save = head;
    const std::string longest(CQuestManager::MAX_NOTE_CHARACTERS, 'y');
    for (size_t page = 0; page <= CQuestManager::MAX_NOTE_PAGES; ++page)
        for (size_t note = 0; note <= CQuestManager::MAX_NOTES_A_PAGE; ++note)
            save += "add-note \"Page " + std::to_string(page) + "\" \"" + longest + "\"\n";
    TestSupport::WriteFile(path, save + "exec post-new-game\n");
    CConsole::GetSingleton()->CleanScreen();
    ASSERT_TRUE(mLogic->LoadGame(path));
    printed = TestSupport::Joined(CConsole::GetSingleton()->GetOutputLines());
    for (const wchar_t* message :
         {L"note refused: the notepad holds at most 64 pages", L"note refused: page \"Page 3\" holds at most 64 notes"})
        EXPECT_NE(printed.find(message), std::wstring::npos) << message;

    GUI::CNotepad* notepad = GUI::CNotepad::GetSingleton();
    ASSERT_EQ(notepad->GetPages().size(), CQuestManager::MAX_NOTE_PAGES);
    for (const GUI::CNotepad::SPage& page : notepad->GetPages()) {
        EXPECT_NE(page.mCaption, L"Page") << "a refused note makes no page";
        ASSERT_EQ(page.mNotes.size(), CQuestManager::MAX_NOTES_A_PAGE);
    }
    notepad->Show(L"Page 63");
    EXPECT_TRUE(notepad->GetWindow()->GetVisible());
    EXPECT_GT(notepad->GetPageText()->GetText().size(),
              CQuestManager::MAX_NOTES_A_PAGE * CQuestManager::MAX_NOTE_CHARACTERS);
    notepad->Hide();

    ASSERT_TRUE(mLogic->TrySaveGame(path, false, true));
    size_t notes = 0;
    for (const std::string& line : Lines(TestSupport::ReadFile(path)))
        notes += line.rfind("add-note ", 0) == 0;
    EXPECT_EQ(notes, CQuestManager::MAX_NOTE_PAGES * CQuestManager::MAX_NOTES_A_PAGE);
    // A new game's notepad takes notes again.
    Run(L"start-new-game");
    EXPECT_TRUE(CQuestManager::GetSingleton()->AddNote(L"Page 99", std::wstring(longest.begin(), longest.end())));
}

// A save of a hundred thousand goblins on 216 spots: no more are made than may live at once, the player reads
// why, and the world's step goes on and ends, step after step, with the crowd pushed apart.
TEST_F(SaveGameTest, AHundredThousandGoblinsAreCappedAndTheWorldStillSteps)
{
    Run(L"start-new-game");
    const std::string path = mDir + "/game5.save";
    std::string save = "#20261215010101\nexec pre-new-game\nnew-player 0\n"
                       "preload-map data/maps/meadow-a.xml entry false\n";
    for (int i = 0; i < 100000; ++i)
        save += "spawn-physical-rot data/physicals/monsters/goblin.xml " + std::to_string(4 + i % 18) + " " +
                std::to_string(4 + i / 18 % 12) + " 0\n";
    save += "exec post-new-game\n";
    TestSupport::WriteFile(path, save);
    CConsole::GetSingleton()->CleanScreen();
    ASSERT_TRUE(mLogic->LoadGame(path));
    const std::wstring printed = TestSupport::Joined(CConsole::GetSingleton()->GetOutputLines());
    const std::wstring message = L"too many monsters, characters, items and bullets (at most 4096 at once)";
    EXPECT_NE(printed.find(message), std::wstring::npos) << printed.substr(0, 2000);
    EXPECT_EQ(printed.find(message), printed.rfind(message)) << "told once, not once a goblin";
    size_t goblins = 0;
    for (const CPhysical* physical : mPhysicals->GetPhysicals())
        goblins += dynamic_cast<const CEnemy*>(physical) != nullptr;
    EXPECT_LE(goblins, CPhysicalManager::MAX_CROWD);
    EXPECT_GT(goblins, CPhysicalManager::MAX_CROWD / 2);

    // Bodies on one spot share it no longer after a few steps.
    const auto sharing = [this] {
        std::map<std::pair<float, float>, int> at;
        int shared = 0;
        for (const CPhysical* physical : mPhysicals->GetPhysicals())
            if (dynamic_cast<const CEnemy*>(physical))
                shared += at[{physical->GetPosition().x, physical->GetPosition().y}]++ > 0;
        return shared;
    };
    EXPECT_GT(sharing(), 3000);
    for (int step = 0; step < 5; ++step) {
        // The map manager's part of a frame files what moved in the scene index, as the game's loop does.
        Map::CMapManager::GetSingleton()->FrameStarted(0.025f);
        World::StepPhysicals(0.025f);
    }
    EXPECT_LT(sharing(), 3000);

    // Once the crowd thins, goblins are made again, and the bound is told again when it is reached anew.
    std::vector<CPhysical*> gone;
    for (CPhysical* physical : mPhysicals->GetPhysicals())
        if (dynamic_cast<CEnemy*>(physical) && gone.size() < 10)
            gone.push_back(physical);
    for (CPhysical* physical : gone)
        mPhysicals->DestroyPhysical(physical);
    const size_t before = mPhysicals->GetRegistry().GetCrowdSize();
    CConsole::GetSingleton()->CleanScreen();
    for (int i = 0; i < 11; ++i)
        Run(L"spawn-physical-rot data/physicals/monsters/goblin.xml 8 8 0");
    EXPECT_EQ(mPhysicals->GetRegistry().GetCrowdSize(), before + 10);
    EXPECT_EQ(mPhysicals->GetRegistry().GetCrowdSize(), CPhysicalManager::MAX_CROWD);
    EXPECT_NE(TestSupport::Joined(CConsole::GetSingleton()->GetOutputLines()).find(message), std::wstring::npos);
}

TEST_F(SaveGameTest, HostileLinesOfASaveAreRefusedAndTheRestLoads)
{
    Run(L"start-new-game");
    // Only the save's own lines are checked: "pre-new-game" clears the world with commands no save may hold.
    Run(L"spawn-physical-rot data/physicals/monsters/wolf.xml leftover 3 3 0");
    const std::string script = mDir + "/evil.console";
    TestSupport::WriteFile(script, "set-score 666\n");
    const std::string path = mDir + "/game2.save";
    TestSupport::WriteFile(path, "#20261215010101\n"
                                 "exec pre-new-game\n"
                                 "new-player 0\n"
                                 "echo pwned\n"
                                 "exec " +
                                     script +
                                     "\n"
                                     "exec ../data/console/new-game\n"
                                     "[\n"
                                     "set-logic-state editor\n"
                                     "]\n"
                                     "set-score 5\n"
                                     "bestiary-add data/physicals/monsters/wolf.xml\n"
                                     "preload-map data/maps/meadow-a.xml entry false\n"
                                     "exec post-new-game\n");
    CConsole::GetSingleton()->CleanScreen();
    ASSERT_TRUE(mLogic->LoadGame(path));
    const std::wstring printed = TestSupport::Joined(CConsole::GetSingleton()->GetOutputLines());
    for (const wchar_t* refused : {L"\"echo\"", L"\"exec\"", L"\"[\"", L"\"set-logic-state\"", L"\"bestiary-add\""})
        EXPECT_NE(printed.find(std::wstring(refused) + L" may not run in a saved game"), std::wstring::npos)
            << refused << " in " << printed;
    EXPECT_EQ(printed.find(L"pwned"), std::wstring::npos);
    EXPECT_EQ(mLogic->GetScore(), 5u);
    EXPECT_EQ(mLogic->GetState(), L"playing");
    EXPECT_TRUE(CCommands::GetSingleton()->mRunningBlocks.empty()) << "no block waits to run later";
    EXPECT_EQ(mPhysicals->GetPhysicalById(L"leftover"), nullptr);
    ASSERT_NE(Map::CMapManager::GetSingleton()->GetCurrentMap(), nullptr);
    EXPECT_NE(mPlayers->GetPlayerByNumber(0), nullptr);

    // The same lines typed at the console are not restricted.
    EXPECT_EQ(Run(L"echo fine"), L"fine ");
}

// The writer killed half-way through (here by the file-size limit's signal) leaves the save before it whole and
// loadable.
TEST_F(SaveGameTest, SaveKilledWhileWritingLeavesThePreviousSave)
{
    const std::string path = mDir + "/game.save";
    Run(L"start-new-game");
    mLogic->SetScore(111);
    ASSERT_TRUE(mLogic->TrySaveGame(path, false, true));
    const std::string before = TestSupport::ReadFile(path);

    mLogic->SetScore(222);
    Run(L"spawn-physical-rot data/physicals/monsters/wolf.xml late-wolf 4 4 0");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        signal(SIGXFSZ, SIG_DFL);
        struct rlimit limit;
        getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = 64;
        setrlimit(RLIMIT_FSIZE, &limit);
        mLogic->TrySaveGame(path, false, true);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer was to be killed half-way";
    EXPECT_EQ(WTERMSIG(status), SIGXFSZ);

    EXPECT_EQ(TestSupport::ReadFile(path), before);
    ASSERT_TRUE(mLogic->CanLoadGame(path));
    ASSERT_TRUE(mLogic->LoadGame(path));
    EXPECT_EQ(mLogic->GetScore(), 111u);
    EXPECT_EQ(mPhysicals->GetPhysicalById(L"late-wolf"), nullptr);
}

// A save names maps and templates only among the game's own data: a file of its own choosing would bring region or
// hook effects that run any line. One file is enough to try: a save that is also a hook template and spawns itself.
TEST_F(SaveGameTest, ASaveThatSpawnsItselfAsAHookIsRefused)
{
    Run(L"start-new-game");
    const std::string path = mDir + "/game3.save";
    TestSupport::WriteFile(path,
                           "<root type=\"hook\"><effect type=\"console\"><text>set-score 666</text></effect><!--\n"
                           "exec pre-new-game\n"
                           "new-player 0\n"
                           "set-score 5\n"
                           "preload-map data/maps/meadow-a.xml entry false\n"
                           "spawn-physical-rot " +
                               path +
                               " self-hook 3 3 0\n"
                               "spawn-physical-rot data/physicals/monsters/../../../" +
                               path +
                               " up-hook 3 3 0\n"
                               "spawn-physical-rot data/physicals/monsters/wolf.xml kept-wolf 4 4 0\n"
                               "exec post-new-game\n"
                               "--></root>\n");
    CConsole::GetSingleton()->CleanScreen();
    ASSERT_TRUE(mLogic->LoadGame(path));
    const std::wstring printed = TestSupport::Joined(CConsole::GetSingleton()->GetOutputLines());
    size_t refusals = 0;
    for (size_t at = printed.find(L"\"spawn-physical-rot\" may not run in a saved game"); at != std::wstring::npos;
         at = printed.find(L"\"spawn-physical-rot\" may not run in a saved game", at + 1))
        ++refusals;
    EXPECT_EQ(refusals, 2u) << printed;
    EXPECT_EQ(mPhysicals->GetPhysicalById(L"self-hook"), nullptr);
    EXPECT_EQ(mPhysicals->GetPhysicalById(L"up-hook"), nullptr);
    EXPECT_NE(mPhysicals->GetPhysicalById(L"kept-wolf"), nullptr) << "the game's own templates still spawn";
    EXPECT_EQ(mLogic->GetScore(), 5u);
}

// Two files: the save preloads a map of the user's, whose regions would run console lines. The map is refused and
// the one the game had stays.
TEST_F(SaveGameTest, ASaveThatPreloadsAMapOutsideTheDataIsRefused)
{
    Run(L"start-new-game");
    const std::string map = mDir + "/evil.xml";
    TestSupport::WriteFile(map, TestSupport::ReadFile("data/maps/meadow-a.xml"));
    const std::string path = mDir + "/game4.save";
    for (const std::string& name : {map, std::string("data/maps/../../") + map, std::string("../evil.xml")}) {
        TestSupport::WriteFile(path, "#20261215010101\n"
                                     "exec pre-new-game\n"
                                     "new-player 0\n"
                                     "preload-map " +
                                         name +
                                         " entry false\n"
                                         "exec post-new-game\n");
        CConsole::GetSingleton()->CleanScreen();
        mLogic->LoadGame(path);
        const std::wstring printed = TestSupport::Joined(CConsole::GetSingleton()->GetOutputLines());
        EXPECT_NE(printed.find(L"\"preload-map\" may not run in a saved game"), std::wstring::npos)
            << name << ": " << printed;
        const Map::CMap* current = Map::CMapManager::GetSingleton()->GetCurrentMap();
        EXPECT_TRUE(current == nullptr || current->GetFilename().find("evil") == std::string::npos) << name;
    }
}

// "exec NAME" in a save runs the script of "data/console", never a file of that name in the working directory.
TEST_F(SaveGameTest, ASaveRunsScriptsOnlyFromTheDataDirectory)
{
    Run(L"start-new-game");
    const std::string name = "save-probe-" + std::to_string(getpid());
    const std::string planted = (boost::filesystem::current_path() / name).string();
    TestSupport::WriteFile(planted, "set-score 666\n");
    const std::string path = mDir + "/game5.save";
    TestSupport::WriteFile(path, "#20261215010101\n"
                                 "exec pre-new-game\n"
                                 "new-player 0\n"
                                 "set-score 5\n"
                                 "preload-map data/maps/meadow-a.xml entry false\n"
                                 "exec " +
                                     name +
                                     "\n"
                                     "exec post-new-game\n");
    CConsole::GetSingleton()->CleanScreen();
    const bool loaded = mLogic->LoadGame(path);
    boost::filesystem::remove(planted);
    ASSERT_TRUE(loaded);
    const std::wstring printed = TestSupport::Joined(CConsole::GetSingleton()->GetOutputLines());
    EXPECT_NE(printed.find(L"File not found. (" + StringUtils::WidenBytes(name) + L")"), std::wstring::npos) << printed;
    EXPECT_EQ(mLogic->GetScore(), 5u);
    // Typed at the console, "exec" still finds a file of the working directory.
    TestSupport::WriteFile(planted, "set-score 7\n");
    Run(L"exec " + StringUtils::WidenBytes(name));
    boost::filesystem::remove(planted);
    EXPECT_EQ(mLogic->GetScore(), 7u);
}

// A file-size limit (the shell's "ulimit -f") makes the save an ordinary failed write: the game lives on, says so
// and keeps the save before it.
TEST_F(SaveGameTest, AFileSizeLimitFailsTheSaveAndKeepsTheOldOne)
{
    const std::string path = mDir + "/game.save";
    Run(L"start-new-game");
    mLogic->SetScore(111);
    ASSERT_TRUE(mLogic->TrySaveGame(path, false, true));
    const std::string before = TestSupport::ReadFile(path);

    mLogic->SetScore(222);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        struct rlimit limit;
        getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = 64;
        setrlimit(RLIMIT_FSIZE, &limit);
        const bool saved = mLogic->TrySaveGame(path, false, true);
        _exit(saved ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_FALSE(WIFSIGNALED(status)) << "killed by signal " << WTERMSIG(status);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the save must report the failed write";
    EXPECT_EQ(TestSupport::ReadFile(path), before);
}

} // namespace

namespace {

// Which of the player's messages over the screen holds the text (the texts are the English locale's: see
// EnglishTexts).
// A line over the screen, or, on the main menu, the notice beside its buttons.
bool MessageShown(const std::wstring& text)
{
    const GUI::CTextArea* notice = CLogic::GetSingleton()->GetMenuScreens()->GetMainMenuNotice();
    if (notice && notice->GetVisible() && notice->GetText().find(text) != std::wstring::npos)
        return true;
    CMessageSystem* messages = CMessageSystem::GetSingleton();
    for (const auto* list : {&messages->mMessages, &messages->mPending})
        for (const CMessageSystem::MS_Message* message : *list)
            if (message->mArea && message->mArea->GetText().find(text) != std::wstring::npos)
                return true;
    return false;
}

void EnglishTexts()
{
    CLocalizator::GetSingleton()->LoadLanguage("en");
}

} // namespace

// A file larger than any save is refused before a byte of it is read (the file is sparse: it costs no disk), and
// the player reads why; the game that ran goes on untouched.
TEST_F(SaveGameTest, AFileLargerThanAnySaveIsRefusedUnread)
{
    EnglishTexts();
    Run(L"start-new-game");
    mLogic->SetScore(12);
    const std::string path = mDir + "/huge.save";
    TestSupport::WriteFile(path, "#20261215010101\nset-score 77\n");
    boost::filesystem::resize_file(path, GUI::CSaveScreen::MAX_SAVE_BYTES + 1);
    CConsole::GetSingleton()->CleanScreen();
    CMessageSystem::GetSingleton()->Clear();
    EXPECT_FALSE(mLogic->LoadGame(path));
    EXPECT_EQ(mLogic->GetScore(), 12u);
    EXPECT_EQ(mLogic->GetState(), L"playing");
    const std::wstring printed = TestSupport::Joined(CConsole::GetSingleton()->GetOutputLines());
    EXPECT_NE(printed.find(L"too large to be a saved game"), std::wstring::npos) << printed;
    EXPECT_TRUE(MessageShown(L"too large to be a saved game"));

    // "exec" refuses the same file whoever asks.
    Run(L"exec \"" + StringUtils::WidenBytes(path) + L"\"");
    const std::wstring exec = TestSupport::Joined(CConsole::GetSingleton()->GetOutputLines());
    EXPECT_NE(exec.find(L"larger than any script"), std::wstring::npos) << exec;
    EXPECT_EQ(mLogic->GetScore(), 12u);

    // Cut back to a size a save may have, the same file is read.
    boost::filesystem::resize_file(path, 29);
    mLogic->LoadGame(path);
    EXPECT_EQ(mLogic->GetScore(), 77u);
}

// A save of many refused lines reports the first few and counts the rest, so that it does not spend its time (and
// the console's memory) printing.
TEST_F(SaveGameTest, ManyRefusedLinesAreCountedNotEachPrinted)
{
    Run(L"start-new-game");
    std::string text = "#20261215010101\nexec pre-new-game\nnew-player 0\n";
    for (int i = 0; i < 50; ++i)
        text += "echo refused\n";
    text += "preload-map data/maps/meadow-a.xml entry false\nexec post-new-game\n";
    const std::string path = mDir + "/noisy.save";
    TestSupport::WriteFile(path, text);
    CConsole::GetSingleton()->CleanScreen();
    ASSERT_TRUE(mLogic->LoadGame(path));
    size_t reported = 0;
    for (const std::wstring& line : CConsole::GetSingleton()->GetOutputLines())
        reported += line.find(L"\"echo\" may not run in a saved game") != std::wstring::npos ? 1 : 0;
    EXPECT_EQ(reported, 20u);
    const std::wstring printed = TestSupport::Joined(CConsole::GetSingleton()->GetOutputLines());
    EXPECT_NE(printed.find(L"30 more lines of"), std::wstring::npos) << printed;
    ASSERT_NE(Map::CMapManager::GetSingleton()->GetCurrentMap(), nullptr);
}

// A small save of ten thousand lines that each load a map (two maps in turn) held the loading screen for a
// minute and a half: it loads the one map of its first such line, and the rest is refused and counted; a template
// that does not load is tried once, however many lines name it.
TEST_F(SaveGameTest, ASaveOfTenThousandMapLinesLoadsItsOneMap)
{
    Run(L"start-new-game");
    std::string text = "#20261215010101\nexec pre-new-game\nnew-player 0\n";
    for (int i = 0; i < 10000; ++i)
        text += std::string("preload-map data/maps/") + (i % 2 ? "meadow-b" : "meadow-a") + ".xml entry false\n";
    for (int i = 0; i < 1000; ++i)
        text += "spawn-physical-rot data/physicals/monsters/no-such-monster.xml 5 5 0\n";
    text += "exec post-new-game\n";
    const std::string path = mDir + "/game0.save";
    TestSupport::WriteFile(path, text);
    CConsole::GetSingleton()->CleanScreen();
    ASSERT_TRUE(mLogic->LoadGame(path));
    ASSERT_NE(Map::CMapManager::GetSingleton()->GetCurrentMap(), nullptr);
    EXPECT_EQ(Map::CMapManager::GetSingleton()->GetCurrentMap()->GetFilename(), "data/maps/meadow-a.xml");
    const std::wstring printed = TestSupport::Joined(CConsole::GetSingleton()->GetOutputLines());
    const std::wstring name = StringUtils::WidenBytes(path);
    EXPECT_NE(printed.find(L"ERROR: line 5 of " + name + L" is refused: it loads a second map"), std::wstring::npos)
        << printed.substr(0, 2000);
    EXPECT_NE(printed.find(L"ERROR: line 6 of " + name + L" is refused: it loads the map data/maps/meadow-a.xml again"),
              std::wstring::npos);
    EXPECT_NE(printed.find(L"10978 more lines of " + name + L" were refused"), std::wstring::npos) << printed;
    const std::wstring missing = L"Couldn't find template data/physicals/monsters/no-such-monster.xml";
    EXPECT_NE(printed.find(missing), std::wstring::npos);
    EXPECT_EQ(printed.find(missing), printed.rfind(missing)) << "tried once, not once a line";
    EXPECT_NE(mPlayers->GetPlayerByNumber(0), nullptr);
    EXPECT_EQ(mLogic->GetState(), L"playing");
}

// A save whose map is gone (a deleted map, a generated map whose tiles were removed), or whose map line a save may
// not hold, is refused before anything of the running game goes: the player plays on where he was and reads why.
TEST_F(SaveGameTest, ASaveWhoseMapCannotLoadLeavesTheGameBeingPlayed)
{
    EnglishTexts();
    Run(L"start-new-game");
    struct SCase
    {
        const char* map;
        const wchar_t* shown;
    };
    const SCase cases[] = {
        {"data/maps/no-such-map.xml", L"data/maps/no-such-map.xml could not be loaded"},
        {"./no-such-generated-map.xml", L"./no-such-generated-map.xml could not be loaded"},
        {"/tmp/elsewhere.xml", L"names no map that can be loaded"},
    };
    for (const SCase& c : cases) {
        const Map::CMap* before = Map::CMapManager::GetSingleton()->GetCurrentMap();
        ASSERT_NE(before, nullptr);
        const size_t players = mPlayers->GetPlayerCount();
        const std::string path = mDir + "/lost.save";
        TestSupport::WriteFile(path, std::string("#20261215010101\nexec pre-new-game\nnew-player 0\npreload-map ") +
                                         c.map + " entry false\nspawn-physical-rot data/physicals/monsters/wolf.xml " +
                                         "stray 3 3 0\nexec post-new-game\n");
        CMessageSystem::GetSingleton()->Clear();
        EXPECT_FALSE(mLogic->LoadGame(path)) << c.map;
        EXPECT_EQ(mLogic->GetState(), L"playing") << c.map;
        EXPECT_EQ(Map::CMapManager::GetSingleton()->GetCurrentMap(), before) << c.map;
        EXPECT_EQ(mPhysicals->GetPhysicalById(L"stray"), nullptr) << c.map;
        EXPECT_EQ(mPlayers->GetPlayerCount(), players) << c.map;
        EXPECT_TRUE(MessageShown(c.shown)) << c.map;
    }
}

// A new game whose own map cannot load (a mod's start naming a map it lacks) does not start on a black screen: the
// player is back on the main menu and reads which map failed.
TEST_F(SaveGameTest, ANewGameWhoseMapCannotLoadReturnsToTheMainMenu)
{
    EnglishTexts();
    const std::string script = mDir + "/lost-start.console";
    TestSupport::WriteFile(script, "exec pre-new-game\nnew-player 0\nload-map data/maps/no-such-start.xml entry now\n"
                                   "exec post-new-game\n");
    CMessageSystem::GetSingleton()->Clear();
    // As the console's "start-new-game" does with a script of the game's own.
    mLogic->StartNewGame(StringUtils::WidenBytes(script));
    EXPECT_EQ(mLogic->GetState(), L"main-menu");
    EXPECT_EQ(Map::CMapManager::GetSingleton()->GetCurrentMap(), nullptr);
    EXPECT_EQ(mPlayers->GetPlayerCount(), 0u);
    EXPECT_TRUE(MessageShown(L"data/maps/no-such-start.xml could not be loaded"));
    const GUI::CWindow* menu = mLogic->GetMenuScreens()->GetScreenWindow(L"main-menu");
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->GetVisible());
    // The game's own start still plays.
    Run(L"start-new-game");
    EXPECT_EQ(mLogic->GetState(), L"playing");
    EXPECT_NE(Map::CMapManager::GetSingleton()->GetCurrentMap(), nullptr);
}

// A door (or a console line) whose map fails keeps the players on the map they stand on, and says which map failed.
TEST_F(SaveGameTest, AMapThatFailsKeepsThePlayersWhereTheyAre)
{
    EnglishTexts();
    Run(L"start-new-game");
    const Map::CMap* before = Map::CMapManager::GetSingleton()->GetCurrentMap();
    ASSERT_NE(before, nullptr);
    CMessageSystem::GetSingleton()->Clear();
    EXPECT_FALSE(Map::CMapManager::GetSingleton()->SetMap("data/maps/gone.xml", true, "entry"));
    EXPECT_EQ(Map::CMapManager::GetSingleton()->GetCurrentMap(), before);
    EXPECT_EQ(mLogic->GetState(), L"playing");
    EXPECT_NE(mPlayers->GetPlayerByNumber(0), nullptr);
    EXPECT_TRUE(MessageShown(L"data/maps/gone.xml could not be loaded"));
}

// A loaded game is the game saved: a slot its save left empty does not keep what the bar held before the load.
TEST_F(SaveGameTest, ASlotTheSaveLeftEmptyIsEmptyAfterTheLoad)
{
    Run(L"start-new-game");
    GUI::CAbiSlotsBar* bar = mLogic->GetGameScreens()->GetAbiBar(0);
    ASSERT_NE(bar, nullptr);
    CAbility* arrow = bar->GetSelectedAbility(0);
    ASSERT_NE(arrow, nullptr) << "a new game puts the fire arrow on the first slot";
    ASSERT_EQ(bar->GetSelectedAbility(2), nullptr);
    const std::string path = mDir + "/game0.save";
    ASSERT_TRUE(mLogic->TrySaveGame(path, false, true));

    mLogic->GetGameScreens()->SetSlotAbility(0, 2, arrow);
    ASSERT_EQ(bar->GetSelectedAbility(2), arrow);
    ASSERT_TRUE(mLogic->LoadGame(path));
    bar = mLogic->GetGameScreens()->GetAbiBar(0);
    ASSERT_NE(bar, nullptr);
    EXPECT_NE(bar->GetSelectedAbility(0), nullptr);
    EXPECT_EQ(bar->GetSelectedAbility(2), nullptr);
}
