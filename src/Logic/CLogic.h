#pragma once
// The game-flow singleton: the game state, the menu and in-game screen sets, new game, save and load.

#include "GUI/CGameScreens.h"
#include "GUI/CMenuScreens.h"
#include "IFrameListener.h"
#include "IKeyListener.h"
#include "IMouseListener.h"
#include "Utils/CSingleton.h"

#include <map>
#include <string>

namespace GUI {
class CHud;
}

class CLogic : public CSingleton<CLogic>, public IFrameListener, public IKeyListener, public IMouseListener
{
public:
    static constexpr float MIN_DIFFICULTY = 0.1f;
    static constexpr float MAX_DIFFICULTY = 10.f;

    CLogic();

    // "main-menu", "playing", "pause-menu", "death", "death-ready-to-restart" or "editor".
    const std::wstring& GetState() const { return mState; }
    void SetState(const std::wstring& state) { mState = state; }

    GUI::CMenuScreens* GetMenuScreens() { return &mMenuScreens; }
    GUI::CGameScreens* GetGameScreens() { return &mGameScreens; }
    GUI::CHud* GetHud(unsigned player) { return player < 2 ? mGameScreens.GetHud(player) : nullptr; }

    // Shows the loading screen (true), or hides it, at once or by sliding it one step further; returns
    // whether the loading screen is (still) visible.
    bool ShowLoading(bool show, bool instant);

    // Writes the current game as a console script to path (a temporary file renamed over it).
    void SaveGame(const std::string& path, bool thumbnail, bool positions);

    void StartNewGame(const std::wstring& script);

    // What the interface asks of play: whether a player steers with the mouse (the cursor must stay), and the
    // background of both players' ability-bar slots.
    bool IsCursorNeededByPlay();
    void SetAbilityBarsBackground(const std::string& path);

    // --- Game flow the menus need: difficulty, the editor, Escape between play and the pause menu ---
    // Levels 0 to 4 set the difficulty factor from the table; another level changes nothing.
    void SetDifficultyLevel(unsigned level);
    void StartEditor();
    void ReturnToGame();
    // Escape: from play to the pause menu (or closes the console); in the menus back one screen.
    void KeyPressed(const Platform::KeyEvent& key) override;
    // Difficulty factor to level.
    std::map<float, unsigned> mDifficultyLevels = {{1.0f, 0}, {1.2f, 1}, {1.5f, 2}, {2.0f, 3}, {3.0f, 4}};

    void FrameStarted(float dt) override;
    bool FramesDuringPause(EPauseVariant variant) override { return variant == PV_INPUT_SUSPENDED; }

    // Score and difficulty of the running game, and the arcade flag templates read.
    float GetDifficultyFactor() const { return mDifficultyFactor; }
    // Finite factors from 0.1 to 10; anything else is refused with a message.
    void SetDifficultyFactor(float factor);
    // Adds points × the difficulty factor, cut to a whole number (2^32 - 1 at most); the score wraps.
    void ScoreGained(unsigned points);
    unsigned GetScore() const { return mScore; }
    void SetScore(unsigned score) { mScore = score; }
    bool IsArcadeMode() const { return mArcadeMode; }
    void SetArcadeMode(bool arcade) { mArcadeMode = arcade; }
    // One step of the world while playing: every physical in list order, inside a pass of the registry so that
    // nothing is deleted under the loop.
    void UpdatePhysicals(float dt);
    // Set by the game layer before the logic is built: registers the logic's console commands.
    static inline void (*msRegisterCommands)() = nullptr;

private:
    // Fills the menus' services with the game flow's, the game object's and the interpreter's operations.
    void HookMenus();

    float mDifficultyFactor = 1.f;
    unsigned mScore = 0;
    bool mArcadeMode = false;
    std::wstring mState;
    GUI::CMenuScreens mMenuScreens;
    GUI::CGameScreens mGameScreens;
};
