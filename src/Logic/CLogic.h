#pragma once
// The game-flow singleton: the game state, the menu and in-game screen sets, new game, save and load.
//
// States: "main-menu", "playing", "pause-menu", "death" (a killed player is gone; counts down 120 steps),
// "death-ready-to-restart" (the game-over screen offers the way back to the main menu) and "editor". Each step
// it updates the world unless input is suspended; during play it refreshes the HUDs. Escape pauses play (or
// closes an open overlay or the console), goes back one menu elsewhere, and in the editor closes the console or
// else asks the editor to leave;
// each player's "Help" and "Abilities" keys toggle that player's help and ability overlays; F10 takes a
// screenshot in every state. In arcade mode the score is shown over play.
//
// The composition root makes it and hands it what it drives above and beside the world once all of it stands: the
// engine services (Attach) and the map editor (SetEditor). What the world tells the game flow reaches it through the
// game's host of the world (World::IGameHost), which the root installs.

#include "GUI/CGameScreens.h"
#include "GUI/CMenuScreens.h"
#include "GUI/CScoreDisplay.h"
#include "Logic/CGameRules.h"
#include "Platform/IFrameListener.h"
#include "Platform/IKeyListener.h"
#include "Platform/IMouseListener.h"
#include "Utils/CSingleton.h"

#include "Platform/CScreenImage.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

class CCamera;
class CConsole;
class CGraphicalEffects;
class CMessageSystem;
class CPlayer;
class IMapEditor;

namespace GUI {
class CCutscenePlayer;
class CDialogDisplayer;
class CHud;
} // namespace GUI

class CLogic : public CSingleton<CLogic>, public IFrameListener, public IKeyListener, public IMouseListener
{
public:
    CLogic();
    // The composition root owns the physical manager the game flow steps; the game flow's end only says so.
    ~CLogic() override;

    // "main-menu", "playing", "pause-menu", "death", "death-ready-to-restart" or "editor".
    const std::wstring& GetState() const { return mState; }
    // Stores the state; "playing" also shows the HUD, "death" starts a full countdown.
    void SetState(const std::wstring& state);

    GUI::CMenuScreens* GetMenuScreens() { return &mMenuScreens; }
    GUI::CGameScreens* GetGameScreens() { return &mGameScreens; }
    GUI::CHud* GetHud(unsigned player) { return player < 2 ? mGameScreens.GetHud(player) : nullptr; }

    // Shows the loading screen (true), or hides it, at once or by sliding it one step further; returns
    // whether the loading screen is (still) visible.
    bool ShowLoading(bool show, bool instant);
    void ShowLoadProgress() { mMenuScreens.ShowLoadProgress(); }

