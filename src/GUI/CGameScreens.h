#pragma once
// The in-game screen set (HUD, ability screens, help, game over), owned by CLogic.

#include "GUI/CScreens.h"

#include <string>

namespace GUI {

class CGUIObject;
class CAbiSlotsBar;

class CGameScreens : public CScreens
{
public:
    void Show(const std::wstring& screen) override
    {
        if (screen != mShown)
            mPrevious = mShown;
        mShown = screen;
    }
    void ShowPrevious() override { Show(mPrevious); }
    void HideAll() { mShown.clear(); }
    const std::wstring& GetShown() const { return mShown; }

    // The player's abilities window, null while not built.
    CGUIObject* GetAbilities(unsigned) { return nullptr; }
    // The player's ability bar, null while not built.
    CAbiSlotsBar* GetAbiBar(unsigned) { return nullptr; }

private:
    std::wstring mShown;
    std::wstring mPrevious;
};

} // namespace GUI
