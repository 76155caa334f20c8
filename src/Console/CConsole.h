#pragma once
// The developer console and the output channel of every console command. Until the visible console exists,
// output goes to standard error only.

#include "Utils/CSingleton.h"

#include <string>

class CConsole : public CSingleton<CConsole>
{
public:
    CConsole();

    // Formats a wide printf format with its arguments and prints the result; an empty format prints nothing.
    // Text from data or the user goes in as an argument ("%ls"), never as the format.
    void Printf(const wchar_t* format, ...);
    void Print(const std::wstring& text);

    // The console line width in characters.
    unsigned GetWidth() const { return 70; }
    bool GetVisible() const { return mVisible; }

protected:
    bool mVisible = false;
};
