#include "CommandLine.h"

#include <cstring>

namespace CommandLine {

const SSwitch SWITCHES[] = {
    {"-mod", "DIR", "play with a mod: DIR holds mod-info.xml and files that shadow the game's data", false},
    {"--editor", "", "add the map editor to the main menu", false},
    {"--quick-load-map", "NAME", "start a one-player game straight on the map NAME (a file of data/maps)", false},
    {"-quellan", "", "make every new game the special mode", false},
    {"--tests", "", "run the self-tests, then start the game", false},
    {"--tests-only", "", "run the self-tests and wait for Enter", true},
    {"--effect-syntax", "", "print the syntax of every logical effect and wait for Enter", true},
    {"--locale-check", "", "check that the English and Polish texts have the same keys", true},
    {"--resource-check", "", "load every resource the data names and count the errors", true},
    {"--help", "", "print these switches", true},
    {nullptr, nullptr, nullptr, false},
};

const SSwitch* Find(const std::string& name)
{
    for (const SSwitch* s = SWITCHES; s->name; ++s)
        if (name == s->name)
            return s;
    return nullptr;
}

bool AsksForHelpFirst(int argc, const char* const* argv, std::vector<std::string>& unknown)
{
    for (int i = 1; i < argc; ++i) {
        const SSwitch* s = Find(argv[i]);
        if (!s) {
            unknown.push_back(argv[i]);
            continue;
        }
        if (s->tool)
            return std::string(s->name) == "--help";
        if (*s->argument)
            ++i;
    }
    return false;
}

void PrintHelp(FILE* out)
{
    fprintf(out, "usage: brannoc [switch...]\n");
    for (const SSwitch* s = SWITCHES; s->name; ++s) {
        const std::string left = std::string(s->name) + (*s->argument ? std::string(" ") + s->argument : "");
        fprintf(out, "  %-22s %s%s\n", left.c_str(), s->help, s->tool ? " (does not start the game)" : "");
    }
}

} // namespace CommandLine
