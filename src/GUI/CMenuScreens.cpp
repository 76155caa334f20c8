/*
 * Builds the menu windows on demand and decides which of them is visible. Show is the centre: it
 * makes sure the windows exist, records the screen on a stack, pauses the game and sets each
 * window's visibility from the screen's name; ShowPrevious walks the stack back. Buttons carry
 * delegates to these methods or to the start and exit operations, which reach the game through the
 * optional callbacks in mServices. The loading window stands apart: it never enters the stack, and
 * it remembers the menu it covered so that this can be shown again.
 */
#include "GUI/CMenuScreens.h"
#include "GUI/MenuScreenParts.h"

#include "GUI/CButton.h"
#include "GUI/CCheckBox.h"
#include "GUI/CImageBox.h"
#include "GUI/CProgressBar.h"
#include "GUI/CRoot.h"
#include "GUI/CScrollBar.h"
#include "GUI/CScrollPanel.h"
#include "GUI/CTextArea.h"
#include "GUI/CWindow.h"
#include "GUI/Localization/CLocalizator.h"
#include "Input/CBindManager.h"
#include "Utils/FileUtils.h"
#include "Utils/LoadProgress.h"

#include <SFML/Graphics/Text.hpp>

#include <utility>

namespace GUI {

namespace {

using namespace MenuParts;

// The bar's steps run from 0 to 4 and match the locale keys DIFFICULTY_1 to DIFFICULTY_5.
constexpr unsigned DIFFICULTY_LEVELS = 5;

// A menu button: its name, the locale key of its caption, its row and where a click leads.
struct SMenuRow
{
    // Also the widget's name in the tree, while the caption is looked up by textKey.
    const char* name;
    const char* textKey;
    // Top edge in percent of the window's height.
    float y;
    // A screen name to show; or, when null, the operation below.
    const wchar_t* screen;
    enum EAction
    {
        SHOW,
        SHOW_PREVIOUS,
        START_EDITOR,
        EXIT_GAME,
        EXIT_TO_MAIN_MENU,
    } action;
};

// Rows step by 10 points, the height of a button, so they touch without overlapping; the last one,
// at 85, ends at 95.
constexpr SMenuRow MAIN_MENU[] = {
    {"new-game-button", "MENU_NEW_GAME", 15.f, L"new-game-options", SMenuRow::SHOW},
    {"load-game-button", "MENU_LOAD_GAME", 25.f, L"load-screen", SMenuRow::SHOW},
    {"options-button", "MENU_OPTIONS", 35.f, L"options", SMenuRow::SHOW},
    {"readme-button", "MENU_README", 45.f, L"readme-screen", SMenuRow::SHOW},
    {"bestiary-button", "MENU_BESTIARY", 55.f, L"bestiary", SMenuRow::SHOW},
    {"achievements-button", "MENU_ACHIEVEMENTS", 65.f, L"achievements", SMenuRow::SHOW},
    {"editor-button", "MENU_EDITOR", 75.f, nullptr, SMenuRow::START_EDITOR},
    {"exit-game-button", "MENU_EXIT", 85.f, nullptr, SMenuRow::EXIT_GAME},
};

// A button is as high as its menu's rows step: the pause menu's rows, a point closer than the main menu's, would
// otherwise lie each over the top of the next.
constexpr float MAIN_MENU_BUTTON_HEIGHT = 10.f;
constexpr float PAUSE_MENU_BUTTON_HEIGHT = 9.f;

// Rows step by 9 points from 30; the last one, at 84, ends at 93.
constexpr SMenuRow PAUSE_MENU[] = {
    {"continue-game-button", "MENU_CONTINUE", 30.f, nullptr, SMenuRow::SHOW_PREVIOUS},
    {"new-game-button", "MENU_NEW_GAME", 39.f, L"new-game-options", SMenuRow::SHOW},
    {"load-game-button", "MENU_LOAD_GAME", 48.f, L"load-screen", SMenuRow::SHOW},
    {"save-game-button", "MENU_SAVE_GAME", 57.f, L"save-screen", SMenuRow::SHOW},
    {"options-button", "MENU_OPTIONS", 66.f, L"options", SMenuRow::SHOW},
    {"readme-button", "MENU_README", 75.f, L"readme-screen", SMenuRow::SHOW},
    // Leaving a game asks first: what was done since the last save is lost.
    {"exit-game-button", "MENU_EXIT", 84.f, L"exit-question", SMenuRow::SHOW},
};

// The rectangle is in percent of the parent but the font in pixels, so the text keeps its size
// when the window grows.
CTextArea* MakeSmallText(CGUIObject* parent, const std::string& name, const std::wstring& text, float x, float y,
                         float w, float h)
{
    CTextArea* area = parent->CreateTextArea(name);
    area->SetPosition(x, y, w, h, UNIT_PERCENT);
    area->SetFont(DialogFont(), SMALL_TEXT, UNIT_PIXEL);
    area->SetText(text);
    return area;
}

} // namespace

// --- Showing and going back ---

void CMenuScreens::SetPaused(bool paused)
{
    // Each service is an optional callback. One that is not set is passed over, here and in the
    // methods below, so the menus can be built and switched without a game behind them.
    if (mServices.mSetPaused)
        mServices.mSetPaused(paused);
}

std::wstring CMenuScreens::GetState() const
{
    // Without the service the state is an empty string, which ShowPrevious treats like any state
    // other than "main-menu": going back past the last screen then leads to play.
    return mServices.mGetState ? mServices.mGetState() : std::wstring();
}

void CMenuScreens::RunCommand(const std::wstring& line)
{
    if (mServices.mRunCommand)
        mServices.mRunCommand(line);
}

// Switches to the named screen. An empty name means play: all windows in the table below are
// hidden, the pause ends and the state becomes "playing". A name that matches no window hides them
// all too, but still pauses and is put on the stack.
void CMenuScreens::Show(const std::wstring& name)
{
    // Comes first because the table below copies the window pointers; windows that SetFlag removed
    // are built again here.
    InitAll();
    if (name.empty()) {
        SetPaused(false);
        if (mServices.mSetState)
            mServices.mSetState(L"playing");
    } else if (name != L"loading") {
        // The loading screen skips this, so going back never leads to it and the pause state stays
        // as it was.
        mScreenStack.push_back(name);
        SetPaused(true);
    }
    // One row for each window, so a single pass shows the wanted one and hides the others. Saving
    // and loading share a window, which is why that row accepts two names.
    const struct
    {
        CWindow* window;
        bool shown;
    } windows[] = {
        {mMainMenu, name == L"main-menu"},
        {mPauseMenu, name == L"pause-menu"},
        {mNewGameOptions, name == L"new-game-options"},
        {mChooseControlsMenu, name == L"choose-controls-menu"},
        {mOptions, name == L"options"},
        {mBindingOptions[0], name == L"binding-options0"},
        {mBindingOptions[1], name == L"binding-options1"},
        {mReadme, name == L"readme-screen"},
        {mSaveScreen, name == L"save-screen" || name == L"load-screen"},
        {mLoadingScreen, name == L"loading"},
        {mAchievements, name == L"achievements"},
        {mBestiary, name == L"bestiary"},
        {mExitQuestion, name == L"exit-question"},
    };
    // The menu a load covers (a map generated from the console over the main menu) is given back when that load
    // takes its screen down; any other screen shown meanwhile takes its place.
    if (name == L"loading") {
        // Has to run before the visibility changes below, since it looks for the window that is
        // still visible. The first one found is kept: a second Show(L"loading") finds the menus
        // hidden and leaves the remembered one alone.
        for (const auto& w : windows)
            if (w.window && w.window != mLoadingScreen && w.window->GetVisible() && !mUnderLoading)
                mUnderLoading = w.window;
    } else {
        mUnderLoading = nullptr;
    }
    for (const auto& w : windows)
        if (w.window)
            w.window->SetVisible(w.shown, true);
    // The pointer is shown for every screen and hidden only for play.
    CRoot::GetSingleton()->ShowCursor(!name.empty());

    // These screens have content that can change between two showings, so it is refreshed each
    // time. For the key-binding screens the last character gives the index, "binding-options1"
    // giving 1, and it travels inside the pointer argument; it is a number, not an address to read
    // from.
    if (name == L"binding-options0" || name == L"binding-options1")
        UpdateBindingOptions(reinterpret_cast<void*>(static_cast<uintptr_t>(name.back() - L'0')));
    else if (name == L"save-screen" || name == L"load-screen")
        UpdateSaveScreen(name == L"save-screen");
    else if (name == L"achievements")
        UpdateAchievementsScreen();
    else if (name == L"bestiary")
        UpdateBestiaryScreen();
}

void CMenuScreens::ShowPrevious()
{
    // The top entry is the screen being left, so it goes first; what lies below it is the one to
    // return to.
    if (!mScreenStack.empty())
        mScreenStack.pop_back();
    // Nothing left to return to: a running game goes on, while in the main menu that menu is
    // shown, which also puts it back on the stack.
    if (mScreenStack.empty()) {
        if (GetState() != L"main-menu") {
            Show(L"");
            SetPaused(false);
        } else {
            Show(L"main-menu");
        }
        return;
    }
    // A copy, because Show pushes onto the stack and goes on reading the name afterwards; a
    // reference to the top entry might not survive that.
    const std::wstring previous = mScreenStack.back();
    Show(previous);
    RestoreOptions();
    // Show has pushed the screen a second time, so one entry is taken off again. From main-menu,
    // options the stack goes to main-menu, then main-menu twice, and ends as main-menu once.
    mScreenStack.pop_back();
}

// Looks up a window by the names that Show takes. The answer is null for an unknown or empty name
// and for a window not built yet; "save-screen" and "load-screen" give the same window.
CWindow* CMenuScreens::GetScreenWindow(const std::wstring& name) const
{
    const std::pair<const wchar_t*, CWindow*> windows[] = {
        {L"main-menu", mMainMenu},
        {L"pause-menu", mPauseMenu},
        {L"new-game-options", mNewGameOptions},
        {L"choose-controls-menu", mChooseControlsMenu},
        {L"options", mOptions},
        {L"binding-options0", mBindingOptions[0]},
        {L"binding-options1", mBindingOptions[1]},
        {L"readme-screen", mReadme},
        {L"save-screen", mSaveScreen},
        {L"load-screen", mSaveScreen},
        {L"loading", mLoadingScreen},
        {L"achievements", mAchievements},
        {L"bestiary", mBestiary},
        {L"exit-question", mExitQuestion},
    };
    for (const auto& [shownName, window] : windows)
        if (name == shownName)
            return window;
    return nullptr;
}

// Works on visibility and the cursor and does not itself end the pause, set the game state or
// touch the screen stack.
void CMenuScreens::HideAll()
{
    InitAll();
    for (CWindow* window : {mMainMenu, mPauseMenu, mNewGameOptions, mChooseControlsMenu, mOptions, mReadme, mSaveScreen,
                            mLoadingScreen, mAchievements, mBestiary, mExitQuestion})
        if (window)
            window->SetVisible(false, true);
    CRoot::GetSingleton()->ShowCursor(false);
}

// Called at each Show. The Init methods in this file return at once when their window exists, so
// repeated calls build only what is absent. UpdateOptions has no such place in a build step: it
// runs each time, and after InitOptions.
void CMenuScreens::InitAll()
{
    InitMainMenu();
    InitPauseMenu();
    InitExitQuestion();
    InitNewGameOptions();
    InitChooseControlsMenu();
    InitOptions();
    UpdateOptions();
    InitBindingOptions();
    InitReadmeScreen();
    InitSaveScreen();
    InitLoadingScreen();
    InitAchievementsScreen();
    InitBestiaryScreen();
}

// Sets the bits of the mask, or takes them away when clear is true, and then rebuilds the windows
// listed below, because a menu reads the flags only while it is being built.
void CMenuScreens::SetFlag(unsigned mask, bool clear)
{
    if (clear)
        mFlags &= ~mask;
    else
        mFlags |= mask;
    // The rows point into the key-binding windows that go now.
    mBindings[0].clear();
    // The rows have to go before the windows do, or they would point at removed widgets.
    mBindings[1].clear();
    for (CWindow** window :
         {&mMainMenu, &mPauseMenu, &mOptions, &mNewGameOptions, &mReadme, &mBindingOptions[0], &mBindingOptions[1]}) {
        // The null pointer is what makes the Init methods build the window anew.
        if (*window)
            (*window)->Remove();
        *window = nullptr;
    }
    // The rebuilt windows start where the removed ones did: at level 0.
    mDifficultyLevel = 0;
    // No screen is on the stack, so the windows are only rebuilt and none is brought up.
    if (mScreenStack.empty()) {
        InitAll();
        return;
    }
    // Shows again the screen that was on top, which rebuilds the removed windows with the new flags.
    const std::wstring top = mScreenStack.back();
    // The extra entry is the one ShowPrevious takes off first, so it returns to the same screen
    // and the stack ends as it began: options becomes options twice, then options once.
    mScreenStack.push_back(top);
    ShowPrevious();
    InitAll();
}

// --- Starting and leaving ---

void CMenuScreens::TryStartGame(const std::wstring& mode)
{
    // The control-scheme question is asked only when the marker file exists in the user directory.
    // Without a directory the game starts directly.
    const std::string userDir = mServices.mGetUserDir ? mServices.mGetUserDir() : std::string();
    if (!userDir.empty() && FileUtils::IsFileExists(userDir + FIRST_GAME_MARKER)) {
        // Kept for ChooseControls, whose click argument is the scheme's name and has no room for
        // the mode.
        mNewGameMode = mode;
        Show(L"choose-controls-menu");
        return;
    }
    StartGame(mode);
}

void CMenuScreens::ChooseControls(const std::wstring& scheme)
{
    // Keeps the low byte of each character, so a scheme's name arrives unchanged only if its
    // characters are all below 256.
    std::string narrow;
    for (wchar_t c : scheme)
        narrow += static_cast<char>(static_cast<unsigned long>(c) & 0xFF);
    // The scheme is set before the options are saved, so the saved options can include it, and the
    // game starts last.
    if (mServices.mSetControls)
        mServices.mSetControls(narrow, 0);
    if (mServices.mSaveOptions)
        mServices.mSaveOptions();
    StartGame(mNewGameMode);
}

void CMenuScreens::StartGame(const std::wstring& mode)
{
    // The bar set the difficulty as it moved; a game loaded since may have set another, so the level the bar shows
    // applies again now.
    if (mServices.mSetDifficultyLevel)
        mServices.mSetDifficultyLevel(mDifficultyLevel);
    // So does the arcade box, whatever the game before this one (or a loaded one) had.
    UpdateArcadeMode();
    // Called last, so that difficulty and arcade mode are already passed on when the new game is
    // made.
    if (mServices.mStartNewGame)
        mServices.mStartNewGame(mode);
}

void CMenuScreens::StartEditor()
{
    if (mServices.mStartEditor)
        mServices.mStartEditor();
}

void CMenuScreens::ExitGame()
{
    // Leaving from the pause menu saves the game first, and only when both the save and the
    // directory service are set. The window is closed after that, whether or not a save was made.
    if (GetState() == L"pause-menu" && mServices.mSaveGame && mServices.mGetUserDir)
        mServices.mSaveGame(mServices.mGetUserDir() + "/game.save", true, true);
    if (mServices.mCloseWindow)
        mServices.mCloseWindow();
}

// --- Main and pause menus ---

namespace {

// Turns a table of rows into buttons, each 40 percent wide and starting at 30 percent. The
// delegates keep pointers to the screens object, so it has to outlive the window.
void BuildMenu(CMenuScreens& screens, CWindow* window, const SMenuRow* rows, size_t count, float buttonHeight,
               bool withEditor)
{
    // Show and ShowPrevious are bound through the base class CScreens, the other operations
    // through CMenuScreens itself.
    CScreens* set = &screens;
    for (size_t i = 0; i < count; ++i) {
        const SMenuRow& row = rows[i];
        // The rows have fixed heights on the screen, so leaving out the editor's leaves a gap from
        // 75 to 85 rather than moving the exit button up.
        if (row.action == SMenuRow::START_EDITOR && !withEditor)
            continue;
        CButton* button = MakeButton(window, row.name, row.textKey, 30.f, row.y, 40.f, buttonHeight);
        switch (row.action) {
        case SMenuRow::SHOW:
            button->mClickCallbackArg = MakeDelegate(set, &CScreens::Show);
            // The argument is the screen's name, which the click hands to Show; a SHOW row
            // therefore needs a screen that is not null.
            button->mClickArgument = row.screen;
            break;
        case SMenuRow::SHOW_PREVIOUS:
            button->mClickCallback = MakeDelegate(set, &CScreens::ShowPrevious);
            break;
        case SMenuRow::START_EDITOR:
            button->mClickCallback = MakeDelegate(&screens, &CMenuScreens::StartEditor);
            break;
        case SMenuRow::EXIT_GAME:
            button->mClickCallback = MakeDelegate(&screens, &CMenuScreens::ExitGame);
            break;
        case SMenuRow::EXIT_TO_MAIN_MENU:
            button->mClickCallbackArg = MakeDelegate(&screens, &CMenuScreens::RunCommand);
            button->mClickArgument = L"exit-to-main-menu";
            break;
        }
    }
}

} // namespace

void CMenuScreens::InitMainMenu()
{
    if (mMainMenu)
        return;
    mMainMenu = MakeScreen("main-menu", MENU_BACKGROUND);
    // The flag is read here only, so a change of it needs the rebuild that SetFlag does.
    BuildMenu(*this, mMainMenu, MAIN_MENU, std::size(MAIN_MENU), MAIN_MENU_BUTTON_HEIGHT, (mFlags & FLAG_EDITOR) != 0);
}

void CMenuScreens::ShowMainMenuNotice(const std::wstring& text)
{
    // Clearing a notice that was never made needs no widget and does not build the menu.
    if (text.empty() && !mMainMenuNotice)
        return;
    InitMainMenu();
    if (!mMainMenuNotice) {
        // Left of the buttons (30 % to 70 % of the width), inside the menu's rim, from the first button down.
        mMainMenuNotice = MakeSmallText(mMainMenu, "main-menu-notice", L"", 3.f, 15.f, 25.f, 60.f);
        mMainMenuNotice->SetColor(sf::Color::White);
    }
    mMainMenuNotice->SetText(text);
    // An empty text hides the notice but keeps the widget for the next one.
    mMainMenuNotice->SetVisible(!text.empty());
}

bool CMenuScreens::IsMainMenuShown() const
{
    return mMainMenu && mMainMenu->GetVisible();
}

void CMenuScreens::InitPauseMenu()
{
    if (mPauseMenu)
        return;
    mPauseMenu = MakeScreen("pause-menu", MENU_BACKGROUND);
    // The pause menu's table has no editor row, so the last argument makes no difference to it.
    BuildMenu(*this, mPauseMenu, PAUSE_MENU, std::size(PAUSE_MENU), PAUSE_MENU_BUTTON_HEIGHT, false);
}

void CMenuScreens::InitExitQuestion()
{
    if (mExitQuestion)
        return;
    mExitQuestion = MakeScreen("exit-question", MENU_BACKGROUND);
    CLocalizator* locale = CLocalizator::GetSingleton();
    CTextArea* text = mExitQuestion->CreateTextArea("exit-question-text");
    text->SetBackgroundImage(TOOLTIP_BACKGROUND);
    text->SetPosition(15.f, 28.f, 70.f, 22.f, UNIT_PERCENT);
    text->SetFont(MenuFont(), static_cast<float>(locale->GetFontSize("MENU_EXIT_QUESTION")), UNIT_PIXEL);
    text->SetColor(sf::Color::White);
    text->SetCenter(true);
    text->SetText(locale->GetText("MENU_EXIT_QUESTION"));
    CButton* leave = MakeButton(mExitQuestion, "exit-confirm-button", "MENU_EXIT_CONFIRM", 30.f, 57.f, 40.f, 10.f);
    // Leaving goes through a console command, with the command line as the click argument.
    leave->mClickCallbackArg = MakeDelegate(this, &CMenuScreens::RunCommand);
    leave->mClickArgument = L"exit-to-main-menu";
    CButton* stay = MakeButton(mExitQuestion, "exit-cancel-button", "MENU_EXIT_CANCEL", 30.f, 68.f, 40.f, 10.f);
    // Goes back to the screen below the question on the stack, which is the pause menu when its
    // exit button led here.
    stay->mClickCallback = MakeDelegate(static_cast<CScreens*>(this), &CScreens::ShowPrevious);
}

// --- New-game options, control-scheme choice, readme ---

void CMenuScreens::InitNewGameOptions()
{
    if (mNewGameOptions)
        return;
    // The window's name differs from the screen's name "new-game-options"; UpdateArcadeMode finds
    // it as "ng-options", so the two have to change together.
    CWindow* window = MakeScreen("ng-options", OPTIONS_BACKGROUND);
    mNewGameOptions = window;
    // Rows step by 13 points, and the return button below goes on with the same step at 69.
    const struct
    {
        const char* name;
        const char* textKey;
        float y;
        const wchar_t* mode;
    } modes[] = {
        {"single-player-button", "MENU_1_PLAYER_TUTORIAL", 30.f, L"new-game-tutorial"},
        {"single-player-button", "MENU_1_PLAYER", 43.f, L"new-game"},
        {"hot-seat-button", "MENU_2_PLAYERS", 56.f, L"new-game-hs"},
    };
    for (const auto& m : modes) {
        CButton* button = MakeButton(window, m.name, m.textKey, 25.f, m.y, 50.f, 10.f);
        // Two players never get the control-scheme question.
        button->mClickCallbackArg = m.name == std::string("hot-seat-button")
                                        ? MakeDelegate(this, &CMenuScreens::StartGame)
                                        : MakeDelegate(this, &CMenuScreens::TryStartGame);
        button->mClickArgument = m.mode;
    }
    CButton* back = MakeButton(window, "return-button", "MENU_RETURN", 25.f, 69.f, 50.f, 10.f);
    back->mClickCallback = MakeDelegate(static_cast<CScreens*>(this), &CScreens::ShowPrevious);

    CLocalizator* locale = CLocalizator::GetSingleton();
    // Starts with the text of level 0, in line with the bar's starting value; the bar's callback
    // replaces it from then on.
    CTextArea* difficulty =
        MakeSmallText(window, "difficulty-string", locale->GetText("DIFFICULTY") + locale->GetText("DIFFICULTY_1"),
                      15.f, 23.f, 30.f, 4.f);
    CScrollBar* bar = window->CreateScrollBar("difficulty-bar");
    bar->SetPosition(45.f, 22.f, 20.f, 4.f, UNIT_PERCENT);
    bar->mSteps = DIFFICULTY_LEVELS;
    bar->mHandleRatio = 0.16f;
    bar->SetHandleImage(SCROLLBAR_HANDLE);
    bar->SetBackgroundImage(SCROLLBAR);
    bar->mOrientation = 0;
    bar->mValue = 0.f;
    bar->mStepCallback = MakeDelegate(this, &CMenuScreens::UpdateDifficultyString);
    // Handed to UpdateDifficultyString at each step, so the callback knows which text to change.
    bar->mStepArgument = difficulty;

    CCheckBox* arcade = window->CreateCheckBox("arcade");
    arcade->SetPosition(70.f, 22.f, 4.f, 5.f, UNIT_PERCENT);
    arcade->SetImage(CHECKBOX_TRUE, CHECKBOX_FALSE);
    arcade->mChecked = false;
    // Tied to the release of the button, after which UpdateArcadeMode reads the state of the box.
    arcade->SetCallback(MOUSE_RELEASE_LEFT, MakeDelegate(this, &CMenuScreens::UpdateArcadeMode));
    MakeSmallText(window, "arcade-txt", locale->GetText("ARCADE_MODE"), 75.f, 23.f, 15.f, 8.f);
}

void CMenuScreens::UpdateDifficultyString(void* textWidget, unsigned step)
{
    // The argument has to point to a CGUIObject, since the first cast is not checked. The second
    // one is: null, or a widget that is not a text area, ends the call here.
    auto* text = dynamic_cast<CTextArea*>(static_cast<CGUIObject*>(textWidget));
    if (!text)
        return;
    CLocalizator* locale = CLocalizator::GetSingleton();
    // Steps count from 0 and the locale keys from 1, so step 2 shows DIFFICULTY_3.
    const std::string key = "DIFFICULTY_" + std::to_string(step + 1);
    text->SetText(locale->GetText("DIFFICULTY") + locale->GetText(key.c_str()));
    // Held at 4 at most, for StartGame to apply again later.
    mDifficultyLevel = step < DIFFICULTY_LEVELS ? step : DIFFICULTY_LEVELS - 1;
    if (mServices.mSetDifficultyLevel)
        mServices.mSetDifficultyLevel(step);
}

void CMenuScreens::UpdateArcadeMode()
{
    // Looks the box up by name in the widget tree, so it needs no pointer of its own; when the
    // window is not there, no command is sent.
    CGUIObject* options = CRoot::GetSingleton()->FindObject("ng-options");
    auto* arcade = options ? dynamic_cast<CCheckBox*>(options->FindObject("arcade")) : nullptr;
    if (!arcade)
        return;
    RunCommand(std::wstring(L"set-arcade-mode ") + (arcade->mChecked ? L"on" : L"off"));
}

void CMenuScreens::InitChooseControlsMenu()
{
    if (mChooseControlsMenu)
        return;
    CWindow* window = MakeScreen("choose-controls-menu", OPTIONS_BACKGROUND);
    mChooseControlsMenu = window;
    CTextArea* header = window->CreateTextArea("header");
    header->SetPosition(0.f, 10.f, 100.f, 10.f, UNIT_PERCENT);
    header->SetFont(MenuFont(), 30.f, UNIT_PIXEL);
    header->SetText(CLocalizator::GetSingleton()->GetText("CHOOSE_CONTROLS_SCHEME"));
    header->SetCenter(true);

    using System::Input::CBindManager;
    // Counts the schemes that are shown, while i counts all of them. The place in the grid comes
    // from this one, so a skipped scheme leaves no hole.
    unsigned shown = 0;
    for (unsigned i = 0; i < CBindManager::GetBindManagersCount(0); ++i) {
        CBindManager* scheme = CBindManager::GetBindManagerAt(i, 0);
        if (!scheme || !scheme->GetShowOnFirstGame())
            continue;
        // Two columns filled row by row: the fourth button has shown = 3, so column 1 and row 1,
        // which puts it at 50 percent across and 45 down. Six fit; a seventh would start at 75,
        // where the return button is.
        const unsigned column = shown % 2;
        const unsigned row = shown / 2;
        CButton* button = window->CreateButton("controls" + std::to_string(i));
        button->SetPosition(10.f + 40.f * static_cast<float>(column), 30.f + 15.f * static_cast<float>(row), 40.f, 10.f,
                            UNIT_PERCENT);
        button->SetImage(BUTTON_UP, BUTTON_HOVER, BUTTON_DOWN);
        button->SetFont(MenuFont(), 20.f, UNIT_PIXEL);
        button->SetText(scheme->GetName());
        button->SetCenter(true);
        button->mClickCallbackArg = MakeDelegate(this, &CMenuScreens::ChooseControls);
        // The scheme's name is both caption and argument, and ChooseControls passes it on to
        // select the scheme.
        button->mClickArgument = scheme->GetName();

        // Made at the root and not in the window, so it gets a layer of its own and is not bound
        // to the button's rectangle.
        CTextArea* tooltip = CRoot::GetSingleton()->CreateTextArea("choose-controls" + std::to_string(i) + "_tooltip",
                                                                   true, TOOLTIP_LAYER);
        // The height of 0 is only a start: automatic height, switched on below, fits it to the
        // text.
        tooltip->SetPosition(0.f, 0.f, TOOLTIP_WIDTH, 0.f, UNIT_PIXEL);
        tooltip->SetBackgroundImage(TOOLTIP_BACKGROUND);
        tooltip->SetVisible(false, true);
        tooltip->SetAutoHeight(true);
        tooltip->SetFont(DialogFont(), SMALL_TEXT, UNIT_PIXEL);
        tooltip->SetPadding(TOOLTIP_MARGIN, TOOLTIP_MARGIN, TOOLTIP_MARGIN, TOOLTIP_MARGIN, UNIT_PIXEL);
        tooltip->SetText(scheme->GetControlsMenuDescription() + L"\n" + scheme->GetControlsDescription());
        // Left-column descriptions open to the right of their button, right-column ones to the left.
        tooltip->SetScrollOffset({column == 0 ? TOOLTIP_WIDTH : -TOOLTIP_WIDTH, TOOLTIP_MARGIN});
        button->SetTooltip(tooltip);
        ++shown;
    }
    CButton* back = window->CreateButton("return");
    back->SetPosition(30.f, 75.f, 40.f, 10.f, UNIT_PERCENT);
    back->SetImage(BUTTON_UP, BUTTON_HOVER, BUTTON_DOWN);
    back->SetFont(MenuFont(), 20.f, UNIT_PIXEL);
    back->SetText(CLocalizator::GetSingleton()->GetText("MENU_RETURN"));
    back->SetCenter(true);
    back->mClickCallback = MakeDelegate(static_cast<CScreens*>(this), &CScreens::ShowPrevious);
}

void CMenuScreens::InitReadmeScreen()
{
    if (mReadme)
        return;
    CWindow* window = MakeScreen("readme-screen", OPTIONS_BACKGROUND);
    mReadme = window;
    CLocalizator* locale = CLocalizator::GetSingleton();

    // The texts go into the scroll panel, the return button into the window, so the button stays
    // in place while the text scrolls.
    CScrollPanel* panel = MakeScrollFrame(window, "readme");

    // The logo stands in the console's lettering, bold; the read-me itself starts half a panel down, below it.
    CTextArea* logo = panel->CreateTextArea("readme-ascii-logo");
    logo->SetPosition(0.f, 0.f, 100.f, 0.f, UNIT_PERCENT);
    logo->SetFont(locale->GetFont(FONT_CONSOLE), static_cast<float>(locale->GetFontSize("README_ASCII_LOGO")),
                  UNIT_PIXEL);
    logo->SetText(locale->GetText("README_ASCII_LOGO"));
    // Text areas offer no bold setting used here, so the style is set on the SFML text directly,
    // if there is one.
    if (sf::Text* drawn = logo->GetSFString())
        drawn->setStyle(sf::Text::Bold);
    logo->SetAutoHeight(true);

    CTextArea* text = panel->CreateTextArea("readme-panel-text");
    text->SetPosition(0.f, 50.f, 100.f, 0.f, UNIT_PERCENT);
    text->SetFont(DialogFont(), locale->GetFontSize("README_TEXT"), UNIT_PIXEL);
    text->SetText(locale->GetText("README_TEXT"));
    text->SetAutoHeight(true);

    CButton* back = MakeButton(window, "readme-return-button", "MENU_RETURN", 30.f, 80.f, 40.f, 10.f);
    back->mClickCallback = MakeDelegate(static_cast<CScreens*>(this), &CScreens::ShowPrevious);
}

// --- The loading window ---

void CMenuScreens::InitLoadingScreen()
{
    if (mLoadingScreen)
        return;
    // In front of the game's windows (the HUD that the map a save loads shows at once): the loading screen covers
    // all under it.
    mLoadingScreen = CRoot::GetSingleton()->CreateWindow("loading-screen", true, LOADING_LAYER);
    mLoadingScreen->SetPosition(0.f, 0.f, 100.f, 100.f, UNIT_PERCENT);
    mLoadingScreen->SetBackgroundImage(LOADING_BACKGROUND);
    mLoadingScreen->SetVisible(false, true);

    // What the load does and how far it is, low on the screen: a line of text over a bar.
    mLoadingText = mLoadingScreen->CreateTextArea("loading-progress-text");
    mLoadingText->SetPosition(10.f, 80.f, 80.f, 6.f, UNIT_PERCENT);
    mLoadingText->SetFont(MenuFont(), LOADING_TEXT_PIXELS, UNIT_PIXEL);
    mLoadingText->SetColor(sf::Color::White);
    mLoadingText->SetCenter(true);
    CImageBox* frame = mLoadingScreen->CreateImageBox("loading-progress-frame");
    frame->SetPosition(20.f, 87.f, 60.f, 3.5f, UNIT_PERCENT);
    frame->AddImageToSequence(LOADING_BAR_FRAME);
    mLoadingBar = frame->CreateProgressBar("loading-progress-bar");
    // In percent of the frame, not of the screen: the bar covers 0.5 to 99.5 across and 10 to 87
    // down, which leaves the frame's rim visible.
    mLoadingBar->SetPosition(0.5f, 10.f, 99.f, 77.f, UNIT_PERCENT);
    mLoadingBar->SetProgressImage(LOADING_BAR_FILL);
    mLoadingBar->FillFromLeft();
    mLoadingBar->mValue = 0.f;
    mLoadingText->SetText(CLocalizator::GetSingleton()->GetText("LOADING_WAIT"));
}

// Brings the text and the bar up to date but does not show the window; that is left to
// Show(L"loading").
void CMenuScreens::ShowLoadProgress()
{
    // Creates the text and the bar if needed, as both are used below without a check.
    InitLoadingScreen();
    const char* work = LoadProgress::WorkText();
    const float fraction = LoadProgress::Fraction();
    mLoadingBar->mValue = fraction;
    mLoadingBar->MarkChanged();
    std::wstring line = CLocalizator::GetSingleton()->GetText(work ? work : "LOADING_WAIT");
    // The percentage is cut, not rounded: a fraction of 0.427 gives 42%, and 100% appears only
    // once the fraction reaches 1. With no work named, the plain waiting text stands without a
    // number.
    if (work)
        line += L" " + std::to_wstring(static_cast<int>(fraction * 100.f)) + L"%";
    mLoadingText->SetText(line);
}

void CMenuScreens::ShowAgainUnderLoading()
{
    // Taken out and cleared first, so the menu is given back once at most. If the loading window
    // is still visible, the menu stays hidden and is forgotten.
    CWindow* menu = mUnderLoading;
    mUnderLoading = nullptr;
    // Made visible directly and not through Show, so the screen stack gets no second entry for it.
    if (menu && !mLoadingScreen->GetVisible())
        menu->SetVisible(true, true);
}

// Hides the loading window at once, or with animate slides it one step sideways per call. The
// caller repeats the call while the answer is true. Hiding at once keeps the remembered menu, so
// ShowAgainUnderLoading can follow.
bool CMenuScreens::HideLoadingScreen(bool animate)
{
    InitLoadingScreen();
    if (!animate)
        mLoadingScreen->SetVisible(false, true);
    if (!mLoadingScreen->GetVisible())
        return false;
    const float width = CRoot::GetConfiguredResolution().x;
    // Each step keeps a share of the distance still to go and takes off one more pixel. With a
    // share of 0.9 and a width of 1000 the offset would go from 0 to 101 and then to 191.9.
    // Without the extra pixel the steps would shrink towards the edge and might not reach it.
    const float x = width - LOADING_SLIDE_KEEP * (width - mLoadingScreen->GetScrollOffset().x) + 1.f;
    mLoadingScreen->SetScrollOffset({x, 0.f});
    if (x >= width) {
        // Back to 0 before hiding, so the next load finds the picture in its place.
        mLoadingScreen->SetScrollOffset({0.f, 0.f});
        mLoadingScreen->SetVisible(false, true);
        // A load the game scheduled leaves for play, not for the menu it was started from.
        mUnderLoading = nullptr;
    }
    mLoadingScreen->MarkChanged();
    return mLoadingScreen->GetVisible();
}

} // namespace GUI
