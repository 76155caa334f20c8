#pragma once
// A clipping container whose whole content is moved by a horizontal and a vertical scroll bar; the mouse wheel
// scrolls it through the root. Created through its parent's CreateScrollPanel and owned by the parent; the owner
// creates the bars (usually beside the panel) and hands them over through the public bar fields. The panel
// measures its content only when a bar moved to another step.

#include "GUI/CGUIObject.h"

#include <string>

namespace GUI {

class CScrollBar;

class CScrollPanel : public CGUIObject
{
public:
    CScrollPanel(const std::string& name, CGUIObject* parent, unsigned layer);

    // Measures the content again when a bar moved to another step since the last measure.
    void UpdateContentSize();
    Vector2<float> GetContentSize() const { return mContentSize; }

    // A left press takes the mouse capture.
    bool OnMouseEvent(float x, float y, mouseEvent event) override;
    // Moves the content by the bars' values before the children are laid out.
    void UpdateSprites(float dt) override;

    // Not owned; the owner keeps them as long as the panel.
    CScrollBar* mHorizontalBar = nullptr;
    CScrollBar* mVerticalBar = nullptr;

private:
    Vector2<float> mContentSize;
    Vector2<float> mOffset;
    // The bars' step values at the last measure; a value no step has, so that the first update measures.
    Vector2<float> mLastBarValues{-1.f, -1.f};
};

} // namespace GUI
