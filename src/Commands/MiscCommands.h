#pragma once
// The general console commands: scripts ("exec"), console output ("echo", "clean"), time scaling ("time"),
// clock diagnostics ("clock-info") and leaving the game ("quit"), followed by the game-flow, media and archive
// commands of their own subsystems. The interpreter registers the table when it is built, right after its own
// "help", "man" and "delay".

#include "Commands/CCommands.h"

#include <string>
#include <vector>

// Ended by an entry whose name is null.
extern const CCommands::SCommandPair MiscCommands[];

void CommandExec(unsigned long count, const std::vector<std::wstring>& words);
// Runs the lines of a script already read (name is how messages call it), each line checked against the place it
// comes from (a CCommands place), as "exec" runs a file.
void RunScriptText(const std::wstring& name, const std::string& text, unsigned place);
void CommandEcho(unsigned long count, const std::vector<std::wstring>& words);
void CommandTime(unsigned long count, const std::vector<std::wstring>& words);
void CommandGetClockInfo(unsigned long count, const std::vector<std::wstring>& words);
void CommandCleanConsole(unsigned long count, const std::vector<std::wstring>& words);
void CommandQuit(unsigned long count, const std::vector<std::wstring>& words);
