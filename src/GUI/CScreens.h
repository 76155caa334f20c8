#pragma once
// A set of screens that the game logic switches by name: the menu screens and the in-game screens implement it.
// The save screen keeps the set that opened it and goes back to it through ShowPrevious.

#include <string>

namespace GUI {

class CScreens
{
public:
    virtual ~CScreens() = default;
    virtual void Show(const std::wstring& name) = 0;
    // Shows the screen that was shown before the present one.
    virtual void ShowPrevious() = 0;
};

} // namespace GUI
