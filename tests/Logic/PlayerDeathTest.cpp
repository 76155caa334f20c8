// A player's death: the automatic save of that moment with the death's picture (only while a game runs on a loaded
// map), god mode for everybody, and the game state "death" once the dead player is gone; the save brings the game
// of the death back at the entry; a player in god mode does not die.

#include "Commands/CCommands.h"
#include "Commands/LogicCommands.h"
#include "Console/CConsole.h"
#include "Logic/CLogic.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/CPlayer.h"
#include "Logic/CPlayerManager.h"
#include "Logic/Quests/CEquipment.h"
#include "Logic/Quests/CQuest.h"
#include "Logic/Quests/CQuestManager.h"
#include "GUI/Notepad/CNotepad.h"
#include "Platform/CScreenImage.h"
#include "TestSupport.h"

#include <boost/filesystem.hpp>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Stands in for the options as the keeper of the user directory.
struct SUserDir
{
    const std::string& Get() const { return mPath; }
    std::string mPath;
};

class PlayerDeathTest : public ::testing::Test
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
        mUserDir.mPath = TestSupport::MakeTempDir();
        mLogic->GetMenuScreens()->GetServices().mGetUserDir = MakeDelegate(&mUserDir, &SUserDir::Get);
        mSave = mUserDir.mPath + "/game.save";
    }

    // Runs the world's steps until the condition holds (a death animation takes its time).
    bool StepUntil(const std::function<bool()>& condition)
    {
        for (int i = 0; i < 2000 && !condition(); ++i) {
            mLogic->FrameStarted(0.025f);
            CPhysicalManager::GetSingleton()->FrameStarted(0.025f);
        }
        return condition();
    }

    CLogic* mLogic = nullptr;
    CPlayerManager* mPlayers = nullptr;
    SUserDir mUserDir;
    std::string mSave;
};

TEST_F(PlayerDeathTest, DeathSavesGivesEverybodyGodModeAndEndsTheGame)
{
    TestSupport::RunLine(L"start-new-game new-game-hs");
    TestSupport::SkipOpening();
    CPlayer* first = mPlayers->GetPlayerByNumber(0);
    CPlayer* second = mPlayers->GetPlayerByNumber(1);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);

    EXPECT_EQ(TestSupport::RunLine(L"kill-actor player0"), L"");
    EXPECT_TRUE(first->IsDead());
    EXPECT_TRUE(boost::filesystem::exists(mSave));
    EXPECT_TRUE(second->IsGodMode());
    EXPECT_TRUE(first->IsGodMode());
    // The survivor cannot die while the game ends.
    second->Kill();
    EXPECT_FALSE(second->IsDead());
    EXPECT_EQ(mLogic->GetState(), L"playing");

    ASSERT_TRUE(StepUntil([&] { return mLogic->GetState() != L"playing"; }));
    EXPECT_EQ(mLogic->GetState(), L"death");
    EXPECT_EQ(mPlayers->GetPlayerByNumber(0), nullptr);
    ASSERT_TRUE(StepUntil([&] { return mLogic->GetState() == L"death-ready-to-restart"; }));
}

TEST_F(PlayerDeathTest, NothingToSaveWritesNothingAndSaysSo)
{
    TestSupport::WriteFile(mSave, "the old save\n");
    // No game yet: the main menu.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(mLogic->TrySaveGame(mSave, true, true));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("nothing to save"), std::string::npos);
    EXPECT_EQ(TestSupport::ReadFile(mSave), "the old save\n");

    // A player without a map saves nothing either.
    TestSupport::RunLine(L"new-player 0");
    mLogic->SetState(L"playing");
    EXPECT_FALSE(mLogic->TrySaveGame(mSave, true, true));
    // A new game leaves the save as it was until its first save.
    TestSupport::RunLine(L"start-new-game");
    TestSupport::SkipOpening();
    EXPECT_EQ(TestSupport::ReadFile(mSave), "the old save\n");
    ASSERT_TRUE(mLogic->TrySaveGame(mSave, true, true));
    const std::string saved = TestSupport::ReadFile(mSave);
    EXPECT_NE(saved, "the old save\n");
    // A kill once the game is over, in the death sequence, writes the last save again.
    mLogic->SetState(L"death");
    TestSupport::RunLine(L"spawn-physical data/physicals/monsters/goblin.xml late-comer 6 12");
    TestSupport::RunLine(L"kill-actor player0");
    EXPECT_EQ(TestSupport::ReadFile(mSave), saved);

    // Without a known user directory the automatic save has no place at all.
    mLogic->GetMenuScreens()->GetServices().mGetUserDir.Clear();
    EXPECT_EQ(mLogic->GetAutoSavePath(), "");
    mLogic->SetState(L"playing");
    EXPECT_FALSE(mLogic->TrySaveGame(mLogic->GetAutoSavePath(), true, false));

    // A running game on its map saves.
    EXPECT_TRUE(mLogic->TrySaveGame(mSave, true, false));
    EXPECT_NE(TestSupport::ReadFile(mSave), saved);
}

