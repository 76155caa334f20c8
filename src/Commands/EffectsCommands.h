#pragma once
// The effects commands: setting the graphical effects up ("effects-init"), showing one ("show-graphical-effect"),
// pulling particles towards a physical ("add-to-pm") and the other commands of the table. Unlike the other
// tables this one is registered only when a script (the start-up script) runs "add-effect-commands", whose
// handler lives here too and which belongs to the general table.

#include "Commands/CCommands.h"

#include <string>
#include <vector>

// Ended by an entry whose name is null.
extern const CCommands::SCommandPair EffectsCommands[];

// "add-effect-commands": registers EffectsCommands (again on every run).
void CommandShowParticles(unsigned long count, const std::vector<std::wstring>& words);

void CommandInitialize(unsigned long count, const std::vector<std::wstring>& words);
void CommandShowGraphicalEffect(unsigned long count, const std::vector<std::wstring>& words);
void CommandAddPhysicalToPM(unsigned long count, const std::vector<std::wstring>& words);
