// The game flow in the real game in this process under Xvfb, through the main loop, with keys fed through the
// game's own event source: a new game puts the players on our first map at its "entry"; holding the bound
// forward key walks a player; Escape pauses and resumes; a killed player is followed by the death countdown and
// the offer to restart, which leads back to the main menu. Once with one player, once with two. Every wait is on
// the game's state with a generous limit.

#include "CGameOptions.h"
#include "Commands/CCommands.h"
#include "Commands/LogicCommands.h"
#include "GUI/CMenuScreens.h"
#include "Input/CBindManager.h"
#include "Logic/CLogic.h"
#include "Logic/CPlayer.h"
#include "Logic/CPlayerManager.h"
#include "Map/CMap.h"
#include "Map/CMapManager.h"
#include "Platform/KeyCodes.h"
#include "RealLoopTest.h"
#include "TestSupport.h"

#include <boost/filesystem.hpp>
#include <cmath>
#include <deque>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Where "entry" lies on the first map.
const Vector2<float> ENTRY(5.5f, 12.5f);

class GameFlowEndToEnd : public TestSupport::RealLoopTest
{
protected:
    void SetUp() override
    {
        mShotPrefix = "gameflow-";
        RealLoopTest::SetUp();
        mPlayers = CPlayerManager::GetSingleton();
    }

    // The key of the player's current key map that walks forward.
    static int ForwardKey(unsigned player)
    {
        const System::Input::CBindManager* keys = System::Input::CBindManager::GetActualBindManager(player);
        if (!keys)
            return -1;
        for (const char* action : {"MoveUp", "MoveUpAbs"})
            if (auto bound = keys->mBinds.find(action); bound != keys->mBinds.end())
                return bound->second;
        return -1;
    }

    // Holds the player's forward key for a second of play; answers how far the player went.
    float Walk(unsigned player)
    {
        CPlayer* walker = mPlayers->GetPlayerByNumber(static_cast<int>(player));
        const int key = ForwardKey(player);
        EXPECT_GE(key, 0) << "player " << player << " has no forward key";
        if (!walker || key < 0)
            return 0.f;
        const Vector2<float> start = walker->GetPosition();
        Send(Platform::Event::KeyPressed, key);
        Steps(40);
        Send(Platform::Event::KeyReleased, key);
        Steps(5);
        const Vector2<float> d = walker->GetPosition() - start;
        return std::sqrt(d.x * d.x + d.y * d.y);
    }

    void PlayAGame(const std::wstring& mode, unsigned players)
    {
        // The game opens on the main menu.
        ASSERT_NO_FATAL_FAILURE(StartNewGame(mode));
        ASSERT_NE(Map::CMapManager::GetSingleton()->GetCurrentMap(), nullptr);
        EXPECT_EQ(Map::CMapManager::GetSingleton()->GetCurrentMap()->GetFilename(), "data/maps/meadow-a.xml");
        ASSERT_EQ(mPlayers->GetPlayerCount(), players);
        ASSERT_NE(mPlayers->GetPlayerByNumber(0), nullptr);
        EXPECT_EQ(mPlayers->GetPlayerByNumber(0)->GetPosition(), ENTRY);
        Steps(5);

        // Each player walks on its own forward key.
        for (unsigned player = 0; player < players; ++player)
            EXPECT_GT(Walk(player), 0.5f) << "player " << player;

        // Escape pauses: the world stands still; Escape again resumes.
        Key(KeyCodes::ESCAPE);
        ASSERT_TRUE(WaitFor([&] { return mLogic->GetState() == L"pause-menu"; }));
        EXPECT_TRUE(mGame->IsPaused());
        const int key = ForwardKey(0);
        const Vector2<float> paused = mPlayers->GetPlayerByNumber(0)->GetPosition();
        Send(Platform::Event::KeyPressed, key);
        Steps(20);
        Send(Platform::Event::KeyReleased, key);
        Steps(2);
        EXPECT_EQ(mPlayers->GetPlayerByNumber(0)->GetPosition(), paused);
        Key(KeyCodes::ESCAPE);
        ASSERT_TRUE(WaitFor([&] { return mLogic->GetState() == L"playing"; }));
        EXPECT_FALSE(mGame->IsPaused());
        EXPECT_GT(Walk(0), 0.5f);

        // A killed player: the automatic save, god mode for the others, then the countdown and the restart.
        const std::string save = CGameOptions::GetSingleton()->GetUserDir() + "/game.save";
        boost::filesystem::remove(save);
        CCommands::GetSingleton()->ParseCommand(L"kill-actor player0");
        EXPECT_TRUE(boost::filesystem::exists(save));
        if (players == 2) {
            ASSERT_NE(mPlayers->GetPlayerByNumber(1), nullptr);
            EXPECT_TRUE(mPlayers->GetPlayerByNumber(1)->IsGodMode());
        }
        ASSERT_TRUE(WaitFor([&] { return mLogic->GetState() == L"death"; }));
        EXPECT_EQ(mPlayers->GetPlayerByNumber(0), nullptr);
        ASSERT_TRUE(WaitFor([&] { return mLogic->GetState() == L"death-ready-to-restart"; }));
        EXPECT_TRUE(mLogic->GetGameScreens()->IsShown(L"game-over"));
        EXPECT_TRUE(mGame->IsInputSuspended());
        mLogic->CheckRestart();
        ASSERT_TRUE(WaitFor([&] { return mLogic->GetState() == L"main-menu"; }));
        EXPECT_EQ(mPlayers->GetPlayerCount(), 0u);
        EXPECT_EQ(Map::CMapManager::GetSingleton()->GetCurrentMap(), nullptr);
        EXPECT_FALSE(mLogic->GetMenuScreens()->GetScreenStack().empty());
    }

    CPlayerManager* mPlayers = nullptr;
    std::deque<Platform::Event> mEvents;
};

TEST_F(GameFlowEndToEnd, OnePlayerWalksPausesDiesAndIsOfferedTheRestart)
{
    PlayAGame(L"new-game", 1);
}

TEST_F(GameFlowEndToEnd, TwoPlayersWalkPauseAndOneDies)
{
    PlayAGame(L"new-game-hs", 2);
}

} // namespace