// The death saves the game as it stands at the death, with the picture taken then: the lesson learnt, its note,
// the quest's stage, a quest item and a flag come back with the load, the hero at the entry with full health.
TEST_F(PlayerDeathTest, ADeathSavesThatMomentWhichALoadBringsBackAtTheEntry)
{
    const std::string picture = mUserDir.mPath + "/game.jpg";
    // Pictures as the game would have captured them; each colour stands for one moment of play.
    const auto pictureFile = [&](unsigned rgb) {
        const std::string path = mUserDir.mPath + "/colour.jpg";
        EXPECT_TRUE(Platform::CScreenImage::Filled(64, 48, rgb).SaveToFile(path));
        return TestSupport::ReadFile(path);
    };
    TestSupport::WriteFile(mSave, "an older game\n");
    TestSupport::WriteFile(picture, "an older game's picture");
    // The tutorial's lines show messages: their command is one the game's set-up script registers.
    TestSupport::RunLine(L"add-effect-commands");
    TestSupport::RunLine(L"start-new-game new-game-tutorial");
    CPlayer* player = mPlayers->GetPlayerByNumber(0);
    ASSERT_NE(player, nullptr);
    const Vector2<float> entry = player->GetPosition();
    EXPECT_EQ(TestSupport::ReadFile(mSave), "an older game\n");
    EXPECT_EQ(TestSupport::ReadFile(picture), "an older game's picture");

    // The first lesson: the crate broken moves the tutorial's quest on; the lines a quest runs (a flag, a note, an
    // item given) as the console runs them.
    Quests::CQuestManager* quests = Quests::CQuestManager::GetSingleton();
    Quests::CQuest* tutorial = quests->FindQuest("data/plot/tutorial.xml");
    ASSERT_NE(tutorial, nullptr);
    const int start = tutorial->GetCurrentNode();
    TestSupport::RunLine(L"destroy-physical tutorial-dummy-cast");
    ASSERT_TRUE(StepUntil([&] { return tutorial->GetCurrentNode() != start; }));
    const int stage = tutorial->GetCurrentNode();
    TestSupport::RunLine(L"define-quest-flag tutorial-cast");
    TestSupport::RunLine(L"add-note \"Training\" \"I broke a crate with a fire arrow.\"");
    TestSupport::RunLine(L"add-quest-item satchel \"A satchel\"");
    GUI::CNotepad* notepad = GUI::CNotepad::GetSingleton();
    const auto training = [&] {
        for (const GUI::CNotepad::SPage& page : notepad->GetPages())
            if (page.mCaption == L"Training")
                return page.mNotes;
        return std::vector<std::wstring>();
    };
    ASSERT_EQ(training(), std::vector<std::wstring>{L"I broke a crate with a fire arrow."});

    // The hero dies down the lane, away from the entry.
    TestSupport::RunLine(L"set-physical-position player0 13.5 26.5");
    mLogic->SetGameThumbnail(Platform::CScreenImage::Filled(64, 48, 0x2020c0));
    TestSupport::RunLine(L"kill-actor player0");
    const std::string saved = TestSupport::ReadFile(mSave);
    EXPECT_NE(saved.find("define-quest-flag tutorial-cast\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("set-quest-progress \"data/plot/tutorial.xml\" " + std::to_string(stage)), std::string::npos)
        << saved;
    EXPECT_NE(saved.find("add-quest-item \"satchel\""), std::string::npos) << saved;
    EXPECT_NE(saved.find("add-note \"Training\" "), std::string::npos) << saved;
    // Where the hero fell is not saved: the load puts the players at the entry.
    EXPECT_EQ(saved.find("set-physical-position"), std::string::npos) << saved;
    EXPECT_EQ(TestSupport::ReadFile(picture), pictureFile(0x2020c0));
    ASSERT_TRUE(StepUntil([&] { return mLogic->GetState() == L"death-ready-to-restart"; }));

    // The game-over window's load.
    ASSERT_TRUE(mLogic->LoadGame(mSave));
    EXPECT_EQ(mLogic->GetState(), L"playing");
    CPlayer* loaded = mPlayers->GetPlayerByNumber(0);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetPosition(), entry);
    EXPECT_FALSE(loaded->IsDead());
    EXPECT_GT(loaded->GetStats()->mHP, 0.f);
    tutorial = quests->FindQuest("data/plot/tutorial.xml");
    ASSERT_NE(tutorial, nullptr);
    EXPECT_EQ(tutorial->GetCurrentNode(), stage);
    EXPECT_TRUE(quests->FlagDefined(L"tutorial-cast"));
    const std::vector<CEquipment::SQuestItem>& items = CEquipment::GetSingleton()->GetItems();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].id, L"satchel");
    EXPECT_EQ(training(), std::vector<std::wstring>{L"I broke a crate with a fire arrow."});
    // The crate of the lesson stays broken.
    EXPECT_EQ(CPhysicalManager::GetSingleton()->GetPhysicalById(L"tutorial-dummy-cast"), nullptr);
}

TEST_F(PlayerDeathTest, GodModeKeepsAKilledPlayerAlive)
{
    TestSupport::WriteFile(mSave, "the old save\n");
    TestSupport::RunLine(L"start-new-game");
    TestSupport::SkipOpening();
    CPlayer* player = mPlayers->GetPlayerByNumber(0);
    ASSERT_NE(player, nullptr);
    mPlayers->SetGodMode(true);
    player->Kill();
    EXPECT_FALSE(player->IsDead());
    EXPECT_FALSE(player->IsKilled());
    // No death, no save.
    EXPECT_EQ(TestSupport::ReadFile(mSave), "the old save\n");
}

} // namespace
