#pragma once
// Owns every drawable in 101 z-layers and draws the visible ones from layer 100 down to 0 each pass.

#include "IFrameListener.h"
#include "Utils/CSingleton.h"

namespace sf {
class RenderWindow;
}

class CDrawableManager : public CSingleton<CDrawableManager>, public IFrameListener
{
public:
    CDrawableManager();

    // Draws the frame into the given window, or into the game's window when null.
    void DrawFrame(sf::RenderWindow* window);

    void FrameStarted(float) override {}
    bool FramesDuringPause(EPauseVariant) override { return true; }
};
