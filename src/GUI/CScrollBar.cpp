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
    if (!(index > 0.f))
        return 0;
    return std::min(static_cast<unsigned>(index), mSteps - 1);
}

float CScrollBar::GetStepValue() const
{
    if (mSteps < 2)
        return mValue;
    const float last = static_cast<float>(mSteps - 1);
    return static_cast<float>(static_cast<int>(last * mValue)) / last;
}

void CScrollBar::GetHandleData(Vector2<float>& position, Vector2<float>& size) const
{
    const Rect<float>& r = GetInnerRect();
    const float q = GetStepValue();
    if (mOrientation == 0) {
        size = {r.GetWidth() * mHandleRatio, r.GetHeight()};
        position = {(1.f - q) * r.Left + q * (r.Right - size.x), r.Top};
    } else {
        size = {r.GetWidth(), r.GetHeight() * mHandleRatio};
        position = {r.Left, (1.f - q) * r.Top + q * (r.Bottom - size.y)};
    }
}

void CScrollBar::SetStep(unsigned index)
{
    const unsigned last = mSteps - 1;
    index = std::min(index, last);
    mValue = static_cast<float>(index) / static_cast<float>(last);
    // The value must read back as that very step.
    while (GetStepIndex() < index && mValue < 1.f)
        mValue = std::nextafter(mValue, 2.f);
}

float CScrollBar::PointerValue(float x, float y) const
{
    const Rect<float>& r = GetInnerRect();
    const bool horizontal = mOrientation == 0;
    const float length = horizontal ? r.GetWidth() : r.GetHeight();
    const float start = horizontal ? r.Left : r.Top;
    const float pointer = horizontal ? x : y;
    const float handle = length * mHandleRatio;
    const float v = (pointer - start - handle / 2.f) / (length - handle);
    return std::isnan(v) ? 1.f : std::clamp(v, 0.f, 1.f);
}

void CScrollBar::TellChange()
{
    MarkChanged();
    if (mChangeCallback)
        mChangeCallback();
    if (mStepCallback)
        mStepCallback(mStepArgument, GetStepIndex());
}

void CScrollBar::UpdateState(float x, float y)
{
    if (!mDragging)
        return;
    const float v = PointerValue(x, y);
    // A drag that began on the track goes to the step nearest the pointer: rounded down, the handle of a bar of
    // few steps (the difficulty bar) lagged half a step behind the pointer and a click beside it left it stuck.
    if (mSnapToNearest && mSteps >= 2)
        SetStep(static_cast<unsigned>(std::lround(v * static_cast<float>(mSteps - 1))));
    else
        mValue = v;
    TellChange();
}

void CScrollBar::PressOnTrack(float x, float y)
{
    const unsigned before = GetStepIndex();
    Vector2<float> handlePosition, handleSize;
    GetHandleData(handlePosition, handleSize);
    const Vector2<float> centre = handlePosition + handleSize / 2.f;
    const bool forward = mOrientation == 0 ? x > centre.x : y > centre.y;
    const unsigned last = mSteps - 1;
    unsigned target = static_cast<unsigned>(std::lround(PointerValue(x, y) * static_cast<float>(last)));
    // A click just beside the handle moves it one step that way at least.
    if (target == before)
        target = forward ? std::min(before + 1, last) : (before == 0 ? 0 : before - 1);
    SetStep(target);
    TellChange();
}

bool CScrollBar::OnMouseEvent(float x, float y, mouseEvent event)
{
    CGUIObject::OnMouseEvent(x, y, event);
    switch (event) {
    // A second click soon after the first reaches the bar as a double click: it is one more press.
    case MOUSE_DOUBLE_CLICK:
    case MOUSE_PRESS_LEFT: {
        Vector2<float> handlePosition, handleSize;
        GetHandleData(handlePosition, handleSize);
        const bool onHandle = x >= handlePosition.x && x <= handlePosition.x + handleSize.x && y >= handlePosition.y &&
                              y <= handlePosition.y + handleSize.y;
        mDragging = true;
        CRoot::GetSingleton()->SetActiveObject(this);
        mSnapToNearest = !onHandle && mSteps >= 2;
        if (mSnapToNearest)
            PressOnTrack(x, y);
        else
            UpdateState(x, y);
        break;
    }
    case MOUSE_MOVE:
        UpdateState(x, y);
        break;
    case MOUSE_RELEASE_LEFT:
        mDragging = false;
        mSnapToNearest = false;
        if (CRoot::GetSingleton()->GetActiveObject() == this)
            CRoot::GetSingleton()->SetActiveObject(nullptr);
        break;
    case MOUSE_CAPTURE_LOST:
        // The capture went elsewhere already: clearing it here would take it from its new holder.
        mDragging = false;
        mSnapToNearest = false;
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
