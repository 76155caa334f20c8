#include "GUI/Editor/CEditorResourcePanel.h"

#include "GUI/CButton.h"
#include "GUI/CImageBox.h"
#include "GUI/CScrollBar.h"
#include "GUI/CScrollPanel.h"
#include "GUI/Editor/CEditorResourceSet.h"
#include "GUI/Editor/IEditorControl.h"
#include "GUI/Localization/CLocalizator.h"
#include "ResourceManager/CResourceManager.h"
#include "Utils/Check.h"
#include "Utils/DataFiles.h"

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Text.hpp>
#include <algorithm>
#include <cmath>
#include <cwchar>
#include <cwctype>

namespace GUI {

namespace {
const char* const SCROLL_BAR_IMAGE = DataFiles::SCROLLBAR_VERTICAL;
const char* const SCROLL_HANDLE_IMAGE = DataFiles::SCROLLBAR_HANDLE;
const char* const HIGHLIGHT_IMAGE = "data/GUI/editor-resource-highlight.png";
constexpr float HANDLE_RATIO = 0.05f;
} // namespace

CEditorResourcePanel::CEditorResourcePanel(const std::string& name, CGUIObject* parent, unsigned layer)
    : CGUIObject(name, GUI_EDITOR_RESOURCE_PANEL, parent, layer)
{
}

float CEditorResourcePanel::ButtonSide(float panelWidth)
{
    // The margin lies before the first button only: the third ends at the grid's right edge.
    return (panelWidth * GRID_SHARE - MARGIN - (COLUMNS - 1) * GAP) / COLUMNS;
}

namespace {

bool IsVowelAt(const std::wstring& word, size_t i)
{
    const wchar_t c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(word[i])));
    if (std::wcschr(L"aeiou", c))
        return true;
    // A "y" after a consonant is sounded as a vowel ("tyre"); after a vowel or at the start it is a consonant.
    return c == L'y' && i > 0 && !IsVowelAt(word, i - 1);
}

// Two letters sounded as one consonant, never broken apart.
bool IsDigraph(const std::wstring& word, size_t i)
{
    if (i + 1 >= word.size())
        return false;
    const wchar_t first = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(word[i])));
    const wchar_t second = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(word[i + 1])));
    return second == L'h' && std::wcschr(L"tscpwg", first);
}

// Whether a piece of a word is a syllable on its own: a vowel in it, a final "e" not counted ("-ble" is none).
bool HasSoundedVowel(const std::wstring& word, size_t from, size_t to)
{
    for (size_t i = from; i < to; ++i)
        if (IsVowelAt(word, i) && !(i + 1 == word.size() && (word[i] == L'e' || word[i] == L'E')))
            return true;
    return false;
}

// The lines of a caption, each without its line feed; whether the caption ended with one.
std::vector<std::wstring> CaptionLines(const std::wstring& caption, bool& endsWithFeed)
{
    std::vector<std::wstring> lines;
    size_t start = 0;
    while (start < caption.size()) {
        const size_t end = std::min(caption.find(L'\n', start), caption.size());
        lines.push_back(caption.substr(start, end - start));
        start = end + 1;
    }
    endsWithFeed = !caption.empty() && caption.back() == L'\n';
    return lines;
}

// A word too long for the width broken into pieces that fit, between syllables where it can be (the break where two
// consonants meet first, then the latest that fits); a piece with no such break left is cut where it fills the line.
std::vector<std::wstring> BreakWord(std::wstring word, float width, unsigned pixels,
                                    const CEditorResourcePanel::TextWidth& measure)
{
    std::vector<std::wstring> pieces;
    while (word.size() > 1 && measure(word, pixels) > width) {
        size_t cut = 0;
        bool strong = false;
        for (const auto& [at, consonants] : CEditorResourcePanel::SyllableBreaks(word)) {
            if (measure(word.substr(0, at) + L"-", pixels) > width)
                break;
            if (consonants || !strong) {
                cut = at;
                strong = strong || consonants;
            }
        }
        if (cut == 0) {
            cut = 1;
            while (cut + 1 < word.size() && measure(word.substr(0, cut + 1) + L"-", pixels) <= width)
                ++cut;
        }
        pieces.push_back(word.substr(0, cut) + L"-");
        word.erase(0, cut);
    }
    pieces.push_back(word);
    return pieces;
}

} // namespace

