// The menu screen set on a headless game, with the game flow, the options and the interpreter replaced by a
// recording fake: the screen stack and the pause flag, the menus' buttons, SetFlag, starting a game with and
// without the first-game marker, the difficulty bar and arcade box, the control-scheme choice and the loading
// window's slide.

#include "GUI/CButton.h"
#include "GUI/CCheckBox.h"
#include "GUI/CImageBox.h"
#include "GUI/CMenuScreens.h"
#include "GUI/CScrollBar.h"
#include "GUI/CTextArea.h"
#include "GUI/CWindow.h"
#include "GUI/Localization/CLocalizator.h"
#include "GuiFixture.h"
#include "TestSupport.h"
#include "Input/CBindManager.h"
#include "Utils/StringUtils.h"

#include <boost/filesystem.hpp>

using namespace GUI;

namespace {

// What the menus ask of the game, recorded.
struct SFakeGame
{
    const std::wstring& GetState() { return mState; }
    void SetState(const std::wstring& state) { mState = state; }
    void StartNewGame(const std::wstring& mode) { mLog.push_back(L"start " + mode); }
    void StartEditor() { mLog.push_back(L"editor"); }
    void SetDifficultyLevel(unsigned level) { mLog.push_back(L"difficulty " + std::to_wstring(level)); }
    void SaveGame(const std::string& path, bool, bool)
    {
        // Widens the path character by character. The expected log entry is built the same way, so
        // the two match whatever the path holds.
        mLog.push_back(L"save " + std::wstring(path.begin(), path.end()));
    }
    void RunCommand(const std::wstring& line) { mLog.push_back(L"run " + line); }
    // Kept as a flag and not logged, so the expected logs list only the other requests and a test
    // can reset the flag by hand.
    void SetPaused(bool paused) { mPaused = paused; }
    void Close() { mLog.push_back(L"close"); }
    const std::string& GetUserDir() { return mUserDir; }
    void SetControls(const std::string& name, int player)
    {
        mLog.push_back(L"controls " + std::wstring(name.begin(), name.end()) + L" " + std::to_wstring(player));
    }
    bool SaveOptions()
    {
        mLog.push_back(L"save options");
        return true;
    }

    // Binds each service to this object, so the fake must stay alive and in place for as long as
    // the menus may call it.
    void Hook(SMenuServices& s)
    {
        s.mGetState = MakeDelegate(this, &SFakeGame::GetState);
        s.mSetState = MakeDelegate(this, &SFakeGame::SetState);
        s.mStartNewGame = MakeDelegate(this, &SFakeGame::StartNewGame);
        s.mStartEditor = MakeDelegate(this, &SFakeGame::StartEditor);
        s.mSetDifficultyLevel = MakeDelegate(this, &SFakeGame::SetDifficultyLevel);
        s.mSaveGame = MakeDelegate(this, &SFakeGame::SaveGame);
        s.mRunCommand = MakeDelegate(this, &SFakeGame::RunCommand);
        s.mSetPaused = MakeDelegate(this, &SFakeGame::SetPaused);
        s.mCloseWindow = MakeDelegate(this, &SFakeGame::Close);
        s.mGetUserDir = MakeDelegate(this, &SFakeGame::GetUserDir);
        s.mSetControls = MakeDelegate(this, &SFakeGame::SetControls);
        s.mSaveOptions = MakeDelegate(this, &SFakeGame::SaveOptions);
    }

    // The menus read and write this through the services, and it decides what "back" and "exit"
    // do. Tests set it by hand to stand in the pause menu.
    std::wstring mState = L"main-menu";
    bool mPaused = false;
    std::string mUserDir;
    std::vector<std::wstring> mLog;
};

// Joins the real menus to the recording fake. A test shows screens or clicks widgets, then
// compares the screen stack, the visible windows and the fake's log, which keeps the order of the
// requests. Tests clear the log between stages so that each comparison covers one action.
class MenuScreensTest : public GuiFixture
{
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        // The language is loaded before a test shows its first screen, as some tests compare
        // widget texts with the localizer's.
        CLocalizator::GetSingleton()->LoadLanguage("en");
        mGame.mUserDir = TestSupport::MakeTempDir();
        mGame.Hook(mMenus.GetServices());
    }
    void TearDown() override
    {
        boost::filesystem::remove_all(mGame.mUserDir);
        GuiFixture::TearDown();
    }

