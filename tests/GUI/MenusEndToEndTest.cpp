// The real game in this process under Xvfb, with its start-up script, driven through the game's event source
// as a player would: it opens on the main menu; "new game" opens the new-game options; a game starts (after the
// control-scheme question on a first game); Escape opens the pause menu and Escape again resumes; F11 slides the
// console in, a typed command runs and echoes; and with the game faded out to black the console, drawn over it,
// stays readable. Every wait is on the game's state with a generous limit. Shots are kept in the test temporary
// directory ("brannoc-menus-*.png") for a look by eye.

#include "CGameOptions.h"
#include "Commands/LogicCommands.h"
#include "Console/CConsole.h"
#include "GUI/CButton.h"
#include "GUI/CMenuScreens.h"
#include "GUI/CRoot.h"
#include "GUI/CSaveScreen.h"
#include "GUI/CScrollBar.h"
#include "GUI/CWindow.h"
#include "Logic/CLogic.h"
#include "Logic/CPlayer.h"
#include "Logic/CPlayerManager.h"
#include "Map/CMap.h"
#include "Map/CMapManager.h"
#include "Platform/KeyCodes.h"
#include "Platform/PictureFixtures.h"
#include "RealLoopTest.h"
#include "TestSupport.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <boost/filesystem.hpp>
#include <deque>
#include <fstream>
#include <functional>
#include <iterator>

namespace {

class MenusEndToEnd : public TestSupport::RealLoopTest
{
protected:
    void SetUp() override
    {
        mShotPrefix = "menus-";
        RealLoopTest::SetUp();
        mMenus = mLogic->GetMenuScreens();
        mConsole = CConsole::GetSingleton();
    }

    void Type(const std::string& text)
    {
        for (char c : text)
            Key(c == ' ' ? KeyCodes::SPACE : c == '-' ? KeyCodes::DASH : c);
    }

    bool Visible(GUI::CWindow* window) { return window && window->GetVisible(); }

    // The share of pixels in a band of rows that are light (the parchment) or dark.
    static float ShareOf(const sf::Image& image, unsigned top, unsigned bottom, bool light)
    {
        unsigned count = 0, all = 0;
        const sf::Vector2u size = image.getSize();
        for (unsigned y = top; y < bottom && y < size.y; y += 3)
            for (unsigned x = 0; x < size.x; x += 3) {
                const sf::Color c = image.getPixel(x, y);
                const int sum = c.r + c.g + c.b;
                count += light ? sum > 400 : sum < 30;
                ++all;
            }
        return all ? static_cast<float>(count) / static_cast<float>(all) : 0.f;
    }

