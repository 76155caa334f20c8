#pragma once
// The boss bar: a strip along the bottom of the screen with the name and health of the enemy of the running boss
// fight. Owned by the in-game screen set, which builds it once, shows it with the screen "hud" and calls Update
// every step of play; it follows the boss fight read through IGameScreenWorld::ReadBoss, showing itself when a
// fight starts and hiding when it ends. The widgets belong to the widget tree.

#include "Utils/DataFiles.h"

#include <string>

namespace GUI {

class CImageBox;
class CProgressBar;
class CTextArea;
class CWindow;

class CBossHud
{
public:
    static constexpr const char* BACKGROUND = DataFiles::BOSS_BAR_FRAME;
    static constexpr const char* BAR = DataFiles::BOSS_BAR_FILL;

    void Init();
    void UpdatePosition();
    // Visible exactly while a boss fight runs.
    void Show();
    void Hide();
    // A new boss (or none) of the running fight.
    void HandleNewBoss(const void* boss);
    void Update(float dt);

    CProgressBar* mBar = nullptr;
    CWindow* mWindow = nullptr;
    CTextArea* mName = nullptr;
    const void* mBoss = nullptr;
};

} // namespace GUI
