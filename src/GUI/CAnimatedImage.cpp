/*
 * Draws a frame animation inside a widget by steering a displayable that lives in world space. The
 * constructor asks the drawable manager for the displayable and the destructor gives it back. Each
 * UpdateSprites call converts the widget's screen rectangle through the camera into tiles, places
 * and scales the displayable there, then advances the animation by dt. Both SetAnimation overloads
 * hand over the animation first and then take over its clock.
 */
#include "GUI/CAnimatedImage.h"

#include "Rendering/Animations/SAnimationState.h"
#include "Rendering/CCamera.h"
#include "Rendering/CDisplayable.h"
#include "Rendering/CDrawableManager.h"
#include "Rendering/TileSize.h"

#include <algorithm>

namespace GUI {

CAnimatedImage::CAnimatedImage(const std::string& name, CGUIObject* parent, unsigned layer)
    : CGUIObject(name, GUI_ANIMATED_IMAGE, parent, layer)
{
    mDisplayable = CDrawableManager::GetSingleton()->CreateDisplayable(static_cast<int>(layer));
    // Hidden until the layout has placed it.
    if (mDisplayable)
        mDisplayable->SetVisible(false);
}

CAnimatedImage::~CAnimatedImage()
{
    if (mDisplayable)
        CDrawableManager::GetSingleton()->DestroyDrawable(mDisplayable);
}

// Does nothing while there is no displayable or it has no animation state yet.
void CAnimatedImage::OwnTime()
{
    // Stopped for the manager's step, which skips stopped states; the widget's update moves it on instead.
    if (SAnimationState* state = mDisplayable ? mDisplayable->GetAnimationState() : nullptr)
        state->stopped = true;
}

void CAnimatedImage::SetAnimation(SAnimation* animation)
{
    if (mDisplayable)
        mDisplayable->SetAnimation(animation);
    // Has to follow the hand-over above, because the flag is set on the state the displayable
    // holds at this moment.
    OwnTime();
    MarkChanged();
}

void CAnimatedImage::SetAnimation(const std::string& name)
{
    if (mDisplayable)
        mDisplayable->SetAnimation(name);
    OwnTime();
    MarkChanged();
}

void CAnimatedImage::SetVisible(bool visible, bool recursive)
{
    CGUIObject::SetVisible(visible, recursive);
    if (mDisplayable)
        mDisplayable->SetVisible(visible);
}

void CAnimatedImage::UpdateSprites(float dt)
{
    if (!mDisplayable)
        return;
    // The constructor left the displayable hidden, so this turns it on for a visible widget even
    // if SetVisible was never called.
    mDisplayable->SetVisible(mVisible);
    if (!mVisible)
        return;
    const CCamera* camera = CCamera::GetSingleton();
    const float zoom = camera->GetZoom();
    // World pixels per screen pixel: at zoom 2, k is 0.5 and a widget 200 pixels wide covers 100
    // world pixels. A zoom of zero or less falls back to 1 instead of dividing by it.
    const float k = zoom > 0.f ? 1.f / zoom : 1.f;
    const float tile = TILE_SIZE;
    const Vector2<float> tiles(GetGlobalSize().x / tile * k, GetGlobalSize().y / tile * k);
    const Vector2<float> topLeft = ConvertToGlobalPosition({0.f, 0.f});
    const Vector2<float> world = camera->GetViewTopLeft() + Vector2<float>(topLeft.x * k, topLeft.y * k);
    // The position is the centre of the widget in tiles, hence half the size added to the top left
    // corner.
    mDisplayable->SetPosition(world.x / tile + tiles.x / 2.f, world.y / tile + tiles.y / 2.f);
    mDisplayable->SetScale(k);
    mDisplayable->SetClipRect(GetClipRect());

    SAnimationState* state = mDisplayable->GetAnimationState();
    if (!state)
        return;
    const SAnimationFrame* frame = state->GetCurrentFrame();
    // The ratios below divide by the widget's size, so an empty widget keeps the plain scale k set
    // above.
    if (frame && GetGlobalSize().x > 0.f && GetGlobalSize().y > 0.f) {
        const float rw = static_cast<float>(frame->rect.GetWidth()) / GetGlobalSize().x;
        const float rh = static_cast<float>(frame->rect.GetHeight()) / GetGlobalSize().y;
        mDisplayable->SetScale(k * std::min(1.f, rh < rw ? rh : rw));
    }
    state->stopped = true;
    state->AddTime(dt);
}

} // namespace GUI