    GUI::CMenuScreens* mMenus = nullptr;
    CConsole* mConsole = nullptr;
    sf::Image mShot;
};

TEST_F(MenusEndToEnd, MainMenuNewGamePauseMenuAndConsole)
{
    // The game opens on the main menu, paused, with the cursor.
    ASSERT_TRUE(WaitFor([&] {
        return Visible(mMenus->GetScreenWindow(L"main-menu")) &&
               mMenus->GetScreenWindow(L"main-menu")->GetGlobalSize().x > 0;
    }));
    EXPECT_EQ(mLogic->GetState(), L"main-menu");
    EXPECT_TRUE(mGame->IsPaused());
    const sf::Image mainMenu = Shot("main-menu");

    // "New game" opens the new-game options.
    Click(mMenus->GetScreenWindow(L"main-menu")->FindObject("new-game-button"));
    ASSERT_TRUE(WaitFor([&] { return Visible(mMenus->GetScreenWindow(L"new-game-options")); }));
    EXPECT_FALSE(Visible(mMenus->GetScreenWindow(L"main-menu")));
    Shot("new-game-options");

    // The tutorial starts, after the control-scheme question when this is the first game.
    Click(mMenus->GetScreenWindow(L"new-game-options")->FindObject("single-player-button"));
    if (Visible(mMenus->GetScreenWindow(L"choose-controls-menu"))) {
        Shot("choose-controls");
        GUI::CGUIObject* scheme = nullptr;
        for (GUI::CGUIObject* child : mMenus->GetScreenWindow(L"choose-controls-menu")->GetChildren())
            if (!scheme && child->GetName().rfind("controls", 0) == 0)
                scheme = child;
        Click(scheme);
        EXPECT_FALSE(boost::filesystem::exists(CGameOptions::GetSingleton()->GetUserDir() + "/first_game"));
    }
    ASSERT_TRUE(WaitFor([&] { return mLogic->GetState() == L"playing"; }));
    TestSupport::SkipOpening();
    EXPECT_FALSE(mGame->IsPaused());
    EXPECT_TRUE(mMenus->GetScreenStack().empty());
    // Player 0 stands on the tutorial's map, at its "entry" region.
    ASSERT_TRUE(WaitFor([&] { return CPlayerManager::GetSingleton()->GetPlayerByNumber(0) != nullptr; }));
    ASSERT_NE(Map::CMapManager::GetSingleton()->GetCurrentMap(), nullptr);
    EXPECT_EQ(Map::CMapManager::GetSingleton()->GetCurrentMap()->GetFilename(), "data/maps/tutorial.xml");
    EXPECT_EQ(CPlayerManager::GetSingleton()->GetPlayerByNumber(0)->GetPosition(), Vector2<float>(13.5f, 31.5f));
    Shot("first-map");

    // Escape opens the pause menu, and Escape again goes back to play.
    Key(KeyCodes::ESCAPE);
    ASSERT_TRUE(WaitFor([&] { return Visible(mMenus->GetScreenWindow(L"pause-menu")); }));
    EXPECT_EQ(mLogic->GetState(), L"pause-menu");
    EXPECT_TRUE(mGame->IsPaused());
    Shot("pause-menu");
    Key(KeyCodes::ESCAPE);
    ASSERT_TRUE(WaitFor([&] { return mLogic->GetState() == L"playing"; }));
    EXPECT_FALSE(Visible(mMenus->GetScreenWindow(L"pause-menu")));
    EXPECT_FALSE(mGame->IsPaused());

    // F11 slides the console in; a typed command runs and echoes.
    Key(KeyCodes::F11);
    ASSERT_TRUE(WaitFor([&] { return mGame->IsConsoleOpen(); }));
    Type("echo typed-at-the-console");
    Key(KeyCodes::RETURN);
    const auto& lines = mConsole->GetOutputLines();
    const auto has = [&](const std::wstring& text) {
        return std::find(lines.begin(), lines.end(), text) != lines.end();
    };
    EXPECT_TRUE(has(L"]echo typed-at-the-console"));
    EXPECT_TRUE(has(L"typed-at-the-console "));
    const sf::Image console = Shot("console");
    const unsigned height = console.getSize().y;
    EXPECT_GT(ShareOf(console, 10, height / 2 - 10, true), 0.5f);

    // Fade the game out to black, then open the console over it: the console is not faded with the game.
    Type("toggle-fx mode shd");
    Key(KeyCodes::RETURN);
    Type("toggle-fx fade out");
    Key(KeyCodes::RETURN);
    Key(KeyCodes::F11);
    ASSERT_TRUE(WaitFor([&] { return !mGame->IsConsoleOpen(); }));
    Steps(160);
    const sf::Image faded = Shot("faded");
    EXPECT_GT(ShareOf(faded, 0, height, false), 0.9f);
    Key(KeyCodes::F11);
    ASSERT_TRUE(WaitFor([&] { return mGame->IsConsoleOpen(); }));
    const sf::Image over = Shot("console-over-fade");
    EXPECT_GT(ShareOf(over, 10, height / 2 - 10, true), 0.5f);
    EXPECT_GT(ShareOf(over, height / 2 + 10, height, false), 0.9f);
    (void)mainMenu;

    mGame->Close();
}

// The load screen's difficulty bar as a player uses it: a press on its track drags the handle on to where the
// pointer is let go, and the bar and a selected save each set the game's difficulty at once, before and without any
// load; the save's file stays as it was. The save's thumbnail is a picture of 64 by 64 pixels whose data inflates
// to a gigabyte and a half: it is refused unread, and the screen answers as ever.
TEST_F(MenusEndToEnd, TheLoadScreensDifficultyBarDragsFromItsTrackAndSetsTheDifficultyAtOnce)
{
    ASSERT_TRUE(WaitFor([&] { return Visible(mMenus->GetScreenWindow(L"main-menu")); }));
    const std::string save = CGameOptions::GetSingleton()->GetUserDir() + "/game2.save";
    const std::string bytes = "#20261217120000\nset-difficulty-factor 1.5\n";
    std::ofstream(save, std::ios::binary) << bytes;
    std::ofstream(CGameOptions::GetSingleton()->GetUserDir() + "/game2.jpg", std::ios::binary)
        << PictureFixtures::InflatingPng(1536);
    Click(mMenus->GetScreenWindow(L"main-menu")->FindObject("load-game-button"));
    GUI::CSaveScreen* screen = mMenus->GetSaveScreen();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(WaitFor([&] { return screen->GetWindow()->GetVisible(); }));
    // The console wraps its lines: the message is looked for in them read as one text.
    ASSERT_TRUE(WaitFor([&] {
        std::wstring printed;
        for (const std::wstring& line : mConsole->GetOutputLines())
            printed += line;
        return printed.find(L"game2.jpg is not loaded: its image data inflates past") != std::wstring::npos;
    })) << "the console says why the thumbnail is not shown";
    auto* bar = dynamic_cast<GUI::CScrollBar*>(screen->GetWindow()->FindObject("difficulty-bar"));
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->GetStepIndex(), 0u);
    const float before = mLogic->GetDifficultyFactor();

    // Pressed in the middle of its track (the handle at its left end) and dragged right past its end.
    Drag(bar, screen->GetWindow()->FindObject("load-button"));
    EXPECT_EQ(bar->GetStepIndex(), 4u);
    EXPECT_FLOAT_EQ(mLogic->GetDifficultyFactor(), 3.f) << "was " << before;

    // Selecting the save puts the bar and the game at its level.
    Click(screen->GetWindow()->FindObject("save-slot0-button"));
    ASSERT_TRUE(WaitFor([&] { return screen->GetSelectedSlot() == 0; }));
    EXPECT_EQ(bar->GetStepIndex(), 2u);
    EXPECT_FLOAT_EQ(mLogic->GetDifficultyFactor(), 1.5f);
    EXPECT_NE(mLogic->GetState(), L"playing") << "nothing was loaded";
    std::ifstream in(save, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), bytes);
    Shot("load-screen-selected");
}

} // namespace
