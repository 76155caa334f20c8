#pragma once
// The map editor's side window: the right fifth of the window holds the list of the editor's modes, three
// palette pages (tiles, decorations, objects) and a short hint, with a button back to the main menu; a question
// over the map asks before changes that were not saved are dropped. The left four fifths stay the editor's
// workspace.
//
// Owned by GUI::CGameScreens, which shows it for the game screen "editor" and hides it with the others. The editor
// hands itself over (SetControl) when it starts and calls Update at the end of each of its steps, which keeps the
// list and the editor's mode in step both ways. The widgets belong to the widget tree; the window is built at the
// first Show and then only shown and hidden.

#include <string>

class IEditorResource;

namespace GUI {

class CButton;
class CDropList;
class CEditorResourcePanel;
class CGUIObject;
class CMultipanel;
class CTextArea;
class IEditorControl;

class CEditorScreens
{
public:
    static constexpr float WORKSPACE_RIGHT = 80.f;
    // The question's width, in percent of the window.
    static constexpr float QUESTION_WIDTH = 40.f;

    void SetControl(IEditorControl* control) { mControl = control; }
    void Show();
    void Hide();
    // Builds the side window once (the editor must be set); the window.
    CGUIObject* Init();
    // Keeps the list and the editor's mode in step and the hint up to date.
    void Update();
    // A menu lies over the editor (shown from its console): the side window gives it the whole window, and comes
    // back as it was when the menu goes. The question is centred over the menu while it lies there, else over the
    // workspace.
    void SetCovered(bool covered);

    // Shows the question whether to leave and drop the changes of the maps named (as "load-map" names them). Its
    // highlighted answer, the one Return gives, is "stay".
    void AskToLeave(const std::wstring& unsavedMaps);
    void ShowLeaveQuestion(bool show);
    bool IsLeaveQuestionShown() const;

    CGUIObject* GetWindow() const { return mWindow; }
    CDropList* GetModeList() const { return mModeList; }
    CMultipanel* GetPages() const { return mPages; }
    CEditorResourcePanel* GetPanel(int page) const;
    CTextArea* GetHint() const { return mHint; }
    CGUIObject* GetLeaveQuestion() const { return mQuestion; }

    // The modes the list offers, in its order: placing, the two erasing modes and modify mode, which the key M
    // chooses too and the list then shows (the regions' erasing mode is not offered).
    static constexpr int LISTED_MODES[] = {0, 1, 2, 4};
    static constexpr int LISTED_COUNT = 4;
    // The list's index of a mode; -1 for a mode it does not offer.
    static int ListIndexOf(int mode);
    // The texts of the mode list, by mode.
    static std::wstring ModeName(int mode);

private:
    // Puts the question in the middle of the workspace, or of the window while a menu covers the editor.
    void PlaceQuestion();
    void UpdateHint();
    void LeaveClicked();
    void StayClicked();
    void LeaveConfirmed();

    IEditorControl* mControl = nullptr;
    CGUIObject* mWindow = nullptr;
    CDropList* mModeList = nullptr;
    CMultipanel* mPages = nullptr;
    CTextArea* mHint = nullptr;
    CGUIObject* mQuestion = nullptr;
    CTextArea* mQuestionText = nullptr;
    // The list's choice at the last step: a new choice is the user's, which the editor follows; otherwise the
    // list follows the editor (a mode chosen by key).
    int mListMode = 0;
    int mHintState = -1;
    bool mCovered = false;
    // The editor's selection at the last step: the pages frame a new one.
    const IEditorResource* mShownSelection = nullptr;
};

} // namespace GUI
