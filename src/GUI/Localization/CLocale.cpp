/*
 * Reads locale files into one table of texts keyed by hash and answers look-ups from it. Load
 * parses each entry's size and padding texts into numbers, merges the entry into the table and
 * then works out the font paths again from the merged result. The look-ups leave the table
 * unchanged and have an answer for a missing key too, so callers need not test for one first.
 */
#include "GUI/Localization/CLocale.h"

#include "GUI/Localization/CLocalizator.h"
#include "Utils/CXml.h"
#include "Utils/DataFiles.h"
#include "Utils/StringUtils.h"

#include <cstdio>
#include <cwchar>

namespace {

const char* const LOCALE_TYPE = "locale";
// A size text ending in this is in percent of the widget's height.
constexpr wchar_t PERCENT_SIGN = L'%';
constexpr wchar_t PADDING_SEPARATOR = L',';
constexpr int PADDING_FIELDS = 4;

struct SFontKey
{
    const char* key;
    const char* defaultPath;
};

// Indexed by GUI::localFontType. Our own DejaVu faces stand under role names.
const SFontKey FONT_KEYS[CLocale::FONT_KINDS] = {
    {"FONT_MENU", DataFiles::MENU_FONT},
    {"FONT_DIALOG", DataFiles::DIALOG_FONT},
    {"FONT_MESSAGE", "data/GUI/font-message.ttf"},
    {"FONT_CONSOLE", "data/GUI/font-console.ttf"},
};

// A number read from the start of the text, or the fallback when it does not start with one.
float ReadNumber(const std::wstring& text, float fallback)
{
    // wcstod skips leading white space and stops at the first character that is not part of the
    // number, so " 10%" gives 10. It leaves end at begin when it converted nothing.
    const wchar_t* begin = text.c_str();
    wchar_t* end = nullptr;
    const double value = wcstod(begin, &end);
    return end == begin ? fallback : static_cast<float>(value);
}

// The text of a child element, or the empty text when there is no such child.
std::string ChildText(const CXml& xml, CXml::Node* parent, const char* name)
{
    CXml::Node* child = xml.GetChild(parent, name);
    return child ? xml.GetString(child, "") : std::string();
}

} // namespace

// Starts from zeros and stops at the last field given; text after a fourth comma is ignored.
// "5,,10" gives left 5, top 0 from the empty field, right 10, and bottom keeps its 0.
STextPadding::STextPadding(const std::wstring& text) : STextPadding()
{
    float* fields[PADDING_FIELDS] = {&mLeft, &mTop, &mRight, &mBottom};
    size_t start = 0;
    for (int i = 0; i < PADDING_FIELDS; ++i) {
        const size_t end = text.find(PADDING_SEPARATOR, start);
        *fields[i] = ReadNumber(text.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start), 0.f);
        if (end == std::wstring::npos)
            break;
        start = end + 1;
    }
}

void CLocale::Load(const std::string& path)
{
    CXml xml(path, "root");
    if (xml.GetString(nullptr, "type") != LOCALE_TYPE)
        return;

    const size_t before = mTexts.size();
    mName = StringUtils::ReinterpretFromUTF8(xml.GetString(nullptr, "name"));
    mCode = StringUtils::ReinterpretFromUTF8(xml.GetString(nullptr, "code"));

    for (CXml::Node* entry = xml.GetChild(nullptr, "entry"); entry; entry = xml.GetSibl(entry, "entry")) {
        const std::uint64_t hash = StringUtils::GetStringHash(ChildText(xml, entry, "key"));
        const std::wstring value = StringUtils::ReinterpretFromUTF8(ChildText(xml, entry, "value"));
        const std::wstring padding = StringUtils::ReinterpretFromUTF8(ChildText(xml, entry, "padding"));
        const std::wstring size = StringUtils::ReinterpretFromUTF8(ChildText(xml, entry, "size"));

        float sizeValue = SLocalizedText::DEFAULT_SIZE;
        GUI::guiUnit unit = GUI::UNIT_PIXEL;
        // "50%" becomes 50 percent and "24" becomes 24 pixels. A lone "%" has no number, so it
        // becomes 100 percent.
        if (!size.empty()) {
            if (size.back() == PERCENT_SIGN)
                unit = GUI::UNIT_PERCENT;
            sizeValue = ReadNumber(size, SLocalizedText::DEFAULT_SIZE);
        }
        const STextPadding textPadding = padding.empty() ? STextPadding() : STextPadding(padding);
        // Replaces the whole entry: a later file that gives only a new text also resets the size
        // and padding to their defaults.
        mTexts.insert_or_assign(hash, SLocalizedText(value, sizeValue, unit, textPadding));
    }
    fprintf(stderr, "Locale: %d keys in %s\n", static_cast<int>(mTexts.size() - before), path.c_str());

    // After every file, so that a font entry of any file loaded so far wins over the built-in path.
    for (size_t kind = 0; kind < FONT_KINDS; ++kind) {
        const std::wstring& text = GetText(StringUtils::GetStringHash(FONT_KEYS[kind].key));
        mFonts[kind] =
            text == CLocalizator::notFound ? FONT_KEYS[kind].defaultPath : StringUtils::ConvertToString(text);
    }
}

const SLocalizedText& CLocale::Find(std::uint64_t hash) const
{
    // Static because a reference to it is returned. Its text is "-undefined-", so Get shows a
    // missing key differently from GetText.
    static const SLocalizedText defaultText;
    const auto found = mTexts.find(hash);
    return found == mTexts.end() ? defaultText : found->second;
}

// The reference points into the table, so a later Load that replaces this key changes the text
// behind it.
const std::wstring& CLocale::GetText(std::uint64_t hash) const
{
    const auto found = mTexts.find(hash);
    return found == mTexts.end() ? CLocalizator::notFound : found->second.mText;
}

SLocalizedText CLocale::Get(std::uint64_t hash) const
{
    return Find(hash);
}

float CLocale::GetFontSize(std::uint64_t hash) const
{
    return Find(hash).mSize;
}

GUI::guiUnit CLocale::GetFontSizeType(std::uint64_t hash) const
{
    return Find(hash).mSizeUnit;
}

STextPadding CLocale::GetPadding(std::uint64_t hash) const
{
    return Find(hash).mPadding;
}

const std::string& CLocale::GetFont(GUI::localFontType kind) const
{
    // Gives an out-of-range kind an empty path that outlives the call.
    static const std::string noFont;
    const size_t index = static_cast<size_t>(kind);
    return index < FONT_KINDS ? mFonts[index] : noFont;
}