std::vector<std::pair<size_t, bool>> CEditorResourcePanel::SyllableBreaks(const std::wstring& word)
{
    std::vector<std::pair<size_t, bool>> breaks;
    for (size_t i = 2; i + 2 <= word.size(); ++i) {
        // A new syllable starts with its consonant (or a digraph) right before a vowel.
        if (IsVowelAt(word, i) || IsDigraph(word, i - 1))
            continue;
        const size_t vowel = i + (IsDigraph(word, i) ? 2 : 1);
        if (vowel >= word.size() || !IsVowelAt(word, vowel))
            continue;
        if (!HasSoundedVowel(word, 0, i) || !HasSoundedVowel(word, i, word.size()))
            continue;
        breaks.emplace_back(i, !IsVowelAt(word, i - 1));
    }
    return breaks;
}

CEditorResourcePanel::SFittedCaptions CEditorResourcePanel::FitCaptions(const std::vector<std::wstring>& captions,
                                                                        float width, const TextWidth& measure)
{
    SFittedCaptions fitted;
    std::vector<std::wstring> words;
    for (const std::wstring& caption : captions) {
        bool feed = false;
        for (const std::wstring& line : CaptionLines(caption, feed))
            // A word that cannot fit even at the smallest size is broken anyway: it does not shrink the page.
            if (!line.empty() && measure(line, SMALLEST_FONT_PIXELS) <= width)
                words.push_back(line);
    }
    fitted.mPixels = SMALLEST_FONT_PIXELS;
    for (unsigned pixels = FONT_PIXELS; pixels > SMALLEST_FONT_PIXELS; --pixels)
        if (std::all_of(words.begin(), words.end(),
                        [&](const std::wstring& word) { return measure(word, pixels) <= width; })) {
            fitted.mPixels = pixels;
            break;
        }
    for (const std::wstring& caption : captions) {
        bool feed = false;
        std::wstring text;
        const std::vector<std::wstring> lines = CaptionLines(caption, feed);
        for (size_t i = 0; i < lines.size(); ++i) {
            const std::vector<std::wstring> pieces = BreakWord(lines[i], width, fitted.mPixels, measure);
            for (size_t piece = 0; piece < pieces.size(); ++piece)
                text += pieces[piece] + (piece + 1 < pieces.size() || i + 1 < lines.size() || feed ? L"\n" : L"");
        }
        fitted.mCaptions.push_back(text);
    }
    return fitted;
}

float CEditorResourcePanel::ButtonOffset(float panelWidth, int index)
{
    return MARGIN + static_cast<float>(index % COLUMNS) * (ButtonSide(panelWidth) + GAP);
}

void CEditorResourcePanel::Load(CEditorResourceSet* palette, IEditorControl* editor)
{
    BRANNOC_CHECK(!mScrollPanel);
    mPalette = palette;
    mEditor = editor;

    mScrollBar = CreateScrollBar("scroll-bar");
    mScrollBar->SetPosition(90.f, 0.f, 10.f, 100.f, UNIT_PERCENT);
    mScrollBar->SetBackgroundImage(SCROLL_BAR_IMAGE);
    mScrollBar->SetHandleImage(SCROLL_HANDLE_IMAGE);
    mScrollBar->mOrientation = 1;
    mScrollBar->mHandleRatio = HANDLE_RATIO;

    mScrollPanel = CreateScrollPanel("main-panel");
    mScrollPanel->SetPosition(0.f, 0.f, 90.f, 100.f, UNIT_PERCENT);
    mScrollPanel->mVerticalBar = mScrollBar;
    mScrollPanel->SetChildsClipping(true);

    // Made before the buttons, it lies under them: its frame shows around the chosen one and never takes the click
    // meant for it.
    mHighlighter = mScrollPanel->CreateImageBox("highlighter");
    mHighlighter->AddImageToSequence(HIGHLIGHT_IMAGE);
    mHighlighter->SetVisible(false);

    mFont = CLocalizator::GetSingleton()->GetFont(FONT_DIALOG);
    const size_t count = palette ? palette->GetCount() : 0;
    for (size_t i = 0; i < count; ++i) {
        IEditorResource* entry = palette->Get(i);
        CButton* button = mScrollPanel->CreateButton("btn-" + std::to_string(i));
        button->SetFont(mFont, FONT_PIXELS, UNIT_PIXEL);
        // Black on the parchment the pages lie on.
        button->SetColor(sf::Color::Black);
        entry->ConfigureButton(button);
        button->mClickCallbackArg = MakeDelegate(this, &CEditorResourcePanel::SelectCallback);
        button->mClickArgument = std::to_wstring(i);
        mButtons.push_back({entry, button, button->GetText()});
    }

    MarkChanged();
}

