#pragma once
// The set of menu screens (main menu, options, saves, loading screen), owned by CLogic.

#include <string>

namespace GUI {

class CMenuScreens
{
public:
    // Clears (clear true) or sets the mask bits of the menu flag word, then rebuilds the menu windows.
    // Bit 0: the main menu shows an editor button.
    void SetFlag(unsigned mask, bool clear);
    unsigned GetFlags() const { return mFlags; }

    void Show(const std::wstring& screen);
    void Hide(const std::wstring& screen);
    bool IsShown(const std::wstring& screen) const { return mShown == screen; }

private:
    unsigned mFlags = 0;
    std::wstring mShown;
};

} // namespace GUI