    // --- New game, saved games and their thumbnails (CLogicSaves.cpp) ---
    // Writes the current game as a console script to path (a temporary file renamed over it), and the thumbnail
    // beside it. Only while a game runs on a loaded map ("playing", "pause-menu"; "death" writes the last save
    // again): otherwise nothing is written and a message says so, so that a good save is never replaced by an
    // empty one. Answers whether the save was written; a failure keeps the old file and is printed.
    bool TrySaveGame(const std::string& path, bool thumbnail, bool positions);
    void SaveGame(const std::string& path, bool thumbnail, bool positions) { TrySaveGame(path, thumbnail, positions); }
    // Rebuilds the text of a save (positions: where the players stand too). In "death" the last text stays; in
    // "editor" and without a map nothing is built. Answers whether a text is ready.
    bool PrepareToSaveGame(bool positions);
    const std::string& GetPreparedSave() const { return mSaveText; }
    // One player's lines of a save: the player, its skill points, the abilities bought, the shared triggers
    // chosen and every filled ability-bar slot.
    static std::string SerializePlayer(CPlayer& player, unsigned number);
    // The save's path with ".save" replaced by ".jpg".
    static std::string GetThumbnailPath(const std::string& savePath);
    // The image written beside the next save; "capture-screen" sets it.
    void SetGameThumbnail(const Platform::CScreenImage& image);
    bool CanLoadGame(const std::string& path);
    // Runs the save (its own lines restricted to what a save holds), fills the players' hit points and goes on
    // playing; false, with nothing changed, when the file cannot be read or is larger than any save
    // (GUI::CSaveScreen::MAX_SAVE_BYTES), which the player is told. A save whose map does not load leaves the
    // player on the main menu with a message naming the map, and answers false.
    bool LoadGame(const std::string& path);
    // Loads the save in a later pass of the loop, behind the loading screen with its bar, reading the file once
    // there. level: the difficulty level to put on its difficulty line first, or -1 to keep the save's own.
    void ScheduleLoadGame(const std::string& path, int level);
    // The automatic save the loop writes after a scheduled load; a save just loaded is not written again over it.
    void SaveAfterLoading(const std::string& path);
    // What a save slot shows: the time of the save from its first line, "YYYY.MM.DD hh:mm:ss".
    std::wstring GetGameInfo(const std::string& path);
    // Forgets what belongs to the running game before a new or a saved one starts: effects, messages, the story.
    void ClearGameState();
    // Where a script's own lines come from, as the interpreter restricts them.
    enum EScriptPlace : unsigned
    {
        SCRIPT_ANY = 0,
        SCRIPT_SAVE = 1,
        SCRIPT_BESTIARY = 2,
    };
    // Runs the script at path ("exec" with the path as one word); its own lines only as the place allows.
    static void RunScript(const std::string& path, EScriptPlace place);
    // Clears the game's paused and input-suspended flags.
    static void ResumeInput();
    // Whether something of play holds the input: a cutscene, a dialog, an overlay, the game-over screen or the
    // editor. A key pressed meanwhile never lifts the hold.
    bool IsInputHeld() const;
    // The automatic save of the user directory ("game.save"); empty while the user directory is unknown.
    std::string GetAutoSavePath();
    // Runs one console line at once (the player's death takes its thumbnail through it).
    void RunCommand(const std::wstring& line);

    void StartNewGame(const std::wstring& script);
    // Sets the view on the players at once and has it trail them (a new or loaded game, a cutscene's end);
    // nothing without a player.
    void FollowPlayers();

    // What the interface asks of play: whether a player steers with the mouse (the cursor must stay), and the
    // background of both players' ability-bar slots.
    bool IsCursorNeededByPlay();
    void SetAbilityBarsBackground(const std::string& path);

    // --- Game flow the menus need: difficulty, the editor, Escape between play and the pause menu ---
    // Levels 0 to 4 set the difficulty factor from the table; another level changes nothing.
    void SetDifficultyLevel(unsigned level);
    // Clears the world and opens the editor screen.
    void StartEditor();
    // Hides the menus and the overlay and goes on playing.
    void ReturnToGame();
    // Destroys every physical and leaves the current map, keeping it among the visited ones. Inside a pass of
    // the world (a line run by an effect or a quest) it waits for the end of the step.
    void Clear();
    // Main-menu music, a clean world, a thumbnail, and the main menu; deferred like Clear inside a pass.
    void ExitToMainMenu();
    // The game-over screen's exit: back to the main menu once the death countdown has ended.
    void CheckRestart();
    // The overlay a key opened ("controls0", "controls1", "abilities0", "abilities1"), empty when none.
    const std::wstring& GetOpenOverlay() const { return mOpenOverlay; }
    void KeyPressed(const Platform::KeyEvent& key) override;
    // Logic steps from "death" to "death-ready-to-restart" (3 s).
    static constexpr float DEATH_SECONDS = 3.f;
    // Difficulty factor to level.
    std::map<float, unsigned> mDifficultyLevels = {{1.0f, 0}, {1.2f, 1}, {1.5f, 2}, {2.0f, 3}, {3.0f, 4}};

    void FrameStarted(float dt) override;
    bool FramesDuringPause(EPauseVariant variant) override { return variant == PV_INPUT_SUSPENDED; }

