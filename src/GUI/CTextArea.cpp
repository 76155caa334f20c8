#include "GUI/CTextArea.h"

#include "Rendering/CDrawableManager.h"
#include "Rendering/CHudStaticText.h"

#include <SFML/Graphics/Text.hpp>
#include <cmath>

namespace GUI {

namespace {
// The text area's children lie this many layers above it.
constexpr unsigned TEXT_AREA_CHILD_LAYER_STEP = 2;
// Percent sizes are stored as fractions.
constexpr float PERCENT = 0.01f;
} // namespace

CTextArea::CTextArea(const std::string& name, CGUIObject* parent, unsigned layer) : CGUIObject(name, parent, layer)
{
    mChildLayerStep = TEXT_AREA_CHILD_LAYER_STEP;
    // The text lies above the widget's own images, on the next smaller layer.
    mDrawnText = CDrawableManager::GetSingleton()->CreateHudStaticText(layer > 0 ? static_cast<int>(layer) - 1 : 0);
}

CTextArea::~CTextArea()
{
    // A drawable leaves its layer when it is deleted.
    delete mDrawnText;
}

void CTextArea::SetText(const std::wstring& text)
{
    mText = text;
    mTextChanged = true;
    if (mDrawnText)
        mDrawnText->GetSFString()->setString(sf::String(text));
}

void CTextArea::UpdateText()
{
    if (!mDrawnText)
        return;
    sf::Text* drawn = mDrawnText->GetSFString();
    const float width = mInnerRect.GetWidth();
    mTextChanged = false;
    mWrappedWidth = width;
    mWrappedSize = drawn->getCharacterSize();
    mWrappedFont = drawn->getFont();
    if (!drawn->getFont() || width <= 0.f) {
        drawn->setString(sf::String(mText));
        return;
    }
    // Break at the last blank before the character that overflows, or before that character when the line has
    // no blank; the text's own line breaks stay.
    sf::Text measure(*drawn);
    std::wstring wrapped;
    size_t lineStart = 0;
    size_t lastBlank = std::wstring::npos;
    for (wchar_t c : mText) {
        wrapped += c;
        if (c == L'\n') {
            lineStart = wrapped.size();
            lastBlank = std::wstring::npos;
            continue;
        }
        if (c == L' ')
            lastBlank = wrapped.size() - 1;
        measure.setString(sf::String(wrapped.substr(lineStart)));
        if (measure.getLocalBounds().width <= width || wrapped.size() - lineStart < 2)
            continue;
        if (lastBlank != std::wstring::npos) {
            wrapped[lastBlank] = L'\n';
            lineStart = lastBlank + 1;
            lastBlank = std::wstring::npos;
        } else {
            wrapped.insert(wrapped.size() - 1, 1, L'\n');
            lineStart = wrapped.size() - 1;
        }
    }
    drawn->setString(sf::String(wrapped));
}

void CTextArea::SetFont(const std::string& fontPath, float size, guiUnit unit)
{
    mFontPath = fontPath;
    mFontUnit = unit;
    mFontSize = unit == UNIT_PERCENT ? size * PERCENT : size;
    if (mDrawnText && unit == UNIT_PIXEL && size >= 1.f)
        mDrawnText->SetFont(fontPath, static_cast<unsigned>(size));
}

void CTextArea::SetColor(const sf::Color& color)
{
    if (mDrawnText)
        mDrawnText->GetSFString()->setFillColor(color);
}

sf::Text* CTextArea::GetSFString()
{
    return mDrawnText ? mDrawnText->GetSFString() : nullptr;
}

void CTextArea::SetVisible(bool visible, bool recursive)
{
    CGUIObject::SetVisible(visible, recursive);
    if (mDrawnText)
        mDrawnText->SetVisible(visible);
}

void CTextArea::UpdateSprites(float)
{
    if (!mDrawnText)
        return;
    // Percent layouts land a hair off whole pixels; the nearest pixel is the one meant.
    mDrawnText->SetPosition(std::round(mInnerRect.Left), std::round(mInnerRect.Top));
    if (mFontUnit == UNIT_PERCENT && !mFontPath.empty()) {
        const float pixels = std::floor(mFontSize * mInnerRect.GetHeight());
        if (pixels >= 1.f && static_cast<unsigned>(pixels) != mDrawnText->GetFontSize())
            mDrawnText->SetFont(mFontPath, static_cast<unsigned>(pixels));
    }
    const sf::Text* drawn = mDrawnText->GetSFString();
    if (mTextChanged || mWrappedWidth != mInnerRect.GetWidth() || mWrappedSize != drawn->getCharacterSize() ||
        mWrappedFont != drawn->getFont())
        UpdateText();
}

} // namespace GUI
