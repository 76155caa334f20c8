#pragma once
// The console commands of players and actors: the statistics of any actor ("get-aspect", "get-base-aspect",
// "set-aspect"), the player's key map and god mode ("switch-controls", "god-mode"), skill points and the abilities
// a player owns ("add-skill-points", "display-abilities", "set-ability"), an actor's default attack
// ("do-default-attack", "randomize-default-attack") and a count of the effect engine's live objects
// ("display-effect-debug-data"). Each is a thin call into the object that owns the behaviour; the logic table's
// registration registers this table after its own.

#include "Commands/CCommands.h"

#include <string>
#include <vector>

// Ended by an entry whose name is null.
extern const CCommands::SCommandPair PlayerCommands[];

void RegisterPlayerCommands();

void CommandGetCurrAspect(unsigned long count, const std::vector<std::wstring>& words);
void CommandGetBaseAspect(unsigned long count, const std::vector<std::wstring>& words);
void CommandSetBaseAspect(unsigned long count, const std::vector<std::wstring>& words);
void CommandSwitchControls(unsigned long count, const std::vector<std::wstring>& words);
void CommandGodMode(unsigned long count, const std::vector<std::wstring>& words);
void CommandDisplayEffectDebugData(unsigned long count, const std::vector<std::wstring>& words);
void CommandDisplayAbilities(unsigned long count, const std::vector<std::wstring>& words);
void CommandSetAbility(unsigned long count, const std::vector<std::wstring>& words);
void CommandAddSkillPoints(unsigned long count, const std::vector<std::wstring>& words);
// "set-player-state player-id hit-points mana facing": what a saved game puts back of a player. Each value is
// checked (finite; hit points above 0, mana 0 or more, both held to their maxima; facing whole degrees 0 to 359);
// one that fails is reported and left as it is.
void CommandSetPlayerState(unsigned long count, const std::vector<std::wstring>& words);
void CommandDoDefaultAttack(unsigned long count, const std::vector<std::wstring>& words);
void CommandRandomizeDefaultAttack(unsigned long count, const std::vector<std::wstring>& words);
