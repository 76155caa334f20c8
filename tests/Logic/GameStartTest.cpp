// A new game through the game's own mode scripts of "data/console": the players are made, our first map is
// loaded and they stand at its "entry" region; a second new game starts from a clean world.

#include "Commands/CCommands.h"
#include "Commands/LogicCommands.h"
#include "Console/CConsole.h"
#include "GUI/CGameScreens.h"
#include "Logic/CLogic.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/CPlayer.h"
#include "Logic/CPlayerManager.h"
#include "Map/CMap.h"
#include "Map/CMapManager.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

// Where "entry" lies on the first map.
const Vector2<float> ENTRY(5.5f, 12.5f);

class GameStartTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TestSupport::HeadlessGame();
        CConsole::GetSingleton();
        RegisterLogicCommands();
        mLogic = CLogic::GetSingleton();
        mMaps = Map::CMapManager::GetSingleton();
        mPlayers = CPlayerManager::GetSingleton();
        mPhysicals = CPhysicalManager::GetSingleton();
    }

    std::wstring Run(const std::wstring& line) { return TestSupport::RunLine(line); }

    size_t CountPlayers() const
    {
        size_t players = 0;
        for (CPhysical* physical : mPhysicals->GetPhysicals())
            players += dynamic_cast<CPlayer*>(physical) != nullptr;
        return players;
    }

    CLogic* mLogic = nullptr;
    Map::CMapManager* mMaps = nullptr;
    CPlayerManager* mPlayers = nullptr;
    CPhysicalManager* mPhysicals = nullptr;
};

TEST_F(GameStartTest, NewGamePutsPlayerZeroOnTheFirstMapAtItsEntry)
{
    Run(L"start-new-game");
    EXPECT_EQ(mLogic->GetState(), L"playing");
    ASSERT_NE(mMaps->GetCurrentMap(), nullptr);
    EXPECT_EQ(mMaps->GetCurrentMap()->GetFilename(), "data/maps/meadow-a.xml");
    CPlayer* player = mPlayers->GetPlayerByNumber(0);
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->GetUniqueId(), L"player0");
    EXPECT_EQ(player->GetPosition(), ENTRY);
    EXPECT_EQ(mPlayers->GetPlayerCount(), 1u);
    const size_t objects = mPhysicals->GetPhysicals().size();

    // Again: nothing of the first game stays, and the new player answers to the same id.
    Run(L"start-new-game new-game");
    CPlayer* again = mPlayers->GetPlayerByNumber(0);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(mPhysicals->GetPhysicalById(L"player0"), again);
    EXPECT_EQ(again->GetPosition(), ENTRY);
    EXPECT_EQ(CountPlayers(), 1u);
    EXPECT_EQ(mPhysicals->GetPhysicals().size(), objects);
}

TEST_F(GameStartTest, HotSeatGameBringsBothHeroes)
{
    Run(L"start-new-game new-game-hs");
    CPlayer* first = mPlayers->GetPlayerByNumber(0);
    CPlayer* second = mPlayers->GetPlayerByNumber(1);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetUniqueId(), L"player1");
    // Side by side, not one on the other.
    EXPECT_EQ(first->GetPosition(), ENTRY);
    EXPECT_EQ(second->GetPosition(), ENTRY + Vector2<float>(0.5f, 0.f));
    EXPECT_NE(first->GetGenre(), second->GetGenre());
}

// The mode's name becomes the second word of an "exec" line: a blank or a double quote, which would split that line,
// is refused; any other name, a path to a script among them, is handed to "exec" as it stands.
TEST_F(GameStartTest, AModeNameThatWouldSplitTheExecLineIsRefusedAndAPathRuns)
{
    for (const wchar_t* line :
         {L"start-new-game \"new-game quit\"", L"start-new-game \"new-game\tquit\"", L"start-new-game new\"game"}) {
        SCOPED_TRACE(line);
        EXPECT_EQ(Run(line), L"usage: start-new-game [mode script name]");
        EXPECT_EQ(mPlayers->GetPlayerCount(), 0u);
        EXPECT_NE(mLogic->GetState(), L"playing");
    }
    Run(L"start-new-game data/console/../console/new-game.console");
    EXPECT_EQ(mLogic->GetState(), L"playing");
    EXPECT_EQ(mPlayers->GetPlayerCount(), 1u);
    ASSERT_NE(mMaps->GetCurrentMap(), nullptr);
    EXPECT_EQ(mMaps->GetCurrentMap()->GetFilename(), "data/maps/meadow-a.xml");
}

// The HUD and its compass belong to play: a map loaded from the main menu's console, before any game or after
// one, leaves the menu as it was; in play a switch keeps the HUD up.
TEST_F(GameStartTest, AMapLoadedFromTheMainMenusConsoleLeavesTheHudHidden)
{
    // The world tells the game of a switch, as in the game.
    TestSupport::HostWorld();
    GUI::CGameScreens* screens = mLogic->GetGameScreens();
    ASSERT_EQ(mLogic->GetState(), L"main-menu");
    Run(L"load-map meadow-a.xml entry now");
    ASSERT_NE(mMaps->GetCurrentMap(), nullptr);
    EXPECT_EQ(mLogic->GetState(), L"main-menu");
    EXPECT_FALSE(screens->IsShown(L"hud"));

    Run(L"start-new-game");
    ASSERT_EQ(mLogic->GetState(), L"playing");
    EXPECT_TRUE(screens->IsShown(L"hud"));
    Run(L"load-map meadow-b.xml entry now");
    ASSERT_EQ(mMaps->GetCurrentMap()->GetFilename(), "data/maps/meadow-b.xml");
    EXPECT_TRUE(screens->IsShown(L"hud"));

    mLogic->ExitToMainMenu();
    ASSERT_FALSE(screens->IsShown(L"hud"));
    Run(L"load-map meadow-a.xml entry now");
    ASSERT_EQ(mMaps->GetCurrentMap()->GetFilename(), "data/maps/meadow-a.xml");
    EXPECT_EQ(mLogic->GetState(), L"main-menu");
    EXPECT_FALSE(screens->IsShown(L"hud"));
}

} // namespace
