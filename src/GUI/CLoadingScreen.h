#pragma once
// The stand-alone loading picture that the console command "show-loadingscreen" shows and hides: a full-screen
// background with three rings turning against each other and a head image in the middle. It is not the window
// the menus show while a map loads (the menu screen set's "loading-screen").
//
// Only static operations: the window "ls-bkg" is built on the first Show, belongs to the widget tree and lives to
// the end of the run; Show and Hide change its visibility. The rings turn through the image boxes' own rotation
// speed, so they only turn while shown.

#include "Utils/DataFiles.h"

#include <string>

namespace GUI {

class CWindow;

class CLoadingScreen
{
public:
    // Degrees per second, counter-clockwise: the middle ring turns against the other two.
    static constexpr float RING_SPEEDS[3] = {-40.f, 70.f, -80.f};
    static constexpr const char* BACKGROUND = DataFiles::LOADING_BACKGROUND;
    static constexpr const char* RING_IMAGES[3] = {"data/GUI/loading-screen-p1.png", "data/GUI/loading-screen-p2.png",
                                                   "data/GUI/loading-screen-p3.png"};
    static constexpr const char* HEAD_IMAGE = "data/GUI/loading-screen-p4.png";

    // Builds the widgets once.
    static void Init();
    static void Show();
    // Nothing when never built.
    static void Hide();

    // The window "ls-bkg", null until the first Init.
    static CWindow* mLoadScreen;
};

} // namespace GUI
