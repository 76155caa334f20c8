#pragma once
// The in-game screen set: the screens that lie over play, shown and hidden by name. Owned by CLogic, which
// builds it at program start (every widget is built then and hidden), switches its screens as the game flow
// goes, and calls UpdateHud every step of play. It owns the two players' HUDs, the compass and the boss bar,
// and the ability bars, and the windows of the abilities screens, the control help and the game over; the notepad is
// its own singleton. Any number of these screens may be visible at once: which overlay is open is CLogic's record.
//
//   "hud"                       both HUDs, the compass, the boss bar
//   "abilities0", "abilities1"  a player's abilities window
//   "controls0", "controls1"    a player's control help
//   "game-over", "load-game", "editor", "notepad"

#include "GUI/CScreens.h"

#include <memory>
#include <set>
#include <string>

class CAbility;

namespace System::Input {
class CBindManager;
}

namespace GUI {

class CAbiSlotsBar;
class CBossHud;
class CCompass;
class CEditorScreens;
class CGUIObject;
class CHud;
class CSaveScreen;
struct SHelpAbilities;
struct SMenuServices;

class CGameScreens : private CScreens
{
public:
    static constexpr unsigned PLAYERS = 2;
    static constexpr int OVERLAY_LAYER = 16;

    // The services let the load screen list and load saves (null: it lists nothing); they must outlive the set.
    explicit CGameScreens(SMenuServices* services = nullptr);
    ~CGameScreens() override;

    void Show(const std::wstring& name) override;
    void Hide(const std::wstring& name);
    void ShowPrevious() override { Show(L"game-over"); }
    void HideAll();
    // What the close buttons of the overlays do: an Escape key press to the game flow, through the screens' view of
    // the game (IGameScreenWorld).
    void ReturnToGame();

    void InitHud();
    void UpdateHud(float dt);
    // Callers pass 0 or 1 only.
    CHud* GetHud(unsigned player) { return mHud[player].get(); }
    CAbiSlotsBar* GetAbiBar(unsigned player) { return mAbiBar[player].get(); }
    CGUIObject* GetAbilities(unsigned player) { return mAbilities[player]; }
    CBossHud* GetBossHud() { return mBossHud.get(); }
    CGUIObject* GetControls(unsigned player) { return mControls[player]; }
    CGUIObject* GetGameOver() { return mGameOver; }
    CSaveScreen* GetSaveScreen() { return mSaveScreen.get(); }
    CEditorScreens* GetEditorScreens() { return mEditorScreens.get(); }

    // --- The control help and the game over ---
    // Builds a player's control-help sheet once.
    void InitControlListing(unsigned player);
    // Refills the sheet's texts from both key maps and the player's abilities; nothing while the player is absent.
    void UpdateControlListing(unsigned player);
    // Builds the game-over window once; the window.
    CGUIObject* InitGameOver();
    // The help text with the "Help" and "Abilities" keys of both players' key maps.
    static std::wstring HelpText();
    // The sheet's two columns, line by line: the abilities on the slots and those typed as key sequences (left),
    // and their keys (right). The key map may be null (no keys are shown then).
    static void ListAbilityKeys(const SHelpAbilities& abilities, const System::Input::CBindManager* keys,
                                std::wstring& left, std::wstring& right);

    // The screen set as its interface, for the screens that go back to it.
    CScreens* AsScreens() { return this; }

    // Whether a screen is shown now, by the names above.
    bool IsShown(const std::wstring& name) const { return mShown.count(name) != 0; }

    // --- The abilities windows and the ability bars ---
    // Builds both ability bars once, then the player's window once: four tabs, one per ability tree.
    void InitAbilities(unsigned player);
    // Prepares the player's window for opening: hides the HUD, has the trees rebuild, fills the texts. Nothing
    // while the player is absent.
    void UpdateAbilities(unsigned player);
    // Has the trees of the player's window rebuild, which relabels their keys after a change of key map; nothing
    // before the window is built.
    void RelabelAbilityKeys(unsigned player);
    // The experience, skill-point and level texts of every tab; nothing while the player is absent.
    void UpdateAbilitiesTextboxes(unsigned player);
    // Shows only this tab of the open abilities window and remembers it for the next opening.
    void SetActiveAbilityScreen(const std::wstring& tab);
    const std::wstring& GetActiveAbilityScreen(unsigned player) const { return mActiveAbilityScreen[player]; }
    // A number of experience points as the window shows it: cut towards zero (339.7 shows 339).
    static long long WholePoints(float value);
    // Puts an ability into a slot of the player's bar (null empties it); callers pass player 0 or 1.
    void SetSlotAbility(unsigned player, unsigned slot, CAbility* ability);
    // A new map: the compass forgets the old exit and hides; showing the HUD looks for the new map's exit.
    void ResetCompass();

private:
    // Ends a drag that started in an abilities window or on a bar.
    void EndAbilitiesDrag();
    // The game-over window's buttons.
    void ShowLoadGame() { Show(L"load-game"); }
    void CheckRestart();

    // Owned; their widgets belong to the widget tree.
    std::unique_ptr<CHud> mHud[PLAYERS];
    std::unique_ptr<CAbiSlotsBar> mAbiBar[PLAYERS];
    std::unique_ptr<CCompass> mCompass;
    std::unique_ptr<CBossHud> mBossHud;
    CGUIObject* mAbilities[PLAYERS] = {};
    std::wstring mActiveAbilityScreen[PLAYERS];
    CGUIObject* mControls[PLAYERS] = {};
    CGUIObject* mGameOver = nullptr;
    // The load screen of the game-over window.
    std::unique_ptr<CSaveScreen> mSaveScreen;
    // The map editor's side window, built when first shown.
    std::unique_ptr<CEditorScreens> mEditorScreens;
    // The screens shown now.
    std::set<std::wstring> mShown;
};

// Shows the cursor; hiding it is refused while a player's key map aims with the mouse.
void ShowCursor(bool show);

} // namespace GUI
