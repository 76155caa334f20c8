#include "GUI/CScrollBar.h"

namespace GUI {

namespace {
constexpr unsigned SCROLL_BAR_CHILD_LAYER_STEP = 2;
} // namespace

CScrollBar::CScrollBar(const std::string& name, CGUIObject* parent, unsigned layer)
    : CGUIObject(name, GUI_SCROLL_BAR, parent, layer)
{
    mChildLayerStep = SCROLL_BAR_CHILD_LAYER_STEP;
}

float CScrollBar::GetStepValue() const
{
    if (mSteps < 2)
        return mValue;
    const float last = static_cast<float>(mSteps - 1);
    return static_cast<float>(static_cast<int>(last * mValue)) / last;
}

} // namespace GUI
