#pragma once
// What the engine below the console asks of it: print a line the player should see (a missing song, a resource
// that comes back to itself while loading) and whether the console is shown over the game, which stops the
// players' input. The console (Console/CConsole) implements it; below it nobody names the console.
//
// Get answers the console once it has been made (it installs itself) and never makes it: until then, and in tools
// and tests without a console, the lines go to the error stream and nothing is shown over the game.

#include <string>

class IConsoleOutput
{
public:
    static IConsoleOutput& Get();
    // Installs the console Get answers (null: none, the error stream) and answers the one it replaces.
    static IConsoleOutput* Install(IConsoleOutput* console);

    virtual void Print(const std::wstring& text) = 0;
    // Prints a line whose cause the error stream holds already: without a console it is dropped.
    virtual void Show(const std::wstring& text) = 0;
    virtual bool GetVisible() const = 0;

protected:
    ~IConsoleOutput() = default;
};
