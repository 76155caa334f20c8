#pragma once
// A widget showing a block of text: the text, its font (a file and a size in pixels or in percent of the area's
// height) and its colour, drawn through a screen text of the drawable manager one layer above the widget. Created
// through its parent's CreateTextArea and owned by the parent; the on-screen messages, the frame-rate display and
// the screens fill it, and the root's layout places its text every step.

#include "GUI/CGUIObject.h"

#include <SFML/Graphics/Color.hpp>
#include <string>

namespace sf {
class Text;
}
class CHudStaticText;

namespace GUI {

class CTextArea : public CGUIObject
{
public:
    CTextArea(const std::string& name, CGUIObject* parent, unsigned layer);
    ~CTextArea() override;

    // Stored and shown at once; wrapped to the area's inner width at the next layout.
    void SetText(const std::wstring& text);
    const std::wstring& GetText() const { return mText; }
    // A pixel size is applied at once; a percent size at the next layout, from the area's inner height.
    void SetFont(const std::string& fontPath, float size, guiUnit unit);
    void SetColor(const sf::Color& color);
    // The drawn text, for its character size, colour and style.
    sf::Text* GetSFString();

    void SetVisible(bool visible, bool recursive = true) override;
    void UpdateSprites(float dt) override;
    // Re-wraps the text to the inner width now.
    void UpdateText();

    // The text as last set.
    std::wstring mText;

private:
    // Owned; lies one layer above the widget.
    CHudStaticText* mDrawnText = nullptr;
    std::string mFontPath;
    float mFontSize = 0.f;
    guiUnit mFontUnit = UNIT_PIXEL;
    // What the drawn text was last wrapped for; a change of any of them wraps it again.
    float mWrappedWidth = -1.f;
    unsigned mWrappedSize = 0;
    const void* mWrappedFont = nullptr;
    bool mTextChanged = true;
};

} // namespace GUI
