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
#include "Utils/DataFiles.h"
#include "Utils/Delegate.h"

#include <SFML/Graphics/Color.hpp>

#include <string>
#include <vector>

struct SAnimation;

namespace GUI {

class CWindow;
class CTextArea;
class CProgressBar;
class CKeyReader;
class CSaveScreen;

// The options as the options screen shows and writes them; the volumes are fractions 0 to 1.
struct SOptionValues
{
    unsigned width = 0;
    unsigned height = 0;
    unsigned bpp = 0;
    bool fullscreen = false;
    bool vsync = true;
    bool stereo = true;
    float soundVolume = 1.f;
    float musicVolume = 1.f;
    // The scheme each player has chosen, as the options keep it.
    std::string controls[2];
};

// A full-screen video mode.
struct SVideoMode
{
    unsigned width = 0;
    unsigned height = 0;
    unsigned bpp = 0;
};

// What the bestiary screen shows of one monster.
struct SBestiaryEntry
{
    // The figure: the default animation of the template's first animation set; null when it has none.
    SAnimation* figure = nullptr;
    sf::Color color = sf::Color::White;
    std::wstring name;
    std::wstring description;
    std::wstring stats;
};

// What the achievements screen shows of one achievement; the texts are data texts ("$" keys or UTF-8).
struct SAchievementEntry
{
    std::string name;
    std::string description;
    std::string image;
    bool completed = false;
};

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

    // --- The options, key-binding, bestiary, achievements and save and load screens ---
    CDelegate<SOptionValues()> mGetOptions;
    // The library's full-screen modes in its order, and the desktop's bits per pixel; unset: asked of the library.
    CDelegate<std::vector<SVideoMode>()> mGetVideoModes;
    CDelegate<unsigned()> mGetDesktopBpp;
    CDelegate<void(float)> mSetSoundVolume;
    CDelegate<void(float)> mSetMusicVolume;
    CDelegate<void(bool)> mSetStereo;
    // Width, height, bits per pixel, full screen: stored only; mUpdateWindow makes the window anew.
    CDelegate<void(unsigned, unsigned, unsigned, bool)> mSetVideoMode;
    CDelegate<void(bool)> mSetVSync;
    CDelegate<void()> mUpdateWindow;
    // The flags of the player's control scheme at an index of the player's key maps (player, index).
    CDelegate<int(int, unsigned)> mGetSchemeFlags;
    CDelegate<void(int, int)> mSetUserControlsFlags;
    // Scheme, action, key, player: records a key of the user's scheme.
    CDelegate<void(const std::string&, const std::string&, int, int)> mSetKeyBinding;
    // The template names of the bestiary in byte order, and one monster's figure and texts (false: no enemy).
    CDelegate<std::vector<std::string>()> mGetBestiary;
    CDelegate<bool(const std::string&, SBestiaryEntry&)> mGetBestiaryEntry;
    CDelegate<std::vector<SAchievementEntry>()> mGetAchievements;
    // The saves: whether one can be loaded, its first-line time, saving into a path (with the thumbnail and the
    // players' positions; true when written) and loading one at a difficulty level (-1: the save's own) behind
    // the loading screen (true when the load was taken up).
    CDelegate<bool(const std::string&)> mCanLoadGame;
    CDelegate<std::wstring(const std::string&)> mGetGameInfo;
    CDelegate<bool(const std::string&)> mSaveGameTo;
    CDelegate<bool(const std::string&, int)> mLoadGame;
    CDelegate<float()> mGetDifficultyFactor;
    CDelegate<void()> mReturnToGame;
};

class CMenuScreens : public CScreens
{
public:
    // Bit 0 of the flag word: the main menu shows an editor button.
    static constexpr unsigned FLAG_EDITOR = 1;
    static constexpr const char* MENU_BACKGROUND = "data/GUI/bg-mainmenu.jpg";
    static constexpr const char* OPTIONS_BACKGROUND = DataFiles::OPTIONS_BACKGROUND;
    static constexpr const char* LOADING_BACKGROUND = DataFiles::LOADING_BACKGROUND;
    static constexpr const char* LOADING_BAR_FRAME = DataFiles::BOSS_BAR_FRAME;
    static constexpr const char* LOADING_BAR_FILL = DataFiles::BOSS_BAR_FILL;
    static constexpr float LOADING_TEXT_PIXELS = 26.f;
    // In front of the game screens' windows (the HUD, the dialogs, the overlays), behind the cursor and notices.
    static constexpr int LOADING_LAYER = 10;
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
    ~CMenuScreens() override;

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
    // The pause menu's "Exit" asks first ("exit-question"): progress since the last save is lost.
    void InitExitQuestion();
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
    // Shows again the menu that the loading screen covered, once it is down (a load the game did not schedule, which
    // put the loading screen over a menu without leaving it).
    void ShowAgainUnderLoading();
    // The loading window's bar and line follow the load under way: what it does and how far it is.
    void ShowLoadProgress();

