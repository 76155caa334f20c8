#pragma once
// What a console effect asks of the command interpreter, which lies above the world: to run the effect's lines as
// data, each word equal to one of the effect's variables replaced by its value. The interpreter (Commands/CCommands)
// implements it and the composition root installs it; until then, and in a world without the game, no interpreter
// answers and the effect manager says so instead of running the lines.

#include <map>
#include <string>
#include <vector>

class IEffectConsole
{
public:
    using Variables = std::map<std::wstring, std::wstring>;

    // The installed interpreter; one that runs nothing while none is.
    static IEffectConsole& Get();
    // Installs the interpreter, which must outlive every use; null puts the one that runs nothing back.
    static void Install(IEffectConsole* console);

    // Runs the lines in order, as data files may; answers false when nothing could run them.
    virtual bool RunConsoleLines(const std::vector<std::wstring>& lines, const Variables& variables) = 0;

protected:
    ~IEffectConsole() = default;
};
