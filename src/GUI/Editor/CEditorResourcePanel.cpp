#include "GUI/Editor/CEditorResourcePanel.h"

#include "GUI/CButton.h"
#include "GUI/CImageBox.h"
#include "GUI/CScrollBar.h"
#include "GUI/CScrollPanel.h"
#include "GUI/Editor/CEditorResourceSet.h"
#include "GUI/Editor/IEditorControl.h"
#include "GUI/Localization/CLocalizator.h"
#include "Utils/Check.h"
#include "Utils/DataFiles.h"

#include <SFML/Graphics/Color.hpp>
#include <algorithm>
#include <cmath>
#include <cwchar>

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

float CEditorResourcePanel::CaptionPixels(float buttonSide, size_t longestLine)
{
    if (longestLine == 0)
        return FONT_PIXELS;
    const float fitting = buttonSide / (CHARACTER_WIDTH * static_cast<float>(longestLine));
    return std::floor(std::clamp(fitting, SMALLEST_FONT_PIXELS, FONT_PIXELS));
}

std::wstring CEditorResourcePanel::FitCaption(const std::wstring& caption, float buttonSide)
{
    // Characters a line holds at the smallest size, a hyphen included.
    const size_t fits =
        static_cast<size_t>(std::max(2.f, std::floor(buttonSide / (CHARACTER_WIDTH * SMALLEST_FONT_PIXELS))));
    std::wstring fitted;
    for (size_t start = 0; start < caption.size();) {
        const size_t end = std::min(caption.find(L'\n', start), caption.size());
        std::wstring line = caption.substr(start, end - start);
        // Broken into even pieces, rather than a long one and a stub.
        const size_t pieces = line.size() > fits ? (line.size() + fits - 2) / (fits - 1) : 1;
        const size_t length = (line.size() + pieces - 1) / pieces;
        for (size_t piece = 0; piece + 1 < pieces; ++piece) {
            fitted += line.substr(0, length) + L"-\n";
            line.erase(0, length);
        }
        fitted += line;
        if (end < caption.size())
            fitted += L'\n';
        start = end + 1;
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
        button->SetCenter(true);
        entry->ConfigureButton(button);
        button->mClickCallbackArg = MakeDelegate(this, &CEditorResourcePanel::SelectCallback);
        button->mClickArgument = std::to_wstring(i);
        size_t longest = 0;
        const std::wstring caption = button->GetText();
        for (size_t start = 0; start < caption.size();) {
            const size_t end = std::min(caption.find(L'\n', start), caption.size());
            longest = std::max(longest, end - start);
            start = end + 1;
        }
        mButtons.push_back({entry, button, longest, caption});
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
    for (size_t i = 0; i < mButtons.size(); ++i) {
        const int n = static_cast<int>(i);
        if (!mButtons[i].mCaption.empty()) {
            const std::wstring fitted = FitCaption(mButtons[i].mCaption, side);
            size_t longest = 0;
            for (size_t start = 0; start < fitted.size();) {
                const size_t end = std::min(fitted.find(L'\n', start), fitted.size());
                longest = std::max(longest, end - start);
                start = end + 1;
            }
            mButtons[i].mButton->SetText(fitted);
            mButtons[i].mButton->SetFont(mFont, CaptionPixels(side, longest), UNIT_PIXEL);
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
