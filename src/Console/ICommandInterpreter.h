#pragma once
// What the console and the world ask of the command interpreter, which lies above them: run a line (typed, or a
// script the world starts, limited to what a saved game or the bestiary file may run), run the lines of a data
// file (limited to what data may run), and the names the completion of a word chooses from. The interpreter
// (Commands/CCommands) implements it; below it nobody names it.
//
// Get asks the interpreter's layer (Platform/EngineProviders.h), which makes it on first use, as IGameLoop::Get does.

#include <string>
#include <vector>

class ICommandInterpreter
{
public:
    static ICommandInterpreter& Get();

    // Where the scripts a line starts come from, which limits the commands they may run.
    enum EScriptPlace : unsigned
    {
        PLACE_ANY = 0,
        PLACE_SAVE = 1,
        PLACE_BESTIARY = 2,
        // The lines data files run: console effects (regions, doors, hooks, templates, abilities) and quest
        // actions (quests, and dialogs through the quest events they raise), the game's data and a mod's alike.
        PLACE_DATA = 4,
    };

    virtual void RunLine(const std::wstring& line) = 0;
    // Runs the line; a script it starts runs only what the place allows.
    virtual void RunLineFrom(const std::wstring& line, EScriptPlace place) = 0;
    // Runs a script already read (a saved game read once by the load), as "exec" runs a file of that place; name
    // is how its messages call it.
    virtual void RunScript(const std::wstring& name, const std::string& text, EScriptPlace place) = 0;
    // Runs the lines of one piece of data (a quest node's actions) in order, each only as data may; a "[" block
    // they leave open is closed after the last one.
    virtual void RunDataLines(const std::vector<std::wstring>& lines) = 0;
    // Every registered command's name, in the order they were registered.
    virtual std::vector<std::wstring> GetCommandNames() const = 0;

protected:
    ~ICommandInterpreter() = default;
};
