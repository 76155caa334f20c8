#include "GUI/Editor/CEditorScreens.h"

#include "GUI/CButton.h"
#include "GUI/CDropList.h"
#include "GUI/CMultipanel.h"
#include "GUI/CRoot.h"
#include "GUI/CTextArea.h"
#include "GUI/CWindow.h"
#include "GUI/Editor/CEditorResourcePanel.h"
#include "GUI/Editor/IEditorControl.h"
#include "GUI/Localization/CLocalizator.h"
#include "Utils/Check.h"
#include "Utils/DataFiles.h"

#include <SFML/Graphics/Color.hpp>

namespace GUI {

namespace {

const char* const BACKGROUND = "data/GUI/editor-bckg.png";
const char* const QUESTION_BACKGROUND = "data/GUI/window-bg.png";
const char* const SWITCHERS[IEditorControl::PAGE_COUNT] = {
    "data/GUI/editor-switcher-1.png",
    "data/GUI/editor-switcher-2.png",
    "data/GUI/editor-switcher-3.png",
};
const char* const MODE_KEYS[IEditorControl::MODE_COUNT] = {
    "EDITOR_MODE_PLACE",  "EDITOR_MODE_ERASE_DECORATIONS", "EDITOR_MODE_ERASE_OBJECTS", "EDITOR_MODE_ERASE_REGIONS",
    "EDITOR_MODE_MODIFY",
};
// Percent of the button height for the list's captions.
constexpr float LIST_FONT = 45.f;
// Four lines of the hint, the Polish ones too, fit its plate at 800 by 600 at this size, none wrapped.
constexpr float HINT_FONT_PIXELS = 11.f;
// The palette's pages from 6 % of the side window down, and the hint's plate at its foot.
constexpr float PAGES_HEIGHT = 80.f;
constexpr float HINT_TOP = 90.f;
constexpr float QUESTION_FONT_PIXELS = 16.f;
// In front of the tooltips (10) of a menu shown under it, behind the cursor.
constexpr int QUESTION_LAYER = 9;

CButton* SmallButton(CGUIObject* parent, const std::string& name, const char* key, float x, float y, float w, float h)
{
    CButton* button = parent->CreateButton(name);
    button->SetImage(DataFiles::BIG_BUTTON_UP, DataFiles::BIG_BUTTON_HOVER, DataFiles::BIG_BUTTON_DOWN);
    button->SetFont(CLocalizator::GetSingleton()->GetFont(FONT_DIALOG), 50.f, UNIT_PERCENT);
    button->SetColor(sf::Color::White);
    button->SetCenter(true);
    button->SetText(CLocalizator::GetSingleton()->GetText(key));
    button->SetPosition(x, y, w, h, UNIT_PERCENT);
    return button;
}

} // namespace

int CEditorScreens::ListIndexOf(int mode)
{
    for (int i = 0; i < LISTED_COUNT; ++i)
        if (LISTED_MODES[i] == mode)
            return i;
    return -1;
}

std::wstring CEditorScreens::ModeName(int mode)
{
    if (mode < 0 || mode >= IEditorControl::MODE_COUNT)
        return std::wstring();
    return CLocalizator::GetSingleton()->GetText(MODE_KEYS[mode]);
}

void CEditorScreens::Show()
{
    // Nothing to show before the editor has started.
    if (!mWindow && !mControl)
        return;
    if (!mWindow)
        Init();
    mWindow->SetVisible(true, true);
    mQuestion->SetVisible(false, true);
    mCovered = false;
    PlaceQuestion();
    // A hidden list is shown closed.
    mModeList->HideList();
    mHintState = -1;
    Update();
}

void CEditorScreens::Hide()
{
    if (!mWindow)
        return;
    mWindow->SetVisible(false, true);
    mQuestion->SetVisible(false, true);
    mCovered = false;
    PlaceQuestion();
}

void CEditorScreens::SetCovered(bool covered)
{
    if (!mWindow || covered == mCovered)
        return;
    mCovered = covered;
    mWindow->SetVisible(!covered, true);
    PlaceQuestion();
    if (!covered)
        mModeList->HideList();
}

CEditorResourcePanel* CEditorScreens::GetPanel(int page) const
{
    if (!mPages || page < 0 || page >= IEditorControl::PAGE_COUNT)
        return nullptr;
    CGUIObject* window = mPages->GetWindow(static_cast<unsigned>(page));
    return window ? static_cast<CEditorResourcePanel*>(window->FindObject("pnl")) : nullptr;
}

CGUIObject* CEditorScreens::Init()
{
    if (mWindow)
        return mWindow;
    BRANNOC_CHECK(mControl);
    mControl->SetEditorWorkspace(0.f, 0.f, WORKSPACE_RIGHT, 100.f);
    CLocalizator* texts = CLocalizator::GetSingleton();
    const std::string& font = texts->GetFont(FONT_DIALOG);

    CWindow* window = CRoot::GetSingleton()->CreateWindow("editor-window");
    window->SetBackgroundImage(BACKGROUND);
    window->SetPosition(WORKSPACE_RIGHT, 0.f, 100.f - WORKSPACE_RIGHT, 100.f, UNIT_PERCENT);

    mModeList = window->CreateDropList("editor-mode");
    mModeList->SetFont(font, LIST_FONT, UNIT_PERCENT);
    mModeList->SetImage(DataFiles::DROPLIST, DataFiles::DROPLIST_HOVER);
    mModeList->SetCaptionPadding(CDropList::PICTURE_CAPTION_LEFT, CDropList::PICTURE_CAPTION_RIGHT);
    mModeList->SetOptionFont(font, LIST_FONT, UNIT_PERCENT);
    mModeList->SetOptionImage(DataFiles::DROPLIST_OPTION, DataFiles::DROPLIST_OPTION_HOVER);
    mModeList->SetOptionCenter(true);
    mModeList->SetPosition(10.f, 1.f, 80.f, 4.f, UNIT_PERCENT);
    mModeList->SetCenter(true);
    for (int mode : LISTED_MODES)
        mModeList->AddOption(ModeName(mode));
    mModeList->SetSelectedOption(ModeName(mControl->GetMode()));
    mListMode = mControl->GetMode();

    mPages = window->CreateMultipanel("panel", IEditorControl::PAGE_COUNT);
    // The palette gives up its last 6 % to the leave button, the editor's way back to the main menu, and to a hint
    // of four lines.
    mPages->SetPosition(0.f, 6.f, 100.f, PAGES_HEIGHT, UNIT_PERCENT);
    mPages->SetSwitchersToPanelRatio(10.f);
    for (int page = 0; page < IEditorControl::PAGE_COUNT; ++page) {
        mPages->SetSwitcherImage(static_cast<unsigned>(page), SWITCHERS[page]);
        CEditorResourcePanel* panel = mPages->GetWindow(static_cast<unsigned>(page))->CreateEditorResourcePanel("pnl");
        panel->SetPosition(0.f, 0.f, 100.f, 100.f, UNIT_PERCENT);
        panel->Load(mControl->GetPalette(page), mControl);
    }

    mHint = window->CreateTextArea("hint");
    mHint->SetFont(font, HINT_FONT_PIXELS, UNIT_PIXEL);
    // Black on the parchment plate the side window's picture has there.
    mHint->SetColor(sf::Color::Black);
    mHint->SetPosition(10.f, HINT_TOP, 80.f, 100.f - HINT_TOP, UNIT_PERCENT);

    CButton* leave = SmallButton(window, "editor-leave", "EDITOR_LEAVE", 10.f, HINT_TOP - 3.6f, 80.f, 3.2f);
    leave->mClickCallback = MakeDelegate(this, &CEditorScreens::LeaveClicked);

    // The question lies over the workspace, above the side window.
    CWindow* question = CRoot::GetSingleton()->CreateWindow("editor-confirm", true, QUESTION_LAYER);
    question->SetBackgroundImage(QUESTION_BACKGROUND);
    mQuestion = question;
    PlaceQuestion();
    CTextArea* text = question->CreateTextArea("editor-confirm-text");
    text->SetFont(font, QUESTION_FONT_PIXELS, UNIT_PIXEL);
    text->SetColor(sf::Color::White);
    text->SetCenter(true);
    text->SetPosition(8.f, 10.f, 84.f, 50.f, UNIT_PERCENT);
    mQuestionText = text;
    SmallButton(question, "editor-confirm-leave", "EDITOR_CONFIRM_YES", 10.f, 68.f, 35.f, 20.f)->mClickCallback =
        MakeDelegate(this, &CEditorScreens::LeaveConfirmed);
    CButton* stay = SmallButton(question, "editor-confirm-stay", "EDITOR_CONFIRM_NO", 55.f, 68.f, 35.f, 20.f);
    stay->mClickCallback = MakeDelegate(this, &CEditorScreens::StayClicked);
    // The answer that keeps the work is the default one, lit as a chosen button is: Return gives it.
    stay->SetImage(DataFiles::BIG_BUTTON_HOVER, DataFiles::BIG_BUTTON_HOVER, DataFiles::BIG_BUTTON_DOWN);
    question->SetVisible(false, true);

    mWindow = window;
    return mWindow;
}

void CEditorScreens::Update()
{
    if (!mWindow || !mControl)
        return;
    const int index = mModeList->GetSelectedIndex();
    const int chosen = index >= 0 && index < LISTED_COUNT ? LISTED_MODES[index] : -1;
    if (chosen >= 0 && chosen != mListMode) {
        // The user picked a mode in the list.
        mListMode = chosen;
        if (mControl->GetMode() != chosen)
            mControl->SetMode(chosen, false);
    } else if (mControl->GetMode() != mListMode) {
        // The editor changed its mode by itself (a key, a click in modify mode): the list shows it.
        mListMode = mControl->GetMode();
        if (ListIndexOf(mListMode) >= 0)
            mModeList->SetSelectedOption(ModeName(mListMode));
    }
    if (mControl->GetSelected() != mShownSelection) {
        mShownSelection = mControl->GetSelected();
        for (int page = 0; page < IEditorControl::PAGE_COUNT; ++page)
            if (CEditorResourcePanel* panel = GetPanel(page))
                panel->ShowSelection(mShownSelection);
    }
    UpdateHint();
}

void CEditorScreens::UpdateHint()
{
    const int state = mControl->HasMap() ? 1 : 0;
    if (state == mHintState)
        return;
    mHintState = state;
    CLocalizator* texts = CLocalizator::GetSingleton();
    std::wstring hint = texts->GetText("EDITOR_HINT");
    // Without a map, how to get one comes first.
    if (!state)
        hint = texts->GetText("EDITOR_NO_MAP") + L"\n" + hint;
    mHint->SetText(hint);
}

void CEditorScreens::PlaceQuestion()
{
    if (!mQuestion)
        return;
    // Centred over what lies under it: the workspace, or a menu that takes the whole window.
    const float across = mCovered ? 100.f : WORKSPACE_RIGHT;
    mQuestion->SetPosition((across - QUESTION_WIDTH) / 2.f, 35.f, QUESTION_WIDTH, 25.f, UNIT_PERCENT);
}

void CEditorScreens::AskToLeave(const std::wstring& unsavedMaps)
{
    if (!mQuestion)
        return;
    mQuestionText->SetText(CLocalizator::GetSingleton()->GetTextf("EDITOR_CONFIRM_LEAVE", unsavedMaps));
    ShowLeaveQuestion(true);
}

void CEditorScreens::ShowLeaveQuestion(bool show)
{
    if (mQuestion)
        mQuestion->SetVisible(show, true);
}

bool CEditorScreens::IsLeaveQuestionShown() const
{
    return mQuestion && mQuestion->GetVisible();
}

void CEditorScreens::LeaveClicked()
{
    if (mControl)
        mControl->RequestLeave();
}

void CEditorScreens::StayClicked()
{
    ShowLeaveQuestion(false);
}

void CEditorScreens::LeaveConfirmed()
{
    ShowLeaveQuestion(false);
    if (mControl)
        mControl->Leave();
}

} // namespace GUI
