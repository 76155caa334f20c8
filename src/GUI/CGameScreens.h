#pragma once
// The in-game screen set (HUD, ability screens, help, game over), owned by CLogic. Until the screens themselves
// are built it records which of them are shown: several at once, as the HUD stays under an open help screen.

#include "GUI/CScreens.h"

#include <set>
#include <string>

namespace GUI {

class CGUIObject;
class CAbiSlotsBar;

class CGameScreens : public CScreens
{
public:
    // Showing the empty name changes nothing.
    void Show(const std::wstring& screen) override
    {
        if (screen.empty())
            return;
        if (screen != mShown)
            mPrevious = mShown;
        mShown = screen;
        mShownSet.insert(screen);
    }
    void ShowPrevious() override { Show(mPrevious); }
    void HideAll()
    {
        mShown.clear();
        mShownSet.clear();
    }
    // The screen shown last.
    const std::wstring& GetShown() const { return mShown; }

    // The player's abilities window, null while not built.
    CGUIObject* GetAbilities(unsigned) { return nullptr; }
    // The player's ability bar, null while not built.
    CAbiSlotsBar* GetAbiBar(unsigned) { return nullptr; }

    // --- What the game flow calls: hiding one screen (an ability screen gives way to the HUD), whether a screen
    // is shown, and the per-step refreshes of the HUDs and of an open ability screen ---
    void Hide(const std::wstring& screen)
    {
        mShownSet.erase(screen);
        if (mShown == screen)
            mShown.clear();
        if (screen.rfind(L"abilities", 0) == 0)
            Show(L"hud");
    }
    bool IsShown(const std::wstring& screen) const { return mShownSet.count(screen) != 0; }
    void UpdateHud(float) {}
    void UpdateAbilitiesTextboxes(unsigned) {}

private:
    std::wstring mShown;
    std::wstring mPrevious;
    std::set<std::wstring> mShownSet;
};

} // namespace GUI
