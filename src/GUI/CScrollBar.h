#pragma once
// A slider: a value between 0 and 1 that moves in a fixed number of steps, shown as a handle on a background and
// dragged with the mouse. Serves as a scroll bar of a scroll panel and as a plain slider in the menus (the
// difficulty bar, the volumes). Created through its parent's CreateScrollBar and owned by the parent; owners read
// and write the public fields directly and hear changes through two callbacks. Owns its two sprites: the
// background at the bar's layer, the handle one layer above it.
//
// A press anywhere on the bar takes the mouse capture and starts a drag: the handle's centre goes under the pointer
// at once and follows it wherever it goes until the release or the loss of the capture; the value shown and used is
// the pointer's rounded down to a step. The second click of a quick pair is no press of its own, as for check
// boxes. The callbacks hear each press and each move once.

#include "GUI/CGUIObject.h"

#include <string>

class CHudSprite;

namespace GUI {

class CScrollBar : public CGUIObject
{
public:
    using StepCallback = CDelegate<void(void*, unsigned)>;

    CScrollBar(const std::string& name, CGUIObject* parent, unsigned layer);
    ~CScrollBar() override;

    // An image that cannot be loaded leaves the sprite as it was. Decoded when the bar is first shown.
    void SetBackgroundImage(const std::string& path);
    void SetHandleImage(const std::string& path);

    // The value rounded down to one of the steps 0, 1 / (steps - 1), ..., 1.
    float GetStepValue() const;
    // The index of that step, 0 to steps - 1.
    unsigned GetStepIndex() const;
    // The handle's rectangle in screen pixels.
    void GetHandleData(Vector2<float>& position, Vector2<float>& size) const;
    // While dragging, puts the handle's centre under the pointer and tells the callbacks.
    void UpdateState(float x, float y);
    bool IsDragging() const { return mDragging; }

    bool OnMouseEvent(float x, float y, mouseEvent event) override;
    void UpdateSprites(float dt) override;

    CHudSprite* GetBackgroundSprite() const { return mBackground; }
    CHudSprite* GetHandleSprite() const { return mHandle; }

    float mValue = 0.f;
    // At least 2.
    unsigned mSteps = 100;
    // The handle's share of the bar's length, below 1.
    float mHandleRatio = 0.5f;
    // 0 horizontal, any other value vertical.
    int mOrientation = 0;
    Callback mChangeCallback;
    // Hears the step argument and the step index.
    StepCallback mStepCallback;
    void* mStepArgument = nullptr;

private:
    // The value that puts the handle's centre under the pointer, 0 to 1.
    float PointerValue(float x, float y) const;

    CHudSprite* mBackground = nullptr;
    CHudSprite* mHandle = nullptr;
    bool mHasBackground = false;
    bool mHasHandle = false;
    CDeferredImage mBackgroundPending;
    CDeferredImage mHandlePending;
    bool mDragging = false;
};

} // namespace GUI
