#include "GUI/CTextArea.h"

#include "Rendering/CDrawableManager.h"
#include "Rendering/CHudSprite.h"
#include "Rendering/CHudStaticText.h"

#include <SFML/Graphics/Text.hpp>
#include <algorithm>
#include <cmath>

namespace GUI {

namespace {
// The text area's children lie this many layers above it, over its text.
constexpr unsigned TEXT_AREA_CHILD_LAYER_STEP = 2;
constexpr float PERCENT = 0.01f;
constexpr float PIXEL_SLACK = 0.001f;
// No word start on the line.
constexpr size_t NONE = static_cast<size_t>(-1);
// The letter whose glyph reaches lowest below the baseline in the game's fonts.
constexpr wchar_t DESCENDER = L'j';
// A text that does not fit its area shrinks down to this size at the least, in a few measured steps.
constexpr unsigned MIN_FIT_PIXELS = 7;
constexpr int FIT_TRIES = 6;
} // namespace

CTextArea::CTextArea(const std::string& name, CGUIObject* parent, unsigned layer)
    : CGUIObject(name, GUI_TEXT_AREA, parent, layer)
{
    mChildLayerStep = TEXT_AREA_CHILD_LAYER_STEP;
    mDrawnText = CreateText(static_cast<int>(layer) - 1);
}

CTextArea::~CTextArea()
{
    CDrawableManager* drawables = CDrawableManager::GetSingleton();
    if (mDrawnText)
        drawables->DestroyDrawable(mDrawnText);
    if (mBackground)
        drawables->DestroyDrawable(mBackground);
}

void CTextArea::SetText(const std::wstring& text)
{
    if (text != mText)
        mFit = SFit();
    mText = text;
    mNeedsWrapping = true;
    MarkChanged();
}

float CTextArea::FontPixels() const
{
    // Percent sizes are stored as fractions, which land a hair below whole pixels (10 % of 120 is 11.99999).
    return mFontSize[UNIT_PERCENT] * GetInnerRect().GetHeight() + mFontSize[UNIT_PIXEL] + PIXEL_SLACK;
}

void CTextArea::SetFont(const std::string& fontPath, float size, guiUnit unit)
{
    mFontSize[unit] = unit == UNIT_PERCENT ? size * PERCENT : size;
    if (mDrawnText)
        mDrawnText->SetFont(fontPath, static_cast<unsigned>(std::max(0.f, FontPixels())));
    mNeedsWrapping = true;
    MarkChanged();
}

void CTextArea::SetColor(const sf::Color& color)
{
    if (mDrawnText)
        mDrawnText->GetSFString()->setFillColor(color);
}

void CTextArea::SetAutoHeight(bool autoHeight)
{
    mAutoHeight = autoHeight;
    mNeedsWrapping = true;
    MarkChanged();
}

void CTextArea::SetBackgroundImage(const std::string& path)
{
    if (!mBackground)
        mBackground = CreateSprite(static_cast<int>(mLayer));
    if (!mBackground)
        return;
    mBackgroundImage.Name(path);
    MarkChanged();
}

void CTextArea::SetFitToArea(bool fit)
{
    mFitToArea = fit;
    mFit = SFit();
    mNeedsWrapping = true;
    MarkChanged();
}

sf::Text* CTextArea::GetSFString()
{
    return mDrawnText ? mDrawnText->GetSFString() : nullptr;
}

bool CTextArea::WrapIsCurrent() const
{
    const sf::Text* drawn = mDrawnText->GetSFString();
    return mWrapped.mWidth == GetInnerRect().GetWidth() && mWrapped.mSize == drawn->getCharacterSize() &&
           mWrapped.mFont == drawn->getFont() && mWrapped.mStyle == drawn->getStyle();
}

void CTextArea::UpdateText()
{
    mNeedsWrapping = false;
    if (!mDrawnText)
        return;
    sf::Text* drawn = mDrawnText->GetSFString();
    const sf::Font* font = drawn->getFont();
    const unsigned size = drawn->getCharacterSize();
    const bool bold = (drawn->getStyle() & sf::Text::Bold) != 0;
    const float width = GetInnerRect().GetWidth();
    mWrapped = {width, size, font, drawn->getStyle()};

    std::wstring t = mText;
    unsigned lines = 1;
    // Without a font or a width (before the first layout) there is nothing to measure against.
    if (font && width > 0.f) {
        float lineWidth = 0.f;
        float wordWidth = 0.f;
        size_t lineStart = 0;
        size_t wordStart = NONE;
        for (size_t i = 0; i < t.size(); ++i) {
            const wchar_t c = t[i];
            if (c == L' ') {
                wordStart = NONE;
            } else if (c == L'\n') {
                lineStart = i + 1;
                ++lines;
                lineWidth = 0.f;
                wordStart = NONE;
            } else if (wordStart == NONE) {
                wordStart = i;
                wordWidth = 0.f;
            }
            const float advance = font->getGlyph(c, size, bold).advance;
            lineWidth += advance;
            wordWidth += advance;
            if (lineWidth <= width || wordStart == NONE)
                continue;
            if (lineStart < wordStart) {
                // Break before the word; the word carries its width to the new line.
                t.insert(wordStart, 1, L'\n');
                ++lines;
                ++i;
                lineWidth = wordWidth;
                lineStart = wordStart;
            } else if (wordStart == lineStart) {
                // One word fills the line: break before the character that overflows.
                t.insert(i, 1, L'\n');
                lineStart = i;
                ++lines;
                lineWidth = 0.f;
                ++i;
            }
        }
    }
    mLines = lines;
    drawn->setString(sf::String(t));

    if (mAutoHeight) {
        const float s = static_cast<float>(size);
        float descent = 0.f;
        float lineSpacing = s;
        if (font) {
            const sf::FloatRect j = font->getGlyph(DESCENDER, size, bold).bounds;
            descent = j.top + j.height;
            lineSpacing = font->getLineSpacing(size);
        }
        // The first line takes the character size, each further one the font's line spacing, then the descent.
        const float textHeight = s + static_cast<float>(lines - 1) * lineSpacing + descent;
        const float percentPadding = GetPadding(UNIT_PERCENT).Top + GetPadding(UNIT_PERCENT).Bottom;
        const float height =
            (GetPadding(UNIT_PIXEL).Top + GetPadding(UNIT_PIXEL).Bottom + textHeight) / (1.f - percentPadding);
        if (GetSize(UNIT_PERCENT).y != 0.f || GetSize(UNIT_PIXEL).y != height)
            SetHeight(0.f, height);
    }
}

bool CTextArea::OnMouseEvent(float x, float y, mouseEvent event)
{
    PressOnSurface(x, y, event);
    return true;
}

void CTextArea::UpdateSprites(float)
{
    if (mBackground) {
        mBackground->SetVisible(mVisible);
        if (mVisible) {
            if (mBackgroundImage.Pending())
                mBackgroundImage.Apply(mBackground);
            sf::Sprite* s = mBackground->GetSFSprite();
            const sf::IntRect rect = s->getTextureRect();
            s->setPosition(GetGlobalPosition().x, GetGlobalPosition().y);
            if (rect.width > 0 && rect.height > 0)
                s->setScale(GetGlobalSize().x / static_cast<float>(rect.width),
                            GetGlobalSize().y / static_cast<float>(rect.height));
            mBackground->SetClipRect(GetClipRect());
        }
    }
    if (!mDrawnText)
        return;
    mDrawnText->SetVisible(mVisible);
    if (mVisible) {
        const unsigned pixels = static_cast<unsigned>(std::max(std::floor(FontPixels()), 0.f));
        mDrawnText->SetClipRect(GetClipRect());
        const bool fitted = mFit.mAsked == pixels && mFit.mWidth == GetInnerRect().GetWidth() &&
                            mFit.mHeight == GetInnerRect().GetHeight();
        if (!mDrawnText->GetFontName().empty())
            mDrawnText->SetFontSize(fitted ? mFit.mFound : pixels);
        // A visible text follows its width and size at once; the result of a wrap with unchanged inputs would be
        // the same text, so it is not made again.
        if (mNeedsWrapping || !WrapIsCurrent()) {
            UpdateText();
            if (!fitted && mFitToArea && !mAutoHeight && !mDrawnText->GetFontName().empty())
                FitText(pixels);
        }
        const sf::Text* drawn = mDrawnText->GetSFString();
        if (mCentered) {
            // The bounds start below and right of the text's position by the font's bearings: take them out,
            // so that the visible glyphs are what is centred.
            const sf::FloatRect bounds = drawn->getLocalBounds();
            mDrawnText->SetPosition(
                std::round((GetInnerRect().Left + GetInnerRect().Right - bounds.width) * 0.5f - bounds.left),
                std::round((GetInnerRect().Top + GetInnerRect().Bottom - bounds.height) * 0.5f - bounds.top));
        } else {
            // Percent layouts land a hair off whole pixels; the nearest pixel is the one meant.
            mDrawnText->SetPosition(std::round(GetInnerRect().Left), std::round(GetInnerRect().Top));
        }
    } else if (mNeedsWrapping && (mAutoHeight || !mParent || mParent->GetVisible())) {
        // A hidden text is wrapped ahead when its size or lines may be asked for before it shows (a tooltip is
        // placed by its height, a message stacked by its lines). One of a hidden screen waits to be shown: its
        // glyphs would be made for a screen that may never open.
        UpdateText();
    }
}

bool CTextArea::Scrolls() const
{
    for (const CGUIObject* w = GetParent(); w; w = w->GetParent())
        if (w->GetType() == GUI_SCROLL_PANEL)
            return true;
    return false;
}

void CTextArea::FitText(unsigned pixels)
{
    // A longer language or a smaller screen must not push the text over the area's edges: it is drawn smaller.
    const float width = GetInnerRect().GetWidth();
    const float height = GetInnerRect().GetHeight();
    mFit = {pixels, pixels, width, height};
    if (width <= 0.f || height <= 0.f || Scrolls())
        return;
    unsigned size = pixels;
    for (int tries = 0; tries < FIT_TRIES && size > MIN_FIT_PIXELS; ++tries) {
        const sf::FloatRect bounds = mDrawnText->GetSFString()->getLocalBounds();
        // Centred text is placed by its glyphs; other text starts at the top, below the font's bearing.
        const float drawnHeight = mCentered ? bounds.height : bounds.top + bounds.height;
        const float drawnWidth = mCentered ? bounds.width : bounds.left + bounds.width;
        if (drawnHeight <= height && drawnWidth <= width)
            break;
        const float scale = std::min(height / std::max(drawnHeight, 1.f), width / std::max(drawnWidth, 1.f));
        size = std::max(MIN_FIT_PIXELS, std::min(size - 1, static_cast<unsigned>(static_cast<float>(size) * scale)));
        mDrawnText->SetFontSize(size);
        UpdateText();
    }
    mFit.mFound = size;
}

} // namespace GUI