    // --- The options screen. Nothing applies before its save button. ---
    // Puts the options in force on the widgets.
    void UpdateOptions();
    // Keeps the widgets' values (volumes snapped to the bars' steps) and sets both binding screens' boxes from
    // the chosen schemes.
    void StoreOptions();
    // Puts the kept values back on the widgets (not the resolution).
    void RestoreOptions();
    // Applies and saves the options, makes the window anew only when its mode or full screen changed, goes back.
    void SaveOptions();
    void CancelOptions();
    // "1024 x 768 x 32".
    static std::wstring GenVideoMode(int width, int height, int bitsPerPixel);
    // The options of the resolution list: the modes at the desktop's depth, in the given order.
    static std::vector<std::wstring> ListVideoModes(const std::vector<SVideoMode>& modes, unsigned desktopBpp);
    // A volume bar's value snapped down to one of its steps.
    static float SnapToSteps(float value, unsigned steps);

    // --- The key-binding screens ---
    // The shown action groups of the four boxes.
    static int ShownBindingGroups(bool absolute, bool mouseLook, bool mouseCast, bool separateSeq);
    // The player number as a pointer-sized value: keeps the options' unsaved values and rebuilds the rows.
    void UpdateBindingOptions(void* player);
    void ShowBindingOptions(const std::wstring& screenName);
    void SaveBindingOptions(const std::wstring& player);
    // A key reader started waiting: its screen stands twice on the stack until the key comes.
    void PushScreen(const std::wstring& name);
    void PopScreen();

    // --- The save and load, achievements and bestiary screens ---
    void UpdateSaveScreen(bool save);
    void UpdateAchievementsScreen();
    void UpdateBestiaryScreen();
    void UpdateBestiaryTooltip(const std::wstring& templateName);
    // Columns of a grid: at least one, however narrow the panel.
    static unsigned GridColumns(float panelShare, float screenWidth, float pitch);
    CSaveScreen* GetSaveScreen() const { return mSaveScreenObject; }

    // The difficulty bar's step callback: shows the level's name; the level applies when a game starts.
    void UpdateDifficultyString(void* textWidget, unsigned step);
    // The arcade box's release callback.
    void UpdateArcadeMode();

    // The level the difficulty bar shows, 0 to 4.
    unsigned GetChosenDifficultyLevel() const { return mDifficultyLevel; }

    // The window shown under a screen name (the save screen answers to "save-screen" and "load-screen"); null
    // for an unknown name or a window not built yet.
    CWindow* GetScreenWindow(const std::wstring& name) const;
    // The names shown, oldest first: the last is on top, and each screen goes back to the one below it.
    const std::vector<std::wstring>& GetScreenStack() const { return mScreenStack; }
    // Play starts or a game loads: there is no menu left to go back to.
    void ClearScreenStack() { mScreenStack.clear(); }
    // The mode of the game that waits for the control-scheme choice.
    const std::wstring& GetWaitingGameMode() const { return mNewGameMode; }
    // A key-binding screen's rows as last built (player 0 or 1).
    const std::vector<keyBinding>& GetBindingRows(unsigned player) const { return mBindings[player]; }
    // What the menus ask of the game; CLogic and the game object fill it in.
    SMenuServices& GetServices() { return mServices; }

    // A line the player reads on the main menu (a game or a map that could not start): it stands in the free column
    // left of the menu's buttons, covering none of them at any window size, until it is replaced; an empty text
    // takes it away. Shown with the main menu only.
    void ShowMainMenuNotice(const std::wstring& text);
    // The notice's text area; null until a notice was shown.
    CTextArea* GetMainMenuNotice() const { return mMainMenuNotice; }
    // Whether the main menu is on screen.
    bool IsMainMenuShown() const;

private:
    void SetPaused(bool paused);
    std::wstring GetState() const;

    // The widget of a window by name and kind; null when missing.
    template <typename T> T* Find(CWindow* window, const std::string& name) const;
    SOptionValues GetOptionValues() const;

    CWindow* mMainMenu = nullptr;
    CTextArea* mMainMenuNotice = nullptr;
    CWindow* mPauseMenu = nullptr;
    CWindow* mExitQuestion = nullptr;
    CWindow* mNewGameOptions = nullptr;
    CWindow* mChooseControlsMenu = nullptr;
    CWindow* mOptions = nullptr;
    CWindow* mBindingOptions[2] = {nullptr, nullptr};
    CWindow* mReadme = nullptr;
    // The save and load screen; an empty window "save-screen" until the screen itself is built.
    CWindow* mSaveScreen = nullptr;
    CWindow* mLoadingScreen = nullptr;
    // The menu shown when the loading screen went up over it, until another screen is shown.
    CWindow* mUnderLoading = nullptr;
    CProgressBar* mLoadingBar = nullptr;
    CTextArea* mLoadingText = nullptr;
    CWindow* mAchievements = nullptr;
    CWindow* mBestiary = nullptr;
    // The options' values as the player left them on the screen, unsaved.
    bool mStoredFullscreen = false;
    bool mStoredVSync = true;
    bool mStored3DSound = true;
    float mStoredSoundVolume = 1.f;
    float mStoredMusicVolume = 1.f;
    std::wstring mStoredControls[2];
    std::wstring mStoredResolution;
    // Newest last.
    std::vector<std::wstring> mScreenStack;
    std::wstring mNewGameMode;
    std::vector<keyBinding> mBindings[2];

    SMenuServices mServices;

    unsigned mFlags = 0;
    unsigned mDifficultyLevel = 0;
    CSaveScreen* mSaveScreenObject = nullptr;
    // The row of each player whose key reader waits for a key, with the key it had; row -1 when none waits.
    struct SReading
    {
        int row = -1;
        int oldKey = -1;
    } mReading[2];
};

} // namespace GUI
