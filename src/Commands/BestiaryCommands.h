#pragma once
// The console command of the bestiary list: "bestiary-add template-path" enters a monster kind, as a kill does;
// the bestiary file is a script of these lines. Registered with the logic's commands (RegisterLogicCommands).

#include "Commands/CCommands.h"

#include <string>
#include <vector>

// Ended by an entry whose name is null.
extern const CCommands::SCommandPair BestiaryCommands[];

void CommandBestiaryAdd(unsigned long count, const std::vector<std::wstring>& words);
