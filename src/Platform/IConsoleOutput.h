#pragma once
// What the engine below the console asks of it: print a line the player should see (a missing song, a resource
// that comes back to itself while loading) and whether the console is shown over the game, which stops the
// players' input. The console (Console/CConsole) implements it; below it nobody names the console.
//
// Get and IfMade ask the game layer, which installs the console's accessor (Platform/EngineProviders.h): Get makes
// the console on first use, IfMade answers null until it has been made, so tools and tests without a console
// print to the error stream instead.

#include <string>

class IConsoleOutput
{
public:
    static IConsoleOutput& Get();
    static IConsoleOutput* IfMade();

    virtual void Print(const std::wstring& text) = 0;
    virtual bool GetVisible() const = 0;

protected:
    ~IConsoleOutput() = default;
};
