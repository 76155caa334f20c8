/*
 * Shows a compass at the bottom centre of the screen whose arrow points from the player to the
 * map's exit. Init builds the window; Show makes it visible only when an exit is known; PointExit
 * drops the exit of a former map, looks for the new one, slides the window and turns the arrow.
 * The map pointer, exit position and found flag form a cache that Show and PointExit both fill
 * through FindExit.
 */
#include "GUI/CCompass.h"

#include "GUI/CImageBox.h"
#include "GUI/CRoot.h"
#include "GUI/CWindow.h"
#include "GUI/IGameScreenWorld.h"
#include "Rendering/TileSize.h"
#include "Utils/Maths.h"

#include <algorithm>

namespace GUI {

void CCompass::Init()
{
    mWindow = CRoot::GetSingleton()->CreateWindow("compass");
    mBackground = mWindow->CreateImageBox("compass-bg");
    mBackground->SetPosition(0.f, 0.f, 80.f, 80.f, UNIT_PERCENT);
    mBackground->AddImageToSequence(BACKGROUND);
    mArrow = mWindow->CreateImageBox("compass-arrow");
    mArrow->SetPosition(0.f, 0.f, 80.f, 80.f, UNIT_PERCENT);
    mArrow->AddImageToSequence(ARROW);
    const Vector2<float> screen = CRoot::GetConfiguredResolution();
    mWindow->SetPosition(screen.x * 0.5f - SIZE / 2.f, screen.y - 90.f, SIZE, SIZE, UNIT_PIXEL);
}

// An exit at exactly (0, 0) stands for "no exit", so the flag stays false and PointExit asks again
// on its next call. The position is kept in world pixels, converted from tiles.
bool CCompass::FindExit()
{
    Vector2<float> exit;
    const void* map = IGameScreenWorld::Get().ReadMap(exit);
    if (!map)
        return false;
    if (map != mMap)
        ClearExit();
    mMap = map;
    mExitPosition = exit * static_cast<float>(TILE_SIZE);
    mExitFound = mExitPosition.x != 0.f || mExitPosition.y != 0.f;
    return mExitFound;
}

void CCompass::ClearExit()
{
    mExitPosition = {0.f, 0.f};
    mExitFound = false;
}

void CCompass::Show()
{
    if (mWindow)
        mWindow->SetVisible(mExitFound || FindExit());
}

void CCompass::Hide()
{
    if (mWindow)
        mWindow->SetVisible(false);
}

float CCompass::SlideFor(float dx, float dy)
{
    return std::clamp(1.f - 2.f * (dx * dx + dy * dy - 0.5f), 0.f, 1.f);
}

void CCompass::PointExit()
{
    // A map switch makes the old exit meaningless.
    Vector2<float> unused;
    const void* map = IGameScreenWorld::Get().ReadMap(unused);
    // A null map differs from a remembered one too, so leaving a map also forgets its exit.
    if (map != mMap) {
        ClearExit();
        mMap = map;
    }
    if (!mExitFound)
        FindExit();
    Vector2<float> player;
    IGameScreenWorld& world = IGameScreenWorld::Get();
    if (!mWindow || !world.ReadPlayer0Position(player))
        return;
    const Vector2<float> screen = CRoot::GetConfiguredResolution();
    const Vector2<float> camera = world.ReadCamera();
    const float tile = static_cast<float>(TILE_SIZE);
    const float e = player.x - camera.x / tile;
    // Measured in tiles from a point half a screen less 40 pixels below the camera position, so
    // the compass moves out of the way when the player comes near that spot.
    const float f = player.y - (camera.y + screen.y * 0.5f - 40.f) / tile;
    const float t = SlideFor(e, f);
    // At t = 0 the top edge lies 90 pixels above the screen's bottom; at t = 1 it reaches the
    // bottom and the compass is out of view.
    mWindow->SetPosition(screen.x * 0.5f - SIZE / 2.f, screen.y - 90.f + 90.f * t, SIZE, SIZE, UNIT_PIXEL);
    // Converted to world pixels to match mExitPosition, as the arrow's direction comes from the
    // difference of the two.
    mPlayerPosition = player * tile;
    mRotation = RotationFromVector(mExitPosition - mPlayerPosition);
    mArrow->SetRotation(static_cast<float>(mRotation));
}

} // namespace GUI
