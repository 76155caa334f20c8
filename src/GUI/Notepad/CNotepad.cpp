/*
 * Keeps captioned pages of notes and shows one at a time beside a column of caption buttons.
 * AddNote finds or makes the page and stores the note without touching the text on screen; Show
 * joins a page's notes into the text area, whether a caption button or another caller asks for it.
 * Pages and buttons are added together in AddPage and dropped together in Clear, so a page's index
 * is also its button's row.
 */
#include "GUI/Notepad/CNotepad.h"

#include "GUI/CButton.h"
#include "GUI/CRoot.h"
#include "GUI/CScrollBar.h"
#include "GUI/CScrollPanel.h"
#include "GUI/CTextArea.h"
#include "GUI/CWindow.h"
#include "GUI/Localization/CLocalizator.h"
#include "Utils/DataFiles.h"

#include <SFML/Graphics/Color.hpp>

namespace GUI {

namespace {

constexpr int VERTICAL = 1;
constexpr float BAR_HANDLE_RATIO = 0.05f;

CScrollBar* VerticalBar(CGUIObject* parent, const std::string& name, float left)
{
    CScrollBar* bar = parent->CreateScrollBar(name);
    bar->SetPosition(left, 5.f, 2.f, 90.f, UNIT_PERCENT);
    bar->mOrientation = VERTICAL;
    bar->mHandleRatio = BAR_HANDLE_RATIO;
    bar->SetBackgroundImage(DataFiles::SCROLLBAR_VERTICAL);
    bar->SetHandleImage(DataFiles::SCROLLBAR_HANDLE);
    return bar;
}

const std::string& DialogFont()
{
    return CLocalizator::GetSingleton()->GetFont(FONT_DIALOG);
}

} // namespace

CNotepad::CNotepad()
{
    mWindow = CRoot::GetSingleton()->CreateWindow("notepad", true, 16);
    // The percent and pixel parts add up: the corner starts at the middle and moves back 350 and
    // 300 pixels, half of 700 by 600, which centres the window.
    mWindow->SetPosition(50.f, 50.f, 0.f, 0.f, UNIT_PERCENT);
    mWindow->SetPosition(-350.f, -300.f, 700.f, 600.f, UNIT_PIXEL);
    mWindow->SetBackgroundImage(DataFiles::ABILITIES_HOLDER);
    // Each bar is made before the panel that takes its pointer. Across the window, in percent:
    // captions 3 to 33, bar 35 to 37, text 40 to 93, bar 95 to 97.
    mCaptionBar = VerticalBar(mWindow, "np-caption-sb", 35.f);
    mCaptionPanel = mWindow->CreateScrollPanel("np-caption-panel");
    mCaptionPanel->SetPosition(3.f, 3.f, 30.f, 94.f, UNIT_PERCENT);
    mCaptionPanel->mVerticalBar = mCaptionBar;
    mPageBar = VerticalBar(mWindow, "np-page-sb", 95.f);
    CScrollPanel* pagePanel = mWindow->CreateScrollPanel("np-page-panel");
    pagePanel->SetPosition(40.f, 3.f, 53.f, 94.f, UNIT_PERCENT);
    pagePanel->mVerticalBar = mPageBar;
    mPageText = pagePanel->CreateTextArea("np-page-content");
    mPageText->SetPosition(0.f, 0.f, 100.f, 100.f, UNIT_PERCENT);
    mPageText->SetFont(DialogFont(), 14.f, UNIT_PIXEL);
    mPageText->SetColor(sf::Color::White);
    mPageText->SetAutoHeight(true);
    mWindow->SetVisible(false);
}

// The result points into mPages, and the next AddPage may move the pages and leave it dangling, so
// use it at once. Call this only after FindPage found nothing: duplicates are not checked for
// here.
CNotepad::SPage* CNotepad::AddPage(const std::wstring& caption)
{
    const std::size_t index = mPages.size();
    CButton* button = mCaptionPanel->CreateButton("caption-btn" + std::to_string(index));
    button->SetPosition(0.f, 0.f, 100.f, 0.f, UNIT_PERCENT);
    // The index is taken before the page is pushed: the first row starts at 0, the fourth at 20 *
    // 3 = 60 pixels.
    button->SetPosition(0.f, ROW_HEIGHT * static_cast<float>(index), 0.f, ROW_HEIGHT, UNIT_PIXEL);
    button->SetImage(DataFiles::DROPLIST_OPTION, DataFiles::DROPLIST_OPTION_HOVER, "");
    button->SetFont(DialogFont(), 14.f, UNIT_PIXEL);
    button->SetColor(sf::Color::White);
    button->SetText(caption);
    button->mClickCallbackArg = MakeDelegate(this, &CNotepad::Show);
    button->mClickArgument = caption;
    button->SetVisible(mWindow->GetVisible());
    mPages.push_back(SPage{button, caption, {}});
    return &mPages.back();
}

CNotepad::SPage* CNotepad::FindPage(const std::wstring& caption)
{
    for (SPage& page : mPages)
        if (page.mCaption == caption)
            return &page;
    return nullptr;
}

void CNotepad::AddNote(const std::wstring& caption, const std::wstring& note)
{
    SPage* page = FindPage(caption);
    if (!page)
        page = AddPage(caption);
    page->mNotes.push_back(note);
}

void CNotepad::Show(const std::wstring& caption)
{
    mWindow->SetVisible(true);
    mCaptionBar->mValue = 0.f;
    mPageBar->mValue = 0.f;
    mCaptionBar->MarkChanged();
    mPageBar->MarkChanged();
    if (FindPage(caption))
        mShownCaption = caption;
    // Opened by its key: the page last chosen, read again, since quests may have written on it while the notepad
    // was closed. With no page chosen yet the text stays as it was.
    const SPage* page = mShownCaption ? FindPage(*mShownCaption) : nullptr;
    if (!page)
        return;
    std::wstring text;
    for (const std::wstring& note : page->mNotes)
        text += note + L"\n\n";
    mPageText->SetText(text);
}

void CNotepad::Hide()
{
    mWindow->SetVisible(false);
}

void CNotepad::Clear()
{
    // The buttons must go with the pages: AddPage counts from 0 again and would otherwise put a
    // second "caption-btn0" on the first row.
    mCaptionPanel->RemoveChilds();
    mPages.clear();
    mPageText->SetText(L"");
    mShownCaption.reset();
}

} // namespace GUI
