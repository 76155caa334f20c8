#pragma once
// The console commands of the in-game screens: "play-cutscene" and "start-dialog". Registered with the logic's
// commands (RegisterLogicCommands).

#include "Commands/CCommands.h"

#include <string>
#include <vector>

void CommandPlayCutscene(unsigned long count, const std::vector<std::wstring>& words);
void CommandStartDialog(unsigned long count, const std::vector<std::wstring>& words);

void RegisterScreenCommands();
