#pragma once
// The menu screens around play: main menu, pause menu, new-game options, control-scheme choice, options, the
// two key-binding screens, readme, save and load screen, the loading window, achievements and bestiary. Each is
// one full-screen window under the widget root, built the first time any screen is shown and kept for the rest
// of the run (SetFlag alone rebuilds some). Screens are addressed by wide names; a stack of the names shown lets
// every screen go back to the one that opened it, and showing a menu pauses the game.
//
// A member of CLogic, which shows "main-menu" when it is built, "pause-menu" on Escape during play, "loading"
// while a map loads, and empties the stack when play starts. The set lives in the engine and reaches the game
// flow, the options and the command interpreter only through SMenuServices, which CLogic and the game object fill
// in; a service left unset does nothing. The windows belong to the widget tree; the set keeps plain pointers.

#include "GUI/CScreens.h"
#include "Utils/Delegate.h"

#include <deque>
#include <stack>
#include <string>
#include <vector>

namespace GUI {

class CWindow;
class CTextArea;
class CKeyReader;

// What the menus ask of the game above the engine.
struct SMenuServices
{
    CDelegate<const std::wstring&()> mGetState;
    CDelegate<void(const std::wstring&)> mSetState;
    CDelegate<void(const std::wstring&)> mStartNewGame;
    CDelegate<void()> mStartEditor;
    CDelegate<void(unsigned)> mSetDifficultyLevel;
    CDelegate<void(const std::string&, bool, bool)> mSaveGame;
    CDelegate<void(const std::wstring&)> mRunCommand;
    // The game's paused flag.
    CDelegate<void(bool)> mSetPaused;
    CDelegate<void()> mCloseWindow;
    CDelegate<const std::string&()> mGetUserDir;
    CDelegate<void(const std::string&, int)> mSetControls;
    CDelegate<bool()> mSaveOptions;
};

class CMenuScreens : public CScreens
{
public:
    // Bit 0 of the flag word: the main menu shows an editor button.
    static constexpr unsigned FLAG_EDITOR = 1;
    static constexpr const char* MENU_BACKGROUND = "data/GUI/bg-mainmenu.jpg";
    static constexpr const char* OPTIONS_BACKGROUND = "data/GUI/bg-options.jpg";
    static constexpr const char* LOADING_BACKGROUND = "data/GUI/loading-screen.jpg";
    static constexpr const char* FIRST_GAME_MARKER = "/first_game";
    // Share of the loading window's remaining way that is left after one slide step.
    static constexpr float LOADING_SLIDE_KEEP = 0.95f;

    // A row of a key-binding screen: the action, its caption and its key reader.
    struct keyBinding
    {
        std::string action;
        CTextArea* caption = nullptr;
        CKeyReader* reader = nullptr;
    };

    // Builds no window.
    CMenuScreens() = default;
    ~CMenuScreens() override = default;

    void Show(const std::wstring& name) override;
    void ShowPrevious() override;
    // Builds every window, hides the menus (not the key-binding screens) and the cursor.
    void HideAll();
    void InitAll();
    // Clears (clear true) or sets the mask bits of the flag word, then rebuilds the windows that depend on it.
    void SetFlag(unsigned mask, bool clear);
    unsigned GetFlags() const { return mFlags; }

    // "new-game" or "new-game-tutorial": asks for a control scheme first while the first-game marker exists.
    void TryStartGame(const std::wstring& mode);
    // A scheme button of the control-scheme choice: player 0 takes the scheme, then the waiting game starts.
    void ChooseControls(const std::wstring& scheme);
    // Starts a game of the mode at the difficulty the new-game options show.
    void StartGame(const std::wstring& mode);
    // Saves the game when leaving from the pause menu, then closes the window.
    void ExitGame();
    // The editor button.
    void StartEditor();
    // Runs a console line (the pause menu's exit button, the arcade box).
    void RunCommand(const std::wstring& line);

    void InitMainMenu();
    void InitPauseMenu();
    void InitNewGameOptions();
    void InitChooseControlsMenu();
    void InitReadmeScreen();
    void InitOptions();
    void InitBindingOptions();
    void InitSaveScreen();
    void InitLoadingScreen();
    void InitAchievementsScreen();
    void InitBestiaryScreen();

    // Hides the loading window at once (animate false) or slides it one step further to the right; answers
    // whether it is still visible.
    bool HideLoadingScreen(bool animate);

    // The refreshes of the options, key-binding, save and load, achievements and bestiary screens; their
    // windows are still empty, so there is nothing to refresh yet.
    void UpdateOptions() {}
    void StoreOptions() {}
    void RestoreOptions() {}
    void CancelOptions();
    void UpdateBindingOptions(void*) {}
    void UpdateSaveScreen(bool) {}
    void UpdateAchievementsScreen() {}
    void UpdateBestiaryScreen() {}

    // The difficulty bar's step callback: shows the level's name; the level applies when a game starts.
    void UpdateDifficultyString(void* textWidget, unsigned step);
    // The arcade box's release callback.
    void UpdateArcadeMode();

    // The level the difficulty bar shows, 0 to 4.
    unsigned GetChosenDifficultyLevel() const { return mDifficultyLevel; }

    CWindow* mMainMenu = nullptr;
    CWindow* mPauseMenu = nullptr;
    CWindow* mNewGameOptions = nullptr;
    CWindow* mChooseControlsMenu = nullptr;
    CWindow* mOptions = nullptr;
    CWindow* mBindingOptions[2] = {nullptr, nullptr};
    CWindow* mReadme = nullptr;
    // The save and load screen; an empty window "save-screen" until the screen itself is built.
    CWindow* mSaveScreen = nullptr;
    CWindow* mLoadingScreen = nullptr;
    CWindow* mAchievements = nullptr;
    CWindow* mBestiary = nullptr;
    // Newest on top.
    std::stack<std::wstring, std::deque<std::wstring>> mScreenStack;
    std::wstring mNewGameMode;
    std::vector<keyBinding> mBindings[2];

    SMenuServices mServices;

private:
    void SetPaused(bool paused);
    std::wstring GetState() const;
    // An empty full-screen window on the options background, for the screens built later.
    CWindow* MakeEmptyScreen(const std::string& name);

    unsigned mFlags = 0;
    unsigned mDifficultyLevel = 0;
};

} // namespace GUI
