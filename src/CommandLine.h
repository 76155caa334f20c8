#pragma once
// The program's command-line switches: their names, what each takes and a line of help, in the order "--help"
// prints them. main reads the arguments against this table; the README's table of switches is checked against it.

#include <cstdio>
#include <string>
#include <vector>

namespace CommandLine {

// What a switch does; main acts on it.
enum ESwitch
{
    SWITCH_MOD,
    SWITCH_EDITOR,
    SWITCH_QUICK_LOAD_MAP,
    SWITCH_QUELLAN,
    SWITCH_TESTS,
    SWITCH_TESTS_ONLY,
    SWITCH_EFFECT_SYNTAX,
    SWITCH_LOCALE_CHECK,
    SWITCH_RESOURCE_CHECK,
    SWITCH_HELP,
};

struct SSwitch
{
    ESwitch id;
    const char* name;
    // The value the switch takes as its next argument ("DIR"), or empty when it takes none.
    const char* argument;
    const char* help;
    // A tool switch does its work and ends the program without starting the game.
    bool tool;
};

// Every switch, ended by an entry whose name is null.
extern const SSwitch SWITCHES[];

// The switch of that exact name, or null.
const SSwitch* Find(const std::string& name);

// One argument read against the table.
struct SArgument
{
    // The switch; null for an argument that names none.
    const SSwitch* sw;
    // The argument as given.
    std::string text;
    // The value of a switch that takes one: the next argument, whatever it says; null when the arguments ended.
    const char* value;
};

// The arguments after the program's name, in their order, each switch with its value.
std::vector<SArgument> Read(int argc, const char* const* argv);

// Whether "--help" is the first tool switch of the arguments (a switch's value is not read as a switch): the help
// is then all the program does, printed before anything else speaks. Unknown arguments met on the way are added
// to unknown.
bool AsksForHelpFirst(int argc, const char* const* argv, std::vector<std::string>& unknown);

// The usage line and one line per switch.
void PrintHelp(FILE* out);

} // namespace CommandLine
