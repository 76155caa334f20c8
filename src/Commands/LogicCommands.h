#pragma once
// The console commands of the game logic. This part holds the commands that act on world objects, the physicals:
// their category, image, animation, position and velocity, spawning them from templates (the lines a saved game
// re-creates its monsters with), destroying, clearing and killing them, and the AI scheme of an enemy. The
// composition root registers the table once the game-flow controller is built (through the interpreter's
// IGameCommands), after the general, map and camera tables.

#include "Commands/CCommands.h"

#include <string>
#include <vector>

// Ended by an entry whose name is null.
extern const CCommands::SCommandPair LogicCommands[];

// Registers LogicCommands with the interpreter.
void RegisterLogicCommands();

void CommandSetPhysicalCategory(unsigned long count, const std::vector<std::wstring>& words);
void CommandSetPhysicalImage(unsigned long count, const std::vector<std::wstring>& words);
void CommandSetPhysicalAnimation(unsigned long count, const std::vector<std::wstring>& words);
void CommandSetPhysicalPosition(unsigned long count, const std::vector<std::wstring>& words);
void CommandSetPhysicalVelocity(unsigned long count, const std::vector<std::wstring>& words);
void CommandSpawnPhysical(unsigned long count, const std::vector<std::wstring>& words);
void CommandSpawnPhysicalRot(unsigned long count, const std::vector<std::wstring>& words);
void CommandSpawnRawPhysical(unsigned long count, const std::vector<std::wstring>& words);
void CommandDestroyPhysical(unsigned long count, const std::vector<std::wstring>& words);
void CommandSetEnemyAIScheme(unsigned long count, const std::vector<std::wstring>& words);
void CommandShowBoidDebug(unsigned long count, const std::vector<std::wstring>& words);
void CommandKillActor(unsigned long count, const std::vector<std::wstring>& words);
void CommandClearPhysicals(unsigned long count, const std::vector<std::wstring>& words);
void CommandKillAll(unsigned long count, const std::vector<std::wstring>& words);
// "new-player [n]": creates player n (0 when missing), replacing the one there; another number gets the usage.
void CommandNewPlayer(unsigned long count, const std::vector<std::wstring>& words);
// "start-new-game [mode]": a new game of the mode script ("new-game" when missing), found as "exec" finds it; a name
// with a blank or a double quote is refused.
void CommandStartNewGame(unsigned long count, const std::vector<std::wstring>& words);
// "add-xp value [ignore-skill-points] [silent]": experience for the registered players, shared unless skill points
// are ignored.
void CommandAddXP(unsigned long count, const std::vector<std::wstring>& words);
