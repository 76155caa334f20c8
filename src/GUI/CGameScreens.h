#pragma once
// The in-game screen set (HUD, ability screens, help, game over), owned by CLogic.

#include <string>

namespace GUI {

class CGUIObject;

class CGameScreens
{
public:
    void Show(const std::wstring& screen) { mShown = screen; }
    void HideAll() { mShown.clear(); }
    const std::wstring& GetShown() const { return mShown; }

    // The player's abilities window, null while not built.
    CGUIObject* GetAbilities(unsigned) { return nullptr; }

private:
    std::wstring mShown;
};

} // namespace GUI
