#pragma once
// The program's command-line switches: their names, what each takes and a line of help, in the order "--help"
// prints them. main reads the arguments against this table; the README's table of switches is checked against it.

#include <cstdio>
#include <string>

namespace CommandLine {

struct SSwitch
{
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

// The usage line and one line per switch.
void PrintHelp(FILE* out);

} // namespace CommandLine
