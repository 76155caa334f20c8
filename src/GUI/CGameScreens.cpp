/*
 * Switches the in-game screens by name: the constructor builds and hides them, Show and Hide
 * branch on the name, and HideAll closes everything. mShown records the open names separately from
 * the widgets, so a change to one usually needs the other. The branches also set the cursor
 * through ShowCursor, which may refuse to hide it. Opening an abilities window hides the HUD
 * through UpdateAbilities, and closing one shows it again.
 */
#include "GUI/CGameScreens.h"

#include "GUI/CAbiSlotsBar.h"
#include "GUI/CBossHud.h"
#include "GUI/CCompass.h"
#include "GUI/CHud.h"
#include "GUI/CRoot.h"
#include "GUI/CSaveScreen.h"
#include "GUI/CWindow.h"
#include "GUI/Editor/CEditorScreens.h"
#include "GUI/IGameScreenWorld.h"
#include "GUI/Notepad/CNotepad.h"
#include "Input/CBindManager.h"

namespace GUI {

namespace {

// The player an overlay name belongs to ("abilities1" is 1), or -1 when the name is not base + digit.
int PlayerOf(const std::wstring& name, const std::wstring& base)
{
    // The length is checked first, so name.back() has a character to read. With base "abilities",
    // "abilities1" gives 1, while "abilities" and "abilities2" give -1.
    if (name.size() != base.size() + 1 || name.compare(0, base.size(), base) != 0)
        return -1;
    const wchar_t digit = name.back();
    return digit == L'0' || digit == L'1' ? digit - L'0' : -1;
}

void SetVisible(CGUIObject* widget, bool visible)
{
    if (widget)
        widget->SetVisible(visible);
}

} // namespace

void ShowCursor(bool show)
{
    CRoot* root = CRoot::GetSingleton();
    if (show) {
        root->ShowCursor(true);
        return;
    }
    // Each player has a key map once the options are read, but a run without options has none.
    for (unsigned player = 0; player < CGameScreens::PLAYERS; ++player) {
        const System::Input::CBindManager* keys = System::Input::CBindManager::GetActualBindManager(player);
        // One player aiming with the mouse is enough to refuse, and the cursor then keeps its
        // present state.
        if (keys && keys->GetMouseLook())
            return;
    }
    root->ShowCursor(false);
}

CGameScreens::CGameScreens(SMenuServices* services)
{
    // Both players need a valid tab from the start: Show passes the remembered name to
    // SetActiveAbilityScreen, which returns early when no tab window has that name.
    for (std::wstring& tab : mActiveAbilityScreen)
        tab = L"abilities-fire";
    InitHud();
    for (unsigned player = 0; player < PLAYERS; ++player)
        InitAbilities(player);
    for (unsigned player = 0; player < PLAYERS; ++player)
        InitControlListing(player);
    InitGameOver();
    mSaveScreen = std::make_unique<CSaveScreen>(AsScreens(), services);
    mEditorScreens = std::make_unique<CEditorScreens>();
    // Has to come last: HideAll calls the HUDs, bars, compass, boss bar, save screen and editor
    // screens without null checks.
    HideAll();
}

// Out of line, where the owned classes are complete.
CGameScreens::~CGameScreens() = default;

void CGameScreens::InitHud()
{
    for (unsigned player = 0; player < PLAYERS; ++player) {
        mHud[player] = std::make_unique<CHud>();
        mHud[player]->Init(player);
    }
    mCompass = std::make_unique<CCompass>();
    mCompass->Init();
    mBossHud = std::make_unique<CBossHud>();
    mBossHud->Init();
}

void CGameScreens::Show(const std::wstring& name)
{
    // An empty name is not recorded and matches no branch, but still closes the load and game-over
    // screens below.
    if (!name.empty())
        mShown.insert(name);
    if (name == L"hud") {
        for (auto& hud : mHud)
            hud->Show();
        mCompass->Show();
        mBossHud->Show();
        ShowCursor(false);
    } else if (const int player = PlayerOf(name, L"abilities"); player >= 0) {
        const unsigned n = static_cast<unsigned>(player);
        mAbiBar[n]->Show();
        // Made visible before SetActiveAbilityScreen runs, because that finds its player by
        // looking for a visible window.
        SetVisible(mAbilities[n], true);
        // Hides the HUD: the window covers the badges.
        UpdateAbilities(n);
        ShowCursor(true);
        SetActiveAbilityScreen(mActiveAbilityScreen[n]);
    } else if (const int helpPlayer = PlayerOf(name, L"controls"); helpPlayer >= 0) {
        SetVisible(mControls[helpPlayer], true);
        UpdateControlListing(static_cast<unsigned>(helpPlayer));
        ShowCursor(true);
    } else if (name == L"load-game") {
        mSaveScreen->UpdateSlots(false);
        ShowCursor(true);
    } else if (name == L"game-over") {
        ShowCursor(true);
    } else if (name == L"editor") {
        // The side window needs the editor, which hands itself over when it starts.
        mEditorScreens->Show();
        ShowCursor(true);
    } else if (name == L"notepad") {
        CNotepad::GetSingleton()->Show(L"");
        ShowCursor(true);
    }
    // Runs for every name, so the load and game-over screens give way to whatever is shown next.
    // After "game-over", Show(L"load-game") hides the game-over window and drops its name from
    // mShown; ShowPrevious reverses that.
    mSaveScreen->SetVisible(name == L"load-game");
    SetVisible(mGameOver, name == L"game-over");
    if (name != L"load-game")
        mShown.erase(L"load-game");
    if (name != L"game-over")
        mShown.erase(L"game-over");
}

void CGameScreens::ResetCompass()
{
    if (!mCompass)
        return;
    mCompass->ClearExit();
    // Only the widget hides: "hud" stays in mShown, so IsShown(L"hud") does not change here.
    mCompass->Hide();
}

void CGameScreens::Hide(const std::wstring& name)
{
    mShown.erase(name);
    if (name == L"hud") {
        for (auto& hud : mHud)
            hud->Hide();
        mCompass->Hide();
        mBossHud->Hide();
    } else if (PlayerOf(name, L"abilities") >= 0) {
        // Ends the drag before the bars report their slots, so a lifted ability is let go first.
        EndAbilitiesDrag();
        // The controller learns the bar's slots when the window closes.
        for (auto& bar : mAbiBar) {
            bar->Hide();
            bar->UpdatePlayerData();
        }
        // Either player's name closes both windows, so both names leave mShown, not just the one
        // erased at the top.
        for (CGUIObject* window : mAbilities)
            SetVisible(window, false);
        mShown.erase(L"abilities0");
        mShown.erase(L"abilities1");
        ShowCursor(false);
        Show(L"hud");
    } else if (PlayerOf(name, L"controls") >= 0) {
        for (CGUIObject* window : mControls)
            SetVisible(window, false);
        mShown.erase(L"controls0");
        mShown.erase(L"controls1");
        ShowCursor(false);
    } else if (name == L"load-game") {
        mSaveScreen->SetVisible(false);
        ShowCursor(false);
    } else if (name == L"game-over") {
        SetVisible(mGameOver, false);
        ShowCursor(false);
    } else if (name == L"editor") {
        mEditorScreens->Hide();
        ShowCursor(false);
    } else if (name == L"notepad") {
        CNotepad::GetSingleton()->Hide();
        ShowCursor(false);
    }
}

void CGameScreens::HideAll()
{
    mShown.clear();
    for (auto& hud : mHud)
        hud->Hide();
    EndAbilitiesDrag();
    for (auto& bar : mAbiBar) {
        bar->Hide();
        bar->UpdatePlayerData();
    }
    mCompass->Hide();
    mBossHud->Hide();
    for (unsigned player = 0; player < PLAYERS; ++player) {
        SetVisible(mAbilities[player], false);
        SetVisible(mControls[player], false);
    }
    SetVisible(mGameOver, false);
    mEditorScreens->Hide();
    mSaveScreen->SetVisible(false);
    CNotepad::GetSingleton()->Hide();
    ShowCursor(false);
}

void CGameScreens::ReturnToGame()
{
    IGameScreenWorld::Get().ReturnToGame();
}

void CGameScreens::CheckRestart()
{
    IGameScreenWorld::Get().CheckRestart();
}

void CGameScreens::UpdateHud(float dt)
{
    // Runs whether or not "hud" is in mShown, so hidden parts get the time step too.
    for (auto& hud : mHud)
        hud->Update(dt);
    mCompass->Update(dt);
    mBossHud->Update(dt);
}

} // namespace GUI
