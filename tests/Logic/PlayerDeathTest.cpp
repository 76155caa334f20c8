// A player's death: the automatic save (only while a game runs on a loaded map), god mode for everybody, and the
// game state "death" once the dead player is gone; a player in god mode does not die.

#include "Commands/CCommands.h"
#include "Commands/LogicCommands.h"
#include "Console/CConsole.h"
#include "Logic/CLogic.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/CPlayer.h"
#include "Logic/CPlayerManager.h"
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

    // A player without a map, or a player killed outside play, saves nothing either.
    TestSupport::RunLine(L"new-player 0");
    mLogic->SetState(L"playing");
    EXPECT_FALSE(mLogic->TrySaveGame(mSave, true, true));
    // A new game saves its start; a kill once the game is over writes that save again, not the moment of death.
    TestSupport::RunLine(L"start-new-game");
    TestSupport::SkipOpening();
    const std::string started = TestSupport::ReadFile(mSave);
    mLogic->SetState(L"death");
    TestSupport::RunLine(L"kill-actor player0");
    EXPECT_EQ(TestSupport::ReadFile(mSave), started);

    // Without a known user directory the automatic save has no place at all.
    mLogic->GetMenuScreens()->GetServices().mGetUserDir.Clear();
    EXPECT_EQ(mLogic->GetAutoSavePath(), "");
    mLogic->SetState(L"playing");
    EXPECT_FALSE(mLogic->TrySaveGame(mLogic->GetAutoSavePath(), true, false));

    // A running game on its map saves.
    EXPECT_TRUE(mLogic->TrySaveGame(mSave, true, false));
    EXPECT_NE(TestSupport::ReadFile(mSave), "the old save\n");
}

TEST_F(PlayerDeathTest, EverySaveHasThePictureOfTheMomentItRestores)
{
    const std::string picture = mUserDir.mPath + "/game.jpg";
    // Pictures as the game would have captured them; each colour stands for one moment of play.
    const auto pictureFile = [&](unsigned rgb, const std::string& name) {
        const std::string path = mUserDir.mPath + "/" + name;
        EXPECT_TRUE(Platform::CScreenImage::Filled(64, 48, rgb).SaveToFile(path));
        return TestSupport::ReadFile(path);
    };
    const std::string red = pictureFile(0xc02020, "red.jpg");
    const std::string green = pictureFile(0x20c020, "game1.jpg");

    // A new game's first save has no picture yet: an older game's picture does not stay beside it.
    TestSupport::WriteFile(picture, "an older game's picture");
    TestSupport::RunLine(L"start-new-game");
    TestSupport::SkipOpening();
    EXPECT_FALSE(boost::filesystem::exists(picture));

    mLogic->SetGameThumbnail(Platform::CScreenImage::Filled(64, 48, 0xc02020));
    ASSERT_TRUE(mLogic->TrySaveGame(mSave, true, true));
    EXPECT_EQ(TestSupport::ReadFile(picture), red);
    // The scene moves on; the death repeats the last save, and its picture with it.
    mLogic->SetGameThumbnail(Platform::CScreenImage::Filled(64, 48, 0x2020c0));
    const std::string saved = TestSupport::ReadFile(mSave);
    TestSupport::RunLine(L"kill-actor player0");
    EXPECT_EQ(TestSupport::ReadFile(mSave), saved);
    EXPECT_EQ(TestSupport::ReadFile(picture), red);

    // A loaded game is the moment its own picture shows, until the game is saved anew.
    TestSupport::WriteFile(mUserDir.mPath + "/game1.save", saved);
    ASSERT_TRUE(mLogic->LoadGame(mUserDir.mPath + "/game1.save"));
    TestSupport::RunLine(L"kill-actor player0");
    EXPECT_EQ(TestSupport::ReadFile(picture), green);
}

TEST_F(PlayerDeathTest, GodModeKeepsAKilledPlayerAlive)
{
    TestSupport::RunLine(L"start-new-game");
    TestSupport::SkipOpening();
    const std::string started = TestSupport::ReadFile(mSave);
    CPlayer* player = mPlayers->GetPlayerByNumber(0);
    ASSERT_NE(player, nullptr);
    mPlayers->SetGodMode(true);
    player->Kill();
    EXPECT_FALSE(player->IsDead());
    EXPECT_FALSE(player->IsKilled());
    // No death, no save: the file still holds the start of the game.
    EXPECT_EQ(TestSupport::ReadFile(mSave), started);
}

} // namespace
