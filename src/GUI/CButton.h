#pragma once
// A clickable widget with up to three images (normal, hover, pressed) and a caption. Created through its
// parent's CreateButton and owned by the parent. This is the part the mouse caster's key buttons need; the
// drawing and the click handling come with the widget framework.

#include "GUI/CGUIObject.h"

#include <SFML/Graphics/Color.hpp>
#include <string>

namespace GUI {

class CButton : public CGUIObject
{
public:
    CButton(const std::string& name, CGUIObject* parent, unsigned layer);

    void SetText(const std::wstring& text) { mText = text; }
    const std::wstring& GetText() const { return mText; }
    // An empty path leaves that state without an image of its own.
    void SetImage(const std::string& normal, const std::string& hover, const std::string& pressed);
    void SetFont(const std::string& font, float size, guiUnit unit);
    void SetColor(const sf::Color& color) { mColor = color; }

    std::wstring mText;
    std::string mImages[3];
    std::string mFont;
    float mFontSize = 0.f;
    guiUnit mFontUnit = UNIT_PIXEL;
    sf::Color mColor = sf::Color::White;
};

} // namespace GUI
