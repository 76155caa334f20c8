#pragma once
// A slider: a value between 0 and 1 that moves in a fixed number of steps. Serves as a scroll bar of a scroll
// panel and as a plain slider in the menus. Created through its parent's CreateScrollBar and owned by the
// parent; owners read and write the public fields directly. Here the value and its steps, which the root's wheel
// handling and the scroll panel use; the bar's own drawing and dragging come with the remaining widget kinds.

#include "GUI/CGUIObject.h"

#include <string>

namespace GUI {

class CScrollBar : public CGUIObject
{
public:
    CScrollBar(const std::string& name, CGUIObject* parent, unsigned layer);

    // The value rounded down to one of the steps 0, 1 / (steps - 1), ..., 1.
    float GetStepValue() const;

    float mValue = 0.f;
    // At least 2.
    unsigned mSteps = 100;
    float mHandleRatio = 0.5f;
    // 0 horizontal, any other value vertical.
    int mOrientation = 0;
};

} // namespace GUI
