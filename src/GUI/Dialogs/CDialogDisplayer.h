#pragma once
// The dialog display: walks a non-player character's dialog with the player, showing the lines one at a time in
// a box and the choices in another (Up, Down, Space, Return), both under the HUD badges or low on the screen, away
// from the talking player, keeping quest items and quest progress in step with what is said and filling key names
// into the lines ("%1" to "%9").
// A singleton created on first use; "start-dialog" and the talk detector open dialogs, the game flow closes
// one on Escape. The dialog comes as an SDialogView the game reads from the character's dialog files; quest
// flags, items and events go through IGameScreenWorld. While a dialog is open the players' input is suspended.
// The widgets belong to the widget tree.

#include "GUI/IGameScreenWorld.h"
#include "Platform/IFrameListener.h"
#include "Platform/IKeyListener.h"
#include "Utils/CSingleton.h"

#include <string>
#include <vector>

namespace GUI {

class CGUIObject;
class CTextArea;
class CWindow;

class CDialogDisplayer : public IFrameListener, public IKeyListener, public CSingleton<CDialogDisplayer>
{
public:
    enum EState
    {
        NO_DIALOG = 0,
        CHOOSE_NEXT = 1,
        LINE_SHOWN = 2,
        CHOICES_SHOWN = 3,
    };
    static constexpr unsigned MAX_PARAMETERS = 9;
    // Silent nodes passed in a row, one a step, before a dialog that shows nothing more ends: one whose silent
    // nodes lead back to themselves would otherwise hold the players' input for good with nothing on the screen.
    static constexpr unsigned MAX_SILENT_PASSES = 64;

    CDialogDisplayer();
    ~CDialogDisplayer() override;

    // Closes the open dialog and opens this one (none: only closes).
    void DisplayDialog(const SDialogView* dialog);
    void ExitDialog();
    void SetCurrentNode(const SDialogNodeView* node);
    bool IsNodeAvailable(const SDialogNodeView* node) const;
    void DisplayStatement(const SDialogNodeView* node);
    void HideStatement();
    void DisplayOptions(const std::vector<const SDialogNodeView*>& choices);
    void SelectOption(unsigned index);
    void ChooseSelectedOption();
    // Fills "%1" to "%9" with the values of the parameters ("PLAYER0_BIND_" or "PLAYER1_BIND_" and an action).
    static std::wstring ParametrizeText(const std::wstring& text, const std::vector<std::string>& parameters);

    void FrameStarted(float dt) override;
    bool FramesDuringPause(EPauseVariant variant) override { return variant == PV_INPUT_SUSPENDED; }
    void KeyPressed(const Platform::KeyEvent& key) override;

    int GetState() const { return mState; }
    bool IsOpen() const { return mState != NO_DIALOG; }
    const SDialogNodeView* GetCurrentNode() const { return mCurrent; }
    unsigned GetSelected() const { return mSelected; }
    const std::vector<CTextArea*>& GetChoiceWidgets() const { return mChoiceWidgets; }
    CTextArea* GetStatement() const { return mStatement; }
    CWindow* GetOptions() const { return mOptions; }

private:
    void RemoveChoices();
    // Whether the boxes open low on the screen: the talking player stands in its upper half.
    bool OpensLow() const;
    // Puts a box of this height in pixels below the badges' band, or low above the compass (OpensLow).
    void PlaceBox(CGUIObject* box, float height);

    // A copy: the game's reading of the graph may go while the dialog is open.
    SDialogView mDialog;
    bool mHasDialog = false;
    const SDialogNodeView* mCurrent = nullptr;
    int mState = NO_DIALOG;
    CTextArea* mStatement = nullptr;
    CWindow* mOptions = nullptr;
    unsigned mSelected = 0;
    // Silent nodes passed since a line or a choice was last shown.
    unsigned mSilentPasses = 0;
    std::vector<CTextArea*> mChoiceWidgets;
    std::vector<const SDialogNodeView*> mChoices;
};

} // namespace GUI