    // Returns a copy, so a test can keep the result while the screens change.
    std::vector<std::wstring> Stack() { return mMenus.GetScreenStack(); }

    // The names of the visible menu windows.
    std::vector<std::string> Shown()
    {
        // The result follows the order of the list below, not the order of showing, and holds
        // window names, which can differ from screen names: "new-game-options" gives "ng-options".
        // "load-screen" is left out because it shares the save window, which would then be listed
        // twice.
        std::vector<std::string> out;
        for (const wchar_t* name : {L"main-menu", L"pause-menu", L"new-game-options", L"choose-controls-menu",
                                    L"options", L"binding-options0", L"binding-options1", L"readme-screen",
                                    L"save-screen", L"loading", L"achievements", L"bestiary", L"exit-question"})
            if (CWindow* w = mMenus.GetScreenWindow(name); w && w->GetVisible())
                out.push_back(w->GetName());
        return out;
    }

    // Clicks the middle of a widget as the window's mouse would.
    void ClickOn(CGUIObject* widget)
    {
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_NE(widget, nullptr);
        // A frame runs first so that the position and size read below belong to the current
        // layout.
        Step();
        // Clicks of a test come faster than a double click.
        mRoot->mPrevEvent = MOUSE_MOVE;
        Click(widget->GetGlobalPosition().x + widget->GetGlobalSize().x / 2,
              widget->GetGlobalPosition().y + widget->GetGlobalSize().y / 2);
    }

    // Declared before mMenus and so destroyed after it, which keeps the bound delegates valid for
    // the whole life of the menus.
    SFakeGame mGame;
    CMenuScreens mMenus;
};

using Names = std::vector<std::string>;
using Screens = std::vector<std::wstring>;

TEST_F(MenuScreensTest, StackPauseAndWindowsFollowTheShownScreen)
{
    mMenus.Show(L"main-menu");
    EXPECT_EQ(Stack(), Screens{L"main-menu"});
    EXPECT_TRUE(mGame.mPaused);
    EXPECT_EQ(Shown(), Names{"main-menu"});
    EXPECT_TRUE(mRoot->GetCursor()->GetVisible());

    mMenus.Show(L"options");
    EXPECT_EQ(Shown(), Names{"options"});
    mMenus.ShowPrevious();
    EXPECT_EQ(Stack(), Screens{L"main-menu"});
    EXPECT_EQ(Shown(), Names{"main-menu"});
    // Back from the only screen of the main menu stays there.
    mMenus.ShowPrevious();
    // The state is "main-menu" here, so the last entry is kept. In the state "pause-menu" the
    // stack can empty instead, as the continue button of the next test shows.
    EXPECT_EQ(Stack(), Screens{L"main-menu"});
    EXPECT_EQ(Shown(), Names{"main-menu"});

    // "loading" neither pauses nor enters the stack.
    mGame.mPaused = false;
    mMenus.Show(L"loading");
    EXPECT_EQ(Stack(), Screens{L"main-menu"});
    EXPECT_FALSE(mGame.mPaused);
    EXPECT_EQ(Shown(), Names{"loading-screen"});

    // Save and load share one window; a name of no screen still pushes and pauses, showing nothing.
    const struct
    {
        const wchar_t* name;
        Names shown;
    } cases[] = {
        {L"load-screen", {"save-screen"}},
        {L"save-screen", {"save-screen"}},
        {L"no-such-screen", {}},
        {L"bestiary", {"bestiary-screen"}},
        {L"achievements", {"achievements-screen"}},
        {L"readme-screen", {"readme-screen"}},
        {L"binding-options1", {"binding-options1"}},
    };
    // The cases run on one growing stack, and their order matters: the last one leaves
    // "binding-options1" visible for the HideAll check below.
    for (const auto& c : cases) {
        mMenus.Show(c.name);
        EXPECT_EQ(Shown(), c.shown) << StringUtils::ConvertToString(c.name);
        // The stack keeps the requested name, so "load-screen" and "save-screen" stay apart there
        // although they show the same window.
        EXPECT_EQ(Stack().back(), c.name);
        EXPECT_TRUE(mGame.mPaused);
    }
    // HideAll leaves a key-binding screen alone, and the stack too.
    const size_t depth = Stack().size();
    mMenus.HideAll();
    EXPECT_EQ(Shown(), Names{"binding-options1"});
    EXPECT_EQ(Stack().size(), depth);
}

