#pragma once
// One page of the map editor's side window: a palette shown as a scrolling grid of square buttons, three a row,
// with a frame around the last one clicked. A click selects that entry in the editor. Built by CEditorScreens
// inside a multipanel page and loaded once with its palette; a widget of the tree like any other, owned by its
// parent. The palette and its entries belong to the editor.

#include "GUI/CGUIObject.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

class CEditorResourceSet;
class IEditorResource;

namespace GUI {

class CButton;
class CImageBox;
class CScrollBar;
class CScrollPanel;
class IEditorControl;

class CEditorResourcePanel : public CGUIObject
{
public:
    // The buttons' spacing in pixels: the margin before the first of a row or column and the gap between two.
    static constexpr float MARGIN = 5.f;
    static constexpr float GAP = 7.5f;
    static constexpr int COLUMNS = 3;
    // How far the highlight frame reaches beyond its button on every side, in pixels.
    static constexpr float FRAME = 3.f;
    // Share of the panel's width the grid takes; the scroll bar takes the rest.
    static constexpr float GRID_SHARE = 0.9f;

    struct SResourceContainer
    {
        IEditorResource* mEntry;
        CButton* mButton;
        // The caption as the entry gave it; the button shows it fitted to its width.
        std::wstring mCaption;
    };
    // Captions shrink from the page's font size down to the smallest one so that their words fit the buttons.
    static constexpr unsigned SMALLEST_FONT_PIXELS = 7;
    static constexpr unsigned FONT_PIXELS = 10;
    // Pixels kept free between a caption and its button's left and right edges.
    static constexpr float CAPTION_MARGIN = 2.f;
    // How wide a text is drawn at a font size, in pixels.
    using TextWidth = std::function<float(const std::wstring& text, unsigned pixels)>;
    struct SFittedCaptions
    {
        unsigned mPixels = FONT_PIXELS;
        std::vector<std::wstring> mCaptions;
    };
    // A page's captions (words on lines of their own) fitted to a width, all at one size, so that they read alike:
    // the largest size down to the smallest at which every word fits whole. A word too long even at the smallest
    // size is broken between two syllables, each piece but the last ending in a hyphen ("brood-", "mother").
    static SFittedCaptions FitCaptions(const std::vector<std::wstring>& captions, float width,
                                       const TextWidth& measure);
    // Where a word may be broken between two syllables: the indices of the letters a new line may start with, each
    // with whether two consonants meet there (the better break: "brood|mother", not "broodmo|ther").
    static std::vector<std::pair<size_t, bool>> SyllableBreaks(const std::wstring& word);

    CEditorResourcePanel(const std::string& name, CGUIObject* parent, unsigned layer);

    // Builds the buttons of the palette; a panel is loaded once (a second load stops the program).
    void Load(CEditorResourceSet* palette, IEditorControl* editor);
    // A button's click, with its index as decimal text.
    void SelectCallback(const std::wstring& index);
    // Frames the entry's button when the entry is on this page (the editor chose it some other way); other
    // entries leave the frame where it is; none (nothing selected) takes it away.
    void ShowSelection(const IEditorResource* entry);
    // The buttons' side and the left edges of a row's three, for a panel this many pixels wide.
    static float ButtonSide(float panelWidth);
    static float ButtonOffset(float panelWidth, int index);

    // Shown and hidden with its page: the frame shows only on a page shown, and only around a button chosen.
    void SetVisible(bool visible, bool recursive = true) override;

    // The panel itself takes no event: its buttons and scroll bar take their own.
    bool OnMouseEvent(float, float, mouseEvent) override { return false; }
    void UpdateSprites(float dt) override;

    const std::vector<SResourceContainer>& GetButtons() const { return mButtons; }
    CImageBox* GetHighlighter() const { return mHighlighter; }
    CScrollPanel* GetScrollPanel() const { return mScrollPanel; }

private:
    CEditorResourceSet* mPalette = nullptr;
    IEditorControl* mEditor = nullptr;
    std::string mFont;
    CScrollPanel* mScrollPanel = nullptr;
    CScrollBar* mScrollBar = nullptr;
    std::vector<SResourceContainer> mButtons;
    CImageBox* mHighlighter = nullptr;
    int mSelected = -1;
    float mLaidOutWidth = -1.f;
};

} // namespace GUI
