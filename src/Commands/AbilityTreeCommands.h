#pragma once
// The console commands of the players' ability trees: buying a level with a skill point ("buy-ability"), raising a
// level for free as saved games restore bought levels ("force-buy-ability"), choosing the active ability of a
// shared key sequence ("set-active-ability"), putting an ability on a slot of the ability bar ("set-slot-ability")
// and listing player 0's exported ability levels ("get-pinned-abis").
// Trees and nodes are named by their codes. Registered with the logic's commands (RegisterLogicCommands).

#include "Commands/CCommands.h"

#include <string>
#include <vector>

// Ended by an entry whose name is null.
extern const CCommands::SCommandPair AbilityTreeCommands[];

// "buy-ability id tree-code abi-code": reports the purchase, except for an ability at its top level or not for
// sale.
void CommandBuyAbility(unsigned long count, const std::vector<std::wstring>& words);
// "force-buy-ability id tree-code abi-code [count]": count levels (1 when the word does not parse) without points or
// rules; a count below 1 does nothing.
void CommandForceBuyAbility(unsigned long count, const std::vector<std::wstring>& words);
void CommandGetPinnedAbis(unsigned long count, const std::vector<std::wstring>& words);
// "set-active-ability player-number tree ability-id".
void CommandSetActiveAbility(unsigned long count, const std::vector<std::wstring>& words);
// "set-slot-ability player-number slot-number tree ability": puts the tree node's ability on a slot of the player's
// ability bar, owned or not; the controller takes it at once.
void CommandSetSlotAbility(unsigned long count, const std::vector<std::wstring>& words);