    // Score and difficulty of the running game, and the arcade flag templates read: the world's rules
    // (World::Rules()), which the game flow sets and the world reads on its own.
    float GetDifficultyFactor() const { return World::Rules().GetDifficultyFactor(); }
    void SetDifficultyFactor(float factor) { World::Rules().SetDifficultyFactor(factor); }
    void ScoreGained(unsigned points) { World::Rules().ScoreGained(points); }
    unsigned GetScore() const { return World::Rules().GetScore(); }
    void SetScore(unsigned score) { World::Rules().SetScore(score); }
    bool IsArcadeMode() const { return World::Rules().IsArcadeMode(); }
    void SetArcadeMode(bool arcade) { World::Rules().SetArcadeMode(arcade); }
    // One step of the world while playing: every physical in list order, inside a pass of the registry so that
    // nothing is deleted under the loop.
    void UpdatePhysicals(float dt);

    // The engine services the game flow drives, which the composition root hands over once it has made them all: the
    // console and the camera, the cutscene, the dialog, the graphical effects and the messages. Each is null while
    // not handed, as in a test that made the controller without them, and the game flow then does without it.
    struct SEngineServices
    {
        CConsole* mConsole = nullptr;
        CCamera* mCamera = nullptr;
        GUI::CCutscenePlayer* mCutscene = nullptr;
        GUI::CDialogDisplayer* mDialog = nullptr;
        CGraphicalEffects* mEffects = nullptr;
        CMessageSystem* mMessages = nullptr;
    };
    void Attach(const SEngineServices& engine) { mEngine = engine; }
    // The map editor, which lives above the world; the root hands it over. Null while not handed: the editor state
    // then opens the editor screen alone.
    // Whether a console line may leave the editor now: true outside the editor and when nothing unsaved would be
    // lost; otherwise the editor asks and runs leave on the user's "leave".
    bool MayLeaveEditor(std::function<void()> leave);
    void SetEditor(IMapEditor* editor) { mEditor = editor; }

private:
    // Fills the menus' services with the game flow's, the game object's and the interpreter's operations.
    void HookMenus();
    // The key rules of play: Escape and the overlay keys.
    void PlayKeyPressed(const Platform::KeyEvent& key);
    // The overlay toggled by this key in play, or the open one when the key toggles none.
    std::wstring OverlayForKey(int code) const;
    // Runs a clear or an exit to the main menu that a pass of the world put off.
    void RunDeferred();
    // Stops the editor when the game is in it.
    void StopEditor();
    // Whether the arcade score shows: in arcade play while no window lies over play.
    bool ScoreShown() const;
    // A map could not be loaded: the player reads so over the screen; play that has no map left to stay on goes
    // back to the main menu. While a save runs, LoadGame decides once the save has run.
    void MapFailed(const std::string& file);
    // A message over the screen, and on the console.
    void TellPlayer(const std::wstring& text);
    // The message on screen: beside the buttons on the main menu, else a line over the screen.
    void ShowNotice(const std::wstring& text);

    std::wstring mState;
    std::wstring mOpenOverlay;
    float mSecondsToStateChange = DEATH_SECONDS;
    bool mDeferredClear = false;
    bool mDeferredExit = false;
    // A line told while the exit to the main menu waits: shown on the menu once there.
    std::wstring mDeferredNotice;
    // While LoadGame runs a save, while StartNewGame runs its script, and the last map that failed to load
    // meanwhile.
    bool mLoadingSave = false;
    bool mStartingGame = false;
    std::string mFailedMap;
    GUI::CMenuScreens mMenuScreens;
    // Its load screen lists and loads saves through the menus' services.
    GUI::CGameScreens mGameScreens{&mMenuScreens.GetServices()};
    // The text of the last save built, and the thumbnail of the next.
    std::string mSaveText;
    std::unique_ptr<Platform::CScreenImage> mThumbnail;
    // Writes the thumbnail beside a save, or removes an older picture there when no picture was ever taken.
    void WriteThumbnail(const std::string& path);
    // The save a scheduled load reads, the level it is loaded at, and the level the next LoadGame applies (-1:
    // the save's own).
    std::string mScheduledSave;
    int mScheduledLevel = -1;
    int mLoadLevel = -1;
    bool mSkipSaveAfterLoading = false;
    bool LoadScheduledGame(const void*);
    SEngineServices mEngine;
    IMapEditor* mEditor = nullptr;

public:
    // The score line over play, shown in arcade mode while the state is "playing".
    GUI::CScoreDisplay mScoreDisplay;
};
