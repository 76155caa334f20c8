#pragma once
// The quest notepad: a window with the page captions on the left and the notes of the chosen page on the right.
// Quests write into it with AddNote when a quest node is reached (a page is created by its first note); the
// in-game screen set shows it as the screen "notepad". A singleton created on first use by any of its users; the
// widgets belong to the widget tree, the pages to the notepad. A new game empties it (Clear).

#include "Utils/CSingleton.h"

#include <optional>
#include <string>
#include <vector>

namespace GUI {

class CButton;
class CScrollBar;
class CScrollPanel;
class CTextArea;
class CWindow;

class CNotepad : public CSingleton<CNotepad>
{
public:
    struct SPage
    {
        CButton* mCaptionButton = nullptr;
        std::wstring mCaption;
        std::vector<std::wstring> mNotes;
    };

    static constexpr float ROW_HEIGHT = 20.f;

    CNotepad();
    ~CNotepad() override = default;

    void AddNote(const std::wstring& caption, const std::wstring& note);
    SPage* AddPage(const std::wstring& caption);
    // Exact comparison: captions that differ in letter case are different pages.
    SPage* FindPage(const std::wstring& caption);
    // Shows the notepad at the page of this caption; an unknown caption (the screen set's empty one) shows the page
    // last chosen with the notes it has now, or keeps the text when no page has been chosen.
    void Show(const std::wstring& caption);
    void Hide();
    // Forgets every page (a new game's story starts empty).
    void Clear();

    const std::vector<SPage>& GetPages() const { return mPages; }
    CTextArea* GetPageText() const { return mPageText; }
    CWindow* GetWindow() const { return mWindow; }
    CScrollBar* GetCaptionBar() const { return mCaptionBar; }
    CScrollBar* GetPageBar() const { return mPageBar; }

private:
    CWindow* mWindow = nullptr;
    CScrollPanel* mCaptionPanel = nullptr;
    CScrollBar* mCaptionBar = nullptr;
    CTextArea* mPageText = nullptr;
    // The caption of the page last chosen; pages are never removed but by Clear, which forgets it too.
    std::optional<std::wstring> mShownCaption;
    CScrollBar* mPageBar = nullptr;
    std::vector<SPage> mPages;
};

} // namespace GUI
