#pragma once
// A widget showing a wide text word-wrapped to its inner width: tooltips, messages, dialog texts, help and
// readme pages, the frame-rate text. Its font size is in percent of its inner height or in pixels (both parts
// added), with a colour, optional centring on both axes, an optional background image and an optional automatic
// height that follows the number of wrapped lines. Created through its parent's CreateTextArea and owned by the
// parent; owns its background (at its layer) and its text (one layer above).
//
// A text area passes every mouse event on to the widgets below it and is never the focused object. The text is
// wrapped from the font's glyph advances, and only again when the text, the width, the font or its size changed.

#include "GUI/CGUIObject.h"

#include <SFML/Graphics/Color.hpp>
#include <string>

namespace sf {
class Text;
class Font;
} // namespace sf
class CHudSprite;
class CHudStaticText;

namespace GUI {

class CTextArea : public CGUIObject
{
public:
    CTextArea(const std::string& name, CGUIObject* parent, unsigned layer);
    ~CTextArea() override;

    // Stored and wrapped at the next layout (or by UpdateText).
    void SetText(const std::wstring& text);
    const std::wstring& GetText() const { return mText; }
    // Percent sizes are of the inner height and follow the layout.
    void SetFont(const std::string& fontPath, float size, guiUnit unit);
    void SetColor(const sf::Color& color);
    // Centres the text on both axes.
    void SetCenter(bool center) { mCentered = center; }
    // The area's height follows its wrapped lines (in pixels; its percent height becomes 0).
    void SetAutoHeight(bool autoHeight);
    // Decoded when the area is first shown.
    void SetBackgroundImage(const std::string& path);
    // Whether a text too large for the area is drawn smaller (the default) or left to run past its edges.
    void SetFitToArea(bool fit);
    // The drawn text, for its style and size.
    sf::Text* GetSFString();
    CHudSprite* GetBackground() const { return mBackground; }

    // A left press ends any capture; every event goes on to the widgets below.
    bool OnMouseEvent(float x, float y, mouseEvent event) override;
    void UpdateSprites(float dt) override;
    // Wraps the text to the inner width now, and sets the automatic height.
    void UpdateText();
    // How many lines the last wrap gave.
    unsigned GetLineCount() const { return mLines; }

private:
    // The pixel size the font sizes give at the present inner height.
    float FontPixels() const;
    // What the present wrap was made for; a wrap with the same inputs would give the same text.
    bool WrapIsCurrent() const;
    // Shrinks the font from the size asked for until the wrapped text fits the inner rectangle; remembers the
    // size found, so that an unchanged text is not fitted again.
    void FitText(unsigned pixels);
    // Inside a scroll panel a text may run long: the panel scrolls it.
    bool Scrolls() const;

    CHudSprite* mBackground = nullptr;
    CDeferredImage mBackgroundImage;
    CHudStaticText* mDrawnText = nullptr;
    std::wstring mText;
    float mFontSize[2] = {0.f, 0.f};
    bool mAutoHeight = false;
    bool mNeedsWrapping = true;
    bool mCentered = false;
    bool mFitToArea = true;
    unsigned mLines = 1;

    struct SWrapInputs
    {
        float mWidth = -1.f;
        unsigned mSize = 0;
        const sf::Font* mFont = nullptr;
        unsigned mStyle = 0;
    };
    SWrapInputs mWrapped;

    struct SFit
    {
        unsigned mAsked = 0;
        unsigned mFound = 0;
        float mWidth = -1.f;
        float mHeight = -1.f;
    };
    SFit mFit;
};

} // namespace GUI