TEST_F(MenuScreensTest, BackFromThePauseMenuReturnsToPlayInOneStepAfterTheOptions)
{
    mGame.mState = L"pause-menu";
    mMenus.Show(L"pause-menu");
    mMenus.Show(L"options");
    mMenus.ShowPrevious();
    EXPECT_EQ(Stack(), Screens{L"pause-menu"});
    EXPECT_EQ(Shown(), Names{"pause-menu"});
    // The continue button.
    ClickOn(mMenus.GetScreenWindow(L"pause-menu")->FindObject("continue-game-button"));
    // Continuing undoes all that showing the menu did: the stack empties, the pause ends and the
    // state goes back to "playing".
    EXPECT_TRUE(Stack().empty());
    EXPECT_FALSE(mGame.mPaused);
    EXPECT_EQ(mGame.mState, L"playing");
    EXPECT_TRUE(Shown().empty());
}

TEST_F(MenuScreensTest, MenuButtonsAndTheEditorFlag)
{
    mMenus.Show(L"main-menu");
    // Lists the buttons in child order with their heights. UNIT_PERCENT positions are fractions,
    // so 0.85 is multiplied to 85.
    const auto rows = [this](CWindow* w) {
        std::vector<std::pair<std::string, float>> out;
        for (CGUIObject* child : w->GetChildren())
            out.emplace_back(child->GetName(), child->GetPosition(UNIT_PERCENT).y * 100.f);
        return out;
    };
    auto main = rows(mMenus.GetScreenWindow(L"main-menu"));
    ASSERT_EQ(main.size(), 7u);
    EXPECT_EQ(main.back().first, "exit-game-button");
    EXPECT_NEAR(main.back().second, 85.f, 0.01f);
    // Achievements stand at 65 and exit at 85, which leaves the row at 75 free. The editor button
    // takes it further down without moving the others.
    EXPECT_EQ(main[5].first, "achievements-button");
    EXPECT_NEAR(main[5].second, 65.f, 0.01f);
    auto pause = rows(mMenus.GetScreenWindow(L"pause-menu"));
    ASSERT_EQ(pause.size(), 7u);
    EXPECT_EQ(pause[0].first, "continue-game-button");
    EXPECT_NEAR(pause[6].second, 84.f, 0.01f);

    // SetFlag rebuilds the main menu with the editor button, keeps it shown and the stack as it was.
    CWindow* oldPause = mMenus.GetScreenWindow(L"pause-menu");
    mMenus.SetFlag(CMenuScreens::FLAG_EDITOR, false);
    EXPECT_EQ(Stack(), Screens{L"main-menu"});
    EXPECT_EQ(Shown(), Names{"main-menu"});
    EXPECT_NE(mMenus.GetScreenWindow(L"pause-menu"), nullptr);
    (void)oldPause;
    // The rows are read again through GetScreenWindow because SetFlag has rebuilt the window; a
    // pointer taken before it must not be used.
    main = rows(mMenus.GetScreenWindow(L"main-menu"));
    ASSERT_EQ(main.size(), 8u);
    EXPECT_EQ(main[6].first, "editor-button");
    EXPECT_NEAR(main[6].second, 75.f, 0.01f);
    // Counts the windows under the root, since a rebuild that left the old window behind would
    // still pass the checks above.
    size_t mainMenus = 0;
    for (CGUIObject* child : mRoot->GetChildren())
        mainMenus += child->GetName() == "main-menu";
    EXPECT_EQ(mainMenus, 1u);

    ClickOn(mMenus.GetScreenWindow(L"main-menu")->FindObject("editor-button"));
    ClickOn(mMenus.GetScreenWindow(L"main-menu")->FindObject("new-game-button"));
    EXPECT_EQ(Shown(), Names{"ng-options"});
    EXPECT_EQ(Stack(), (Screens{L"main-menu", L"new-game-options"}));
    // Back to the main menu, so that its exit button is visible for the click below.
    mMenus.ShowPrevious();
    // Leaving from the main menu does not save; from the pause menu it does, first.
    ClickOn(mMenus.GetScreenWindow(L"main-menu")->FindObject("exit-game-button"));
    mGame.mState = L"pause-menu";
    mMenus.Show(L"pause-menu");
    // The pause menu's "Exit" asks first, saying what is lost; "back" returns to the pause menu, "leave" leaves.
    CWindow* question = mMenus.GetScreenWindow(L"exit-question");
    ASSERT_NE(question, nullptr);
    auto* text = dynamic_cast<CTextArea*>(question->FindObject("exit-question-text"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetText(), CLocalizator::GetSingleton()->GetText("MENU_EXIT_QUESTION"));
    // Two empty texts would also be equal, so this makes sure that the question has words.
    EXPECT_FALSE(text->GetText().empty());
    ClickOn(mMenus.GetScreenWindow(L"pause-menu")->FindObject("exit-game-button"));
    EXPECT_EQ(Shown(), Names{"exit-question"});
    EXPECT_EQ(Stack().back(), L"exit-question");
    ClickOn(question->FindObject("exit-cancel-button"));
    EXPECT_EQ(Shown(), Names{"pause-menu"});
    EXPECT_EQ(Stack().back(), L"pause-menu");
    ClickOn(mMenus.GetScreenWindow(L"pause-menu")->FindObject("exit-game-button"));
    ClickOn(question->FindObject("exit-confirm-button"));
    // Called directly while the state is still "pause-menu", so this is the call that saves before
    // it closes.
    mMenus.ExitGame();
    // The entries come, in order, from the editor button, exit in the main menu, "leave" in the
    // question, and ExitGame, which gives the last two. Opening or cancelling the question adds
    // none.
    EXPECT_EQ(mGame.mLog,
              (std::vector<std::wstring>{
                  L"editor", L"close", L"run exit-to-main-menu",
                  L"save " + std::wstring(mGame.mUserDir.begin(), mGame.mUserDir.end()) + L"/game.save", L"close"}));
}

TEST_F(MenuScreensTest, TheFirstGameAsksForAControlSchemeOnce)
{
    System::Input::CBindManager::AddBindManager(L"keyboard", 0);
    // The scheme has to be marked and named before the first Show, so that the choice window can
    // offer it.
    System::Input::CBindManager::GetBindManagerAt(0, 0)->SetShowOnFirstGame(true);
    System::Input::CBindManager::GetBindManagerAt(0, 0)->SetName(L"Keyboard");
    mMenus.Show(L"main-menu");
    mMenus.Show(L"new-game-options");
    // Without the marker the game starts at once.
    mMenus.TryStartGame(L"new-game");
    EXPECT_EQ(mGame.mLog, (std::vector<std::wstring>{L"difficulty 0", L"run set-arcade-mode off", L"start new-game"}));
    mGame.mLog.clear();

    TestSupport::WriteFile(mGame.mUserDir + "/first_game", "");
    mMenus.TryStartGame(L"new-game-tutorial");
    // The marker holds the start back completely: not even the difficulty is sent. The mode is
    // kept in GetWaitingGameMode until a scheme is chosen.
    EXPECT_TRUE(mGame.mLog.empty());
    EXPECT_EQ(Shown(), Names{"choose-controls-menu"});
    EXPECT_EQ(mMenus.GetWaitingGameMode(), L"new-game-tutorial");
    // Two players never get the question.
    mMenus.Show(L"new-game-options");
    ClickOn(mMenus.GetScreenWindow(L"new-game-options")->FindObject("hot-seat-button"));
    // This start must leave the waiting mode alone, because the choice made below still starts
    // "new-game-tutorial" and not the hot-seat game.
    EXPECT_EQ(mGame.mLog,
              (std::vector<std::wstring>{L"difficulty 0", L"run set-arcade-mode off", L"start new-game-hs"}));
    mGame.mLog.clear();

    mMenus.Show(L"choose-controls-menu");
    ClickOn(mMenus.GetScreenWindow(L"choose-controls-menu")->FindObject("controls0"));
    // The scheme is set under its display name "Keyboard", not the "keyboard" it was added with,
    // and the options are saved before the usual three starting steps run.
    EXPECT_EQ(mGame.mLog, (std::vector<std::wstring>{L"controls Keyboard 0", L"save options", L"difficulty 0",
                                                     L"run set-arcade-mode off", L"start new-game-tutorial"}));
}

TEST_F(MenuScreensTest, OfferedSchemesStandInTwoColumnsWithTheirDescriptions)
{
    using System::Input::CBindManager;
    // Scheme 1 is not offered, which shows that button names follow the scheme's index while
    // places follow the count of offered ones.
    const bool offered[] = {true, false, true, true};
    for (int i = 0; i < 4; ++i) {
        CBindManager::AddBindManager(L"scheme" + std::to_wstring(i), 0);
        CBindManager* scheme = CBindManager::GetBindManagerAt(i, 0);
        scheme->SetShowOnFirstGame(offered[i]);
        scheme->SetName(L"Scheme " + std::to_wstring(i));
        scheme->SetControlsMenuDescription(L"menu description " + std::to_wstring(i));
    }
    // Builds the windows only after the schemes are registered, as the choice buttons are made
    // from them.
    mMenus.InitAll();
    CWindow* window = mMenus.GetScreenWindow(L"choose-controls-menu");
    EXPECT_EQ(window->FindObject("controls1"), nullptr);
    const struct
    {
        // Places fill row by row, with columns at 10 and 50 and rows 15 apart from 30. Scheme 3 is
        // the third offered, so it opens the second row at 10, 45. The tooltip's offset is 400 for
        // the left column and -400 for the right.
        const char* name;
        float x, y, offset;
    } cases[] = {{"controls0", 10, 30, 400}, {"controls2", 50, 30, -400}, {"controls3", 10, 45, 400}};
    for (const auto& c : cases) {
        CGUIObject* button = window->FindObject(c.name);
        ASSERT_NE(button, nullptr) << c.name;
        EXPECT_NEAR(button->GetPosition(UNIT_PERCENT).x * 100.f, c.x, 0.01f) << c.name;
        EXPECT_NEAR(button->GetPosition(UNIT_PERCENT).y * 100.f, c.y, 0.01f) << c.name;
        auto* tooltip = dynamic_cast<CTextArea*>(button->GetTooltip());
        ASSERT_NE(tooltip, nullptr) << c.name;
        EXPECT_EQ(tooltip->GetName(), std::string("choose-") + c.name + "_tooltip");
        // The tooltip hangs under the root and not under its button, so it has a visibility of its
        // own, checked below.
        EXPECT_EQ(tooltip->GetParent(), mRoot);
        EXPECT_EQ(tooltip->GetLayer(), 10u);
        EXPECT_FALSE(tooltip->GetVisible());
        EXPECT_EQ(tooltip->GetScrollOffset().x, c.offset);
        // "menu description " is 17 characters long; the index and whatever follows it are left
        // open.
        EXPECT_EQ(tooltip->GetText().substr(0, 17), L"menu description ");
    }
}

TEST_F(MenuScreensTest, DifficultyBarSetsTheLevelAtOnceAndAgainWhenAGameStarts)
{
    mMenus.Show(L"main-menu");
    mMenus.Show(L"new-game-options");
    auto* bar = dynamic_cast<CScrollBar*>(mMenus.GetScreenWindow(L"new-game-options")->FindObject("difficulty-bar"));
    auto* text = dynamic_cast<CTextArea*>(mMenus.GetScreenWindow(L"new-game-options")->FindObject("difficulty-string"));
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(text, nullptr);
    CLocalizator* locale = CLocalizator::GetSingleton();
    // Levels count from 0 and their texts from 1, so level 0 reads DIFFICULTY_1 and level 4 reads
    // DIFFICULTY_5.
    EXPECT_EQ(text->GetText(), locale->GetText("DIFFICULTY") + locale->GetText("DIFFICULTY_1"));
    // Dragged to the right end.
    Step();
    const float y = bar->GetGlobalPosition().y + bar->GetGlobalSize().y / 2;
    mRoot->mPrevEvent = MOUSE_MOVE;
    Send(bar->GetGlobalPosition().x + 2, y, MOUSE_PRESS_LEFT);
    // The pointer goes 5 pixels past the bar and is released there, so the value has to stop at
    // the highest level.
    Send(bar->GetGlobalPosition().x + bar->GetGlobalSize().x + 5, y, MOUSE_MOVE);
    Send(bar->GetGlobalPosition().x + bar->GetGlobalSize().x + 5, y, MOUSE_RELEASE_LEFT);
    EXPECT_EQ(text->GetText(), locale->GetText("DIFFICULTY") + locale->GetText("DIFFICULTY_5"));
    // Guards the check above, which would prove nothing if both levels had the same text.
    EXPECT_NE(locale->GetText("DIFFICULTY_5"), locale->GetText("DIFFICULTY_1"));
    ASSERT_FALSE(mGame.mLog.empty());
    // Only the first and last entries are fixed; the levels passed on the way may or may not be
    // logged.
    EXPECT_EQ(mGame.mLog.front(), L"difficulty 0");
    EXPECT_EQ(mGame.mLog.back(), L"difficulty 4");
    EXPECT_EQ(mMenus.GetChosenDifficultyLevel(), 4u);
    mGame.mLog.clear();
    // The arcade box runs its command on the release that follows its press.
    ClickOn(mMenus.GetScreenWindow(L"new-game-options")->FindObject("arcade"));
    // The second click turns the box off again, which is why the start below sends "off".
    ClickOn(mMenus.GetScreenWindow(L"new-game-options")->FindObject("arcade"));
    EXPECT_EQ(mGame.mLog, (std::vector<std::wstring>{L"run set-arcade-mode on", L"run set-arcade-mode off"}));
    mGame.mLog.clear();
    // Starting applies the level and the box as they stand, whatever an earlier or a loaded game had.
    ClickOn(mMenus.GetScreenWindow(L"new-game-options")->FindObject("single-player-button"));
    EXPECT_EQ(mGame.mLog,
              (std::vector<std::wstring>{L"difficulty 4", L"run set-arcade-mode off", L"start new-game-tutorial"}));
}

TEST_F(MenuScreensTest, LoadingWindowSlidesAwayInStepsThatDependOnTheWidth)
{
    // The steps do not grow in proportion to the width: 1024 is 28 % wider than 800 but takes only
    // 5 steps more.
    for (const auto& [width, steps] : {std::pair{800u, 73}, std::pair{1024u, 78}}) {
        SetResolution(width, 600);
        EXPECT_FALSE(mMenus.HideLoadingScreen(true)); // hidden: nothing to do
        mMenus.Show(L"loading");
        int count = 0;
        // Each true means the window is still sliding. The limit of 1000 ends the loop if it never
        // gets away.
        while (mMenus.HideLoadingScreen(true) && count < 1000)
            ++count;
        // The call that answers false is a step too but is not counted in the loop, so 72 true
        // answers make 73 steps.
        EXPECT_EQ(count + 1, steps) << width;
        EXPECT_FALSE(mMenus.GetScreenWindow(L"loading")->GetVisible());
        // The offset must be back at 0, or the window would still be displaced when it is next
        // shown.
        EXPECT_EQ(mMenus.GetScreenWindow(L"loading")->GetScrollOffset().x, 0.f);
    }
    mMenus.Show(L"loading");
    // Without the slide the first call already answers false, so a caller looping on the result
    // stops at once.
    EXPECT_FALSE(mMenus.HideLoadingScreen(false));
}

} // namespace
