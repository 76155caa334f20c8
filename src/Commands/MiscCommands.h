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
void CommandEcho(unsigned long count, const std::vector<std::wstring>& words);
void CommandTime(unsigned long count, const std::vector<std::wstring>& words);
void CommandGetClockInfo(unsigned long count, const std::vector<std::wstring>& words);
void CommandCleanConsole(unsigned long count, const std::vector<std::wstring>& words);
void CommandQuit(unsigned long count, const std::vector<std::wstring>& words);
