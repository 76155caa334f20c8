#pragma once
// The z-layers everything on screen is drawn from. There are Z_MAX + 1 layers; each pass of the main loop CGame
// calls DrawFrame, which draws layer Z_MAX first and layer 0 last, so a smaller z lies on top. Inside a layer the
// drawables are drawn in the layer's order: registration order until a removal moves the last one into the gap
// (registering and removing cost constant time; no sorting ever happens). Consecutive drawables that share a
// texture and a blend mode are drawn together as one vertex array (CSpriteBatch), which leaves the order as it is.
//
// The manager owns none of the drawables. It is the factory of the world displayable and the screen sprites and
// texts (created by z-index, owned by the caller); other drawables register themselves. A singleton created on
// first use; it is also a frame listener that does nothing, running in every pause. The game's composition root
// hands it the camera, whose view the world is drawn through.

#include "Platform/IFrameListener.h"
#include "Rendering/CSpriteBatch.h"
#include "Rendering/ZLayers.h"
#include "Utils/CSingleton.h"

#include <vector>

namespace sf {
class RenderWindow;
}

class CCamera;
class IDrawable;
class CDisplayable;
class CHudSprite;
class CHudStaticText;

// True for a z-index the manager has a layer for; otherwise prints a warning and answers false.
bool IsCorrectZIndex(int z);

class CDrawableManager : public CSingleton<CDrawableManager>, public IFrameListener
{
public:
    static constexpr int Z_MAX = ZLayers::Z_MAX;

    CDrawableManager();
    ~CDrawableManager() override;

    // Puts the drawable on top of layer z, first taking it out of the layer it is in (even when that is z).
    void RegisterDrawable(IDrawable* drawable, int z);
    // Takes the drawable out of its layer; the layer's last drawable moves into its place.
    void UnregisterDrawable(IDrawable* drawable);

    // New drawables registered at z; null (with a warning) for a z outside 0..Z_MAX. The caller owns them.
    CDisplayable* CreateDisplayable(int z);
    CHudSprite* CreateHudSprite(int z);
    CHudStaticText* CreateHudStaticText(int z);
    // A new screen sprite showing the source's image, at z or at the source's layer for -1. Null for a null
    // source; with a bad z the clone is still made, unregistered.
    CHudSprite* CloneHudSprite(CHudSprite* source, int z);

    // Unregisters and deletes the drawable.
    void DestroyDrawable(IDrawable* drawable);

    // Draws the frame into the given window, or into the game's window when null. Runs of drawables that are
    // plain quads sharing a texture go out as one vertex array.
    void DrawFrame(sf::RenderWindow* window);
    // Draws the layers from top down to bottom (both included), as DrawFrame draws all of them.
    void DrawLayers(sf::RenderWindow* window, int top, int bottom);

    const CSpriteBatch& GetBatch() const { return mBatch; }

    // The camera whose view the world is drawn through; it lives until the program ends.
    void SetCamera(CCamera* camera) { mCamera = camera; }

    const std::vector<IDrawable*>& GetLayer(int z) const { return mLayers[z]; }

    void FrameStarted(float) override {}
    bool FramesDuringPause(EPauseVariant) override { return true; }

private:
    std::vector<std::vector<IDrawable*>> mLayers;
    CSpriteBatch mBatch;
    // The view the world is drawn through; until the camera is handed over (and in a test without one) the window's
    // own view stays.
    CCamera* mCamera = nullptr;
};
