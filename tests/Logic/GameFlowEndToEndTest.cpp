// The game flow in the real game in this process under Xvfb, through the main loop, with keys fed through the
// game's own event source: a new game puts the players on our first map at its "entry"; holding the bound
// forward key walks a player; Escape pauses and resumes; a killed player is followed by the death countdown and
// the offer to restart, which leads back to the main menu. Once with one player, once with two. "freeze" typed at
// the console holds the player until the next key of play or "unfreeze"; a new game leaves the automatic save as it
// was, and a death saves its own moment with a picture of it. Every wait is on the game's state with a generous
// limit.

#include "CGameOptions.h"
#include "Commands/CCommands.h"
#include "Commands/LogicCommands.h"
#include "GUI/CMenuScreens.h"
#include "GUI/Cutscene/CCutscenePlayer.h"
#include "Input/CBindManager.h"
#include "Logic/CLogic.h"
#include "Logic/CPlayer.h"
#include "Logic/CPlayerManager.h"
#include "Map/CMap.h"
#include "Map/CMapManager.h"
#include "Platform/KeyCodes.h"
#include "RealLoopTest.h"
#include "TestSupport.h"

#include <SFML/Graphics/Image.hpp>
#include <boost/filesystem.hpp>
#include <cmath>
#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <set>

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

    // Opens the console with its key, types the line letter by letter, runs it and closes the console.
    void TypeAtConsole(const std::string& line)
    {
        Key(KeyCodes::F11);
        ASSERT_TRUE(WaitFor([&] { return mGame->IsConsoleOpen(); }));
        for (const char letter : line)
            Key(letter, 2);
        Key(KeyCodes::RETURN, 2);
        Key(KeyCodes::F11);
        ASSERT_TRUE(WaitFor([&] { return !mGame->IsConsoleOpen(); }));
        Steps(5);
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

TEST_F(GameFlowEndToEnd, FreezeTypedAtTheConsoleHoldsThePlayerUntilAKeyOfPlay)
{
    ASSERT_NO_FATAL_FAILURE(StartNewGame());
    Steps(5);
    ASSERT_GT(Walk(0), 0.5f);
    // Typed at the console, it outlasts the keys typed there and the console's own key.
    ASSERT_NO_FATAL_FAILURE(TypeAtConsole("freeze"));
    EXPECT_TRUE(mGame->IsInputSuspended());
    Steps(40);
    EXPECT_TRUE(mGame->IsInputSuspended());
    // The first key of play lifts it: here the help window's key, which opens the window and closes it again.
    const auto help = System::Input::CBindManager::GetActualBindManager(0)->mBinds.find("Help");
    ASSERT_NE(help, System::Input::CBindManager::GetActualBindManager(0)->mBinds.end());
    Key(help->second);
    EXPECT_EQ(mLogic->GetOpenOverlay(), L"controls0");
    Key(help->second);
    EXPECT_EQ(mLogic->GetOpenOverlay(), L"");
    EXPECT_FALSE(mGame->IsInputSuspended());
    EXPECT_GT(Walk(0), 0.5f);
    // "unfreeze" lifts it too.
    ASSERT_NO_FATAL_FAILURE(TypeAtConsole("freeze"));
    EXPECT_TRUE(mGame->IsInputSuspended());
    ASSERT_NO_FATAL_FAILURE(TypeAtConsole("unfreeze"));
    EXPECT_FALSE(mGame->IsInputSuspended());
    EXPECT_GT(Walk(0), 0.5f);
}

TEST_F(GameFlowEndToEnd, ANewGameLeavesTheSaveAloneAndADeathSavesItsMomentWithItsPicture)
{
    const std::string dir = CGameOptions::GetSingleton()->GetUserDir();
    const std::string save = dir + "/game.save";
    const std::string picture = dir + "/game.jpg";
    TestSupport::WriteFile(save, "an older game\n");
    TestSupport::WriteFile(picture, "an older game's picture");
    ASSERT_TRUE(WaitFor([&] { return mLogic->GetState() == L"main-menu"; }));
    CCommands::GetSingleton()->ParseCommand(L"start-new-game new-game");
    ASSERT_TRUE(WaitFor([&] { return mLogic->GetState() == L"playing"; }));
    Steps(10);
    TestSupport::SkipOpening();
    Steps(20);
    // Until its first save a new game leaves the last one where the player may go back to it.
    EXPECT_EQ(TestSupport::ReadFile(save), "an older game\n");
    EXPECT_EQ(TestSupport::ReadFile(picture), "an older game's picture");

    // The player walks on and dies: the save is of that moment, the players to stand at the entry, and its picture
    // is the meadow seen then, not a black or a uniform screen.
    EXPECT_GT(Walk(0), 0.5f);
    CCommands::GetSingleton()->ParseCommand(L"kill-actor player0");
    const std::string saved = TestSupport::ReadFile(save);
    EXPECT_NE(saved.find("new-player 0\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("preload-map data/maps/meadow-a.xml entry false\n"), std::string::npos) << saved;
    EXPECT_EQ(saved.find("set-physical-position"), std::string::npos) << saved;
    sf::Image shown;
    ASSERT_TRUE(shown.loadFromFile(picture));
    std::set<unsigned> colours;
    for (unsigned y = 0; y < shown.getSize().y; y += 16)
        for (unsigned x = 0; x < shown.getSize().x; x += 16)
            colours.insert(shown.getPixel(x, y).toInteger() >> 12);
    EXPECT_GT(colours.size(), 20u);
    // The death sequence writes nothing more.
    const std::string savedPicture = TestSupport::ReadFile(picture);
    ASSERT_TRUE(WaitFor([&] { return mLogic->GetState() == L"death"; }));
    EXPECT_EQ(TestSupport::ReadFile(save), saved);
    EXPECT_EQ(TestSupport::ReadFile(picture), savedPicture);
}

} // namespace
