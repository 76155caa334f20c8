#pragma once
// The set of menu screens (main menu, options, saves, loading screen), owned by CLogic.

#include "GUI/CScreens.h"

#include <string>

namespace GUI {

class CMenuScreens : public CScreens
{
public:
    // Clears (clear true) or sets the mask bits of the menu flag word, then rebuilds the menu windows.
    // Bit 0: the main menu shows an editor button.
    void SetFlag(unsigned mask, bool clear);
    unsigned GetFlags() const { return mFlags; }

    void Show(const std::wstring& screen) override;
    void ShowPrevious() override;
    void Hide(const std::wstring& screen);
    bool IsShown(const std::wstring& screen) const { return mShown == screen; }

private:
    unsigned mFlags = 0;
    std::wstring mShown;
    std::wstring mPrevious;
};

} // namespace GUI
