#include "GUI/CButton.h"

namespace GUI {

namespace {
// A button's children (its caption) lie this many layers above it.
constexpr unsigned BUTTON_CHILD_LAYER_STEP = 2;
} // namespace

CButton::CButton(const std::string& name, CGUIObject* parent, unsigned layer) : CGUIObject(name, parent, layer)
{
    mChildLayerStep = BUTTON_CHILD_LAYER_STEP;
}

void CButton::SetImage(const std::string& normal, const std::string& hover, const std::string& pressed)
{
    mImages[0] = normal;
    mImages[1] = hover;
    mImages[2] = pressed;
}

void CButton::SetFont(const std::string& font, float size, guiUnit unit)
{
    mFont = font;
    mFontSize = size;
    mFontUnit = unit;
}

} // namespace GUI
