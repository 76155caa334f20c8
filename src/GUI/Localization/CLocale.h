#pragma once
// One loaded locale: the texts of every locale file merged so far, keyed by the 64-bit hash of their keys, and
// the font file of each font kind. Owned by CLocalizator, which creates it on the first load and forwards the
// look-ups to it; nothing else holds one.

#include "GUI/CGUIObject.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>

namespace GUI {

// The font kinds of the interface; each kind's file is itself a locale entry.
enum localFontType
{
    FONT_MENU = 0,
    FONT_DIALOG = 1,
    FONT_MESSAGE = 2,
    FONT_CONSOLE = 3,
};

} // namespace GUI

// The padding of a text's widget, in percent of the widget's size.
struct STextPadding
{
    STextPadding(float left = 0.f, float top = 0.f, float right = 0.f, float bottom = 0.f)
        : mLeft(left), mTop(top), mRight(right), mBottom(bottom)
    {
    }
    // Up to four numbers separated by commas: left, top, right, bottom; the ones not given stay 0.
    explicit STextPadding(const std::wstring& text);

    float mLeft;
    float mTop;
    float mRight;
    float mBottom;
};

// One localized entry: the text and how its widget shows it.
struct SLocalizedText
{
    // The size and unit a text has when its entry gives none.
    static constexpr float DEFAULT_SIZE = 100.f;

    SLocalizedText(const std::wstring& text = L"-undefined-", float size = DEFAULT_SIZE,
                   GUI::guiUnit unit = GUI::UNIT_PIXEL, const STextPadding& padding = STextPadding())
        : mText(text), mSize(size), mSizeUnit(unit), mPadding(padding)
    {
    }

    std::wstring mText;
    float mSize;
    GUI::guiUnit mSizeUnit;
    STextPadding mPadding;
};

class CLocale
{
public:
    static constexpr size_t FONT_KINDS = 4;

    // Merges a locale file: its entries replace those with the same key. A file that is not a locale file changes
    // nothing.
    void Load(const std::string& path);

    // The text of a key hash, or "???" when the key is not there.
    const std::wstring& GetText(std::uint64_t hash) const;
    SLocalizedText Get(std::uint64_t hash) const;
    float GetFontSize(std::uint64_t hash) const;
    GUI::guiUnit GetFontSizeType(std::uint64_t hash) const;
    STextPadding GetPadding(std::uint64_t hash) const;
    const std::string& GetFont(GUI::localFontType kind) const;

    std::map<std::uint64_t, SLocalizedText> mTexts;
    std::wstring mName;
    std::wstring mCode;
    std::array<std::string, FONT_KINDS> mFonts;

private:
    // The entry of a key hash, or the default entry.
    const SLocalizedText& Find(std::uint64_t hash) const;
};
