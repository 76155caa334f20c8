#pragma once
// The compass: an arrow at the bottom centre of the screen pointing from player 0 to the exit of the current
// map, sliding below the screen edge while player 0 stands under it. Owned by the in-game screen set, which
// builds it once, shows it with the screen "hud" and calls Update every step of play. The map, the camera and
// player 0 are read through IGameScreenWorld; the exit is looked up again whenever the map changes. The widgets
// belong to the widget tree.

#include "Utils/Vector2.h"

namespace GUI {

class CImageBox;
class CWindow;

class CCompass
{
public:
    static constexpr const char* BACKGROUND = "data/GUI/compass-bg.png";
    static constexpr const char* ARROW = "data/GUI/compass-arrow.png";
    static constexpr float SIZE = 80.f;

    virtual ~CCompass() = default;

    void Init();
    // Looks the exit up in the current map; false without a map or without an exit.
    bool FindExit();
    void ClearExit();
    // Visible when the exit is known (or found now).
    void Show();
    void Hide();
    // Places the compass and turns the arrow.
    void PointExit();
    void Update(float) { PointExit(); }
    void UpdatePosition() {}

    // How far the compass is pushed below the screen (0 shown, 1 hidden) for player 0 at an offset in tiles from
    // the world point under the compass.
    static float SlideFor(float dx, float dy);

    CWindow* mWindow = nullptr;
    Vector2<float> mPlayerPosition;
    Vector2<float> mExitPosition;
    CImageBox* mArrow = nullptr;
    CImageBox* mBackground = nullptr;
    bool mExitFound = false;
    int mRotation = 0;
    // The map the exit was looked up in; another map clears it.
    const void* mMap = nullptr;
};

} // namespace GUI
