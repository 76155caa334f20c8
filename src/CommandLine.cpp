/*
 * Matches the program's arguments against one table of switches, which also supplies the help
 * text. Read pairs each switch with its value, and AsksForHelpFirst works on that result, so both
 * agree on which words are values.
 */
#include "CommandLine.h"

#include <cstring>

namespace CommandLine {

// Loops over the table stop at the null name, so a new row goes above the last one. A switch
// without a value needs an empty string here, not null, because its first character is read.
const SSwitch SWITCHES[] = {
    {SWITCH_MOD, "-mod", "DIR", "play with a mod: DIR holds mod-info.xml and files that shadow the game's data", false},
    {SWITCH_EDITOR, "--editor", "", "add the map editor to the main menu", false},
    {SWITCH_QUICK_LOAD_MAP, "--quick-load-map", "NAME",
     "start a one-player game straight on the map NAME (a file of data/maps)", false},
    {SWITCH_QUELLAN, "-quellan", "", "make every new game the special mode", false},
    {SWITCH_TESTS, "--tests", "", "run the self-tests, then start the game", false},
    {SWITCH_TESTS_ONLY, "--tests-only", "", "run the self-tests and wait for Enter", true},
    {SWITCH_EFFECT_SYNTAX, "--effect-syntax", "", "print the syntax of every logical effect and wait for Enter", true},
    {SWITCH_LOCALE_CHECK, "--locale-check", "", "check that the English and Polish texts have the same keys", true},
    {SWITCH_RESOURCE_CHECK, "--resource-check", "", "load every resource the data names and count the errors", true},
    {SWITCH_HELP, "--help", "", "print these switches", true},
    {SWITCH_HELP, nullptr, nullptr, nullptr, false},
};

const SSwitch* Find(const std::string& name)
{
    for (const SSwitch* s = SWITCHES; s->name; ++s)
        if (name == s->name)
            return s;
    return nullptr;
}

std::vector<SArgument> Read(int argc, const char* const* argv)
{
    std::vector<SArgument> arguments;
    for (int i = 1; i < argc; ++i) {
        SArgument argument{Find(argv[i]), argv[i], nullptr};
        // Taking the value moves i past it, so "-mod --help" is one argument whose value is
        // "--help".
        if (argument.sw && *argument.sw->argument && i + 1 < argc)
            argument.value = argv[++i];
        arguments.push_back(argument);
    }
    return arguments;
}

bool AsksForHelpFirst(int argc, const char* const* argv, std::vector<std::string>& unknown)
{
    // The first tool switch decides: "--tests-only --help" gives false, and unknown words after
    // that switch are not collected.
    for (const SArgument& argument : Read(argc, argv)) {
        if (!argument.sw)
            unknown.push_back(argument.text);
        else if (argument.sw->tool)
            return argument.sw->id == SWITCH_HELP;
    }
    return false;
}

void PrintHelp(FILE* out)
{
    fprintf(out, "usage: brannoc [switch...]\n");
    for (const SSwitch* s = SWITCHES; s->name; ++s) {
        // The longest left part, "--quick-load-map NAME", has 21 characters and fits the column of
        // 22.
        const std::string left = std::string(s->name) + (*s->argument ? std::string(" ") + s->argument : "");
        fprintf(out, "  %-22s %s%s\n", left.c_str(), s->help, s->tool ? " (does not start the game)" : "");
    }
}

} // namespace CommandLine