void CEditorResourcePanel::SelectCallback(const std::wstring& index)
{
    wchar_t* end = nullptr;
    const long value = std::wcstol(index.c_str(), &end, 10);
    if (index.empty() || *end != L'\0' || value < 0 || static_cast<size_t>(value) >= mButtons.size())
        return;
    mSelected = static_cast<int>(value);
    mLaidOutWidth = -1.f;
    mHighlighter->SetVisible(true);
    MarkChanged();
    if (mEditor)
        mEditor->SetSelected(mButtons[static_cast<size_t>(value)].mEntry);
}

void CEditorResourcePanel::ShowSelection(const IEditorResource* entry)
{
    // Nothing selected (the editor entered anew): no page frames an entry.
    if (!entry) {
        mSelected = -1;
        if (mHighlighter)
            mHighlighter->SetVisible(false);
        return;
    }
    for (size_t i = 0; i < mButtons.size(); ++i)
        if (mButtons[i].mEntry == entry && mSelected != static_cast<int>(i)) {
            mSelected = static_cast<int>(i);
            mLaidOutWidth = -1.f;
            // A page not shown keeps its frame hidden until it is shown: it would lie over the page that is.
            mHighlighter->SetVisible(GetVisible());
            MarkChanged();
        }
}

void CEditorResourcePanel::SetVisible(bool visible, bool recursive)
{
    CGUIObject::SetVisible(visible, recursive);
    if (mHighlighter)
        mHighlighter->SetVisible(visible && mSelected >= 0, true);
}

void CEditorResourcePanel::UpdateSprites(float)
{
    const float width = GetGlobalSize().x;
    if (width == mLaidOutWidth)
        return;
    mLaidOutWidth = width;
    const float side = ButtonSide(width);
    // Measured in the captions' own font: the glyphs of the dialog font, not a guess of their width.
    System::Resource::CResourceManager* resources = System::Resource::CResourceManager::GetSingleton();
    const TextWidth measure = [&](const std::wstring& text, unsigned pixels) {
        const sf::Font* font = resources->GetFont(mFont + ":" + std::to_string(pixels));
        if (!font)
            return static_cast<float>(text.size() * pixels);
        const sf::FloatRect bounds = sf::Text(sf::String(text), *font, pixels).getLocalBounds();
        return bounds.left + bounds.width;
    };
    std::vector<std::wstring> captions;
    for (const SResourceContainer& item : mButtons)
        captions.push_back(item.mCaption);
    const SFittedCaptions fitted = FitCaptions(captions, side - 2.f * CAPTION_MARGIN, measure);
    for (size_t i = 0; i < mButtons.size(); ++i) {
        const int n = static_cast<int>(i);
        if (!mButtons[i].mCaption.empty()) {
            mButtons[i].mButton->SetText(fitted.mCaptions[i]);
            mButtons[i].mButton->SetFont(mFont, static_cast<float>(fitted.mPixels), UNIT_PIXEL);
            mButtons[i].mButton->SetPadding(CAPTION_MARGIN, 0.f, CAPTION_MARGIN, 0.f, UNIT_PIXEL);
        }
        mButtons[i].mButton->SetPosition(
            ButtonOffset(width, n), MARGIN + static_cast<float>(n / COLUMNS) * (side + GAP), side, side, UNIT_PIXEL);
    }
    if (mSelected >= 0 && mHighlighter) {
        const int n = mSelected;
        mHighlighter->SetPosition(ButtonOffset(width, n) - FRAME,
                                  MARGIN + static_cast<float>(n / COLUMNS) * (side + GAP) - FRAME, side + 2.f * FRAME,
                                  side + 2.f * FRAME, UNIT_PIXEL);
    }
}

} // namespace GUI
