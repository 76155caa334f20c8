#pragma once
// The drop table's console commands: "load-items" reads a drop list into the empty table (the start-up script
// runs it), "clear-items" empties the table so that another list can be read. Registered with the logic's
// commands (RegisterLogicCommands).

#include "Commands/CCommands.h"

#include <string>
#include <vector>

// Ended by an entry whose name is null.
extern const CCommands::SCommandPair ItemCommands[];

void CommandInitializeDrop(unsigned long count, const std::vector<std::wstring>& words);
void CommandClearItemManager(unsigned long count, const std::vector<std::wstring>& words);
