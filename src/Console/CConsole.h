#pragma once
// The developer console and the output channel of every console command: each printed text is echoed to
// standard error and kept as output lines (split at line breaks, wrapped to the console width) for the visible
// console to show. Built on first use (CGame::Run builds it first); it builds the command interpreter.

#include "Utils/CSingleton.h"

#include <string>
#include <vector>

class CConsole : public CSingleton<CConsole>
{
public:
    // Characters per output line.
    static constexpr unsigned WIDTH = 70;
    // The longest formatted text of Printf, terminator included; longer results are cut.
    static constexpr size_t PRINTF_BUFFER_SIZE = 32767;

    CConsole();

    // Formats a wide printf format with its arguments and prints the result; an empty format prints nothing.
    // Text from data or the user goes in as an argument ("%ls"), never as the format.
    void Printf(const wchar_t* format, ...);
    void Print(const std::wstring& text);

    // Removes every output line.
    void CleanScreen() { mOutputLines.clear(); }

    unsigned GetWidth() const { return WIDTH; }
    bool GetVisible() const { return mVisible; }

    const std::vector<std::wstring>& GetOutputLines() const { return mOutputLines; }

protected:
    bool mVisible = false;
    // Every line printed since the start or the last CleanScreen, oldest first.
    std::vector<std::wstring> mOutputLines;
};
