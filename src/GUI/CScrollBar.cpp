/*
 * Turns pointer positions into a value from 0 to 1, and that value into a stepped handle
 * rectangle. OnMouseEvent passes presses and moves to UpdateState, which stores the unrounded
 * result of PointerValue and then calls the callbacks. Rounding happens only on reading, in
 * GetStepValue and GetStepIndex. UpdateSprites applies the images named by the setters and places
 * both sprites.
 */
#include "GUI/CScrollBar.h"

#include "GUI/CRoot.h"
#include "Rendering/CDrawableManager.h"
#include "Rendering/CHudSprite.h"
#include "ResourceManager/CImage.h"

#include <algorithm>
#include <cmath>

namespace GUI {

namespace {
constexpr unsigned SCROLL_BAR_CHILD_LAYER_STEP = 2;
} // namespace

CScrollBar::CScrollBar(const std::string& name, CGUIObject* parent, unsigned layer)
    : CGUIObject(name, GUI_SCROLL_BAR, parent, layer)
{
    mChildLayerStep = SCROLL_BAR_CHILD_LAYER_STEP;
}

CScrollBar::~CScrollBar()
{
    CDrawableManager* drawables = CDrawableManager::GetSingleton();
    for (CHudSprite* sprite : {mBackground, mHandle})
        if (sprite)
            drawables->DestroyDrawable(sprite);
}

void CScrollBar::SetBackgroundImage(const std::string& path)
{
    if (!mBackground)
        mBackground = CreateSprite(static_cast<int>(mLayer));
    mBackgroundPending.Name(path);
    MarkChanged();
}

void CScrollBar::SetHandleImage(const std::string& path)
{
    if (!mHandle)
        mHandle = CreateSprite(static_cast<int>(mLayer) - 1);
    mHandlePending.Name(path);
    MarkChanged();
}

unsigned CScrollBar::GetStepIndex() const
{
    if (mSteps < 2)
        return 0;
    // Taken from the value itself: (steps - 1) times the rounded value can land a hair below a whole step.
    const float index = static_cast<float>(mSteps - 1) * mValue;
    // Written as a negation so that NaN ends here too, before the conversion to unsigned. With 5
    // steps a value of 0.6 gives 2.4 and so index 2; the minimum below holds a value above 1 at
    // the last step.
    if (!(index > 0.f))
        return 0;
    return std::min(static_cast<unsigned>(index), mSteps - 1);
}

float CScrollBar::GetStepValue() const
{
    // A single step would make the divisor below zero, so the value goes back unrounded.
    if (mSteps < 2)
        return mValue;
    const float last = static_cast<float>(mSteps - 1);
    return static_cast<float>(static_cast<int>(last * mValue)) / last;
}

void CScrollBar::GetHandleData(Vector2<float>& position, Vector2<float>& size) const
{
    const Rect<float>& r = GetInnerRect();
    const float q = GetStepValue();
    // The handle travels only the length it does not fill: on a 200 pixel bar with ratio 0.5, a
    // step value of 0.5 puts the 100 pixel handle 50 pixels from the start.
    if (mOrientation == 0) {
        size = {r.GetWidth() * mHandleRatio, r.GetHeight()};
        position = {(1.f - q) * r.Left + q * (r.Right - size.x), r.Top};
    } else {
        size = {r.GetWidth(), r.GetHeight() * mHandleRatio};
        position = {r.Left, (1.f - q) * r.Top + q * (r.Bottom - size.y)};
    }
}

float CScrollBar::PointerValue(float x, float y) const
{
    const Rect<float>& r = GetInnerRect();
    const bool horizontal = mOrientation == 0;
    const float length = horizontal ? r.GetWidth() : r.GetHeight();
    const float start = horizontal ? r.Left : r.Top;
    const float pointer = horizontal ? x : y;
    const float handle = length * mHandleRatio;
    // Reverses GetHandleData, before rounding: 125 pixels into a 200 pixel bar with a 100 pixel
    // handle gives (125 - 50) / 100 = 0.75. A handle as long as the bar makes the divisor zero;
    // infinities are clamped and 0 / 0 becomes 1.
    const float v = (pointer - start - handle / 2.f) / (length - handle);
    return std::isnan(v) ? 1.f : std::clamp(v, 0.f, 1.f);
}

void CScrollBar::UpdateState(float x, float y)
{
    if (!mDragging)
        return;
    mValue = PointerValue(x, y);
    MarkChanged();
    if (mChangeCallback)
        mChangeCallback();
    if (mStepCallback)
        mStepCallback(mStepArgument, GetStepIndex());
}

bool CScrollBar::OnMouseEvent(float x, float y, mouseEvent event)
{
    CGUIObject::OnMouseEvent(x, y, event);
    switch (event) {
    case MOUSE_PRESS_LEFT:
        // Must be set before UpdateState, which ignores the pointer outside a drag.
        mDragging = true;
        CRoot::GetSingleton()->SetActiveObject(this);
        UpdateState(x, y);
        break;
    case MOUSE_MOVE:
        UpdateState(x, y);
        break;
    case MOUSE_RELEASE_LEFT:
        mDragging = false;
        if (CRoot::GetSingleton()->GetActiveObject() == this)
            CRoot::GetSingleton()->SetActiveObject(nullptr);
        break;
    case MOUSE_CAPTURE_LOST:
        // The capture went elsewhere already: clearing it here would take it from its new holder.
        mDragging = false;
        break;
    default:
        break;
    }
    return false;
}

void CScrollBar::UpdateSprites(float)
{
    if (mVisible && mBackgroundPending.Pending())
        mHasBackground = mBackgroundPending.Apply(mBackground) || mHasBackground;
    if (mVisible && mHandlePending.Pending())
        mHasHandle = mHandlePending.Apply(mHandle) || mHasHandle;
    if (mBackground && mHasBackground) {
        mBackground->SetVisible(mVisible);
        if (mVisible)
            StretchSprite(mBackground, GetGlobalPosition(), GetGlobalSize());
        mBackground->SetClipRect(GetClipRect());
    }
    if (mHandle && mHasHandle) {
        mHandle->SetVisible(mVisible);
        if (mVisible) {
            Vector2<float> position, size;
            GetHandleData(position, size);
            StretchSprite(mHandle, position, size);
            mHandle->SetClipRect(GetClipRect());
        }
    }
}

} // namespace GUI
