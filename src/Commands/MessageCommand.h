#pragma once
// The "msg" console command: shows its words, each localized, as one timed on-screen message. Registered in the
// effects command table (EffectsCommands) and run by the interpreter; scripts use it to talk to the player.

#include <string>
#include <vector>

void CommandMessage(unsigned long count, const std::vector<std::wstring>& words);
// "remove-msg": takes down at once every line shown or waiting that reads as "msg" with the same words shows.
void CommandRemoveMessage(unsigned long count, const std::vector<std::wstring>& words);
