#pragma once
// The console commands of the game's state around the world objects: quest flags, quest progress and quest items,
// score, difficulty factor, arcade mode, achievements, bosses and the frame-rate display. Saved games rely on
// several of them ("define-quest-flag", "set-quest-progress", "add-quest-item", "set-score",
// "set-difficulty-factor", "set-arcade-mode", "set-boss"), quest nodes and scripts on the rest. Registered with the
// logic's commands (RegisterLogicCommands).

#include "Commands/CCommands.h"

#include <string>
#include <vector>

// Ended by an entry whose name is null.
extern const CCommands::SCommandPair StoryCommands[];

void CommandDefineQuestFlag(unsigned long count, const std::vector<std::wstring>& words);
void CommandUndefQuestFlag(unsigned long count, const std::vector<std::wstring>& words);
void CommandShowFPS(unsigned long count, const std::vector<std::wstring>& words);
void CommandStartBossFight(unsigned long count, const std::vector<std::wstring>& words);
void CommandAddAchievement(unsigned long count, const std::vector<std::wstring>& words);
// The factor must be a finite number from 0.1 to 10; anything else gets the usage line and changes nothing.
void CommandSetDifficultyFactor(unsigned long count, const std::vector<std::wstring>& words);
void CommandSetScore(unsigned long count, const std::vector<std::wstring>& words);
void CommandShowScore(unsigned long count, const std::vector<std::wstring>& words);
void CommandAddScore(unsigned long count, const std::vector<std::wstring>& words);
void CommandSetArcadeMode(unsigned long count, const std::vector<std::wstring>& words);
void CommandSetBoss(unsigned long count, const std::vector<std::wstring>& words);
// "set-quest-progress quest-file node counts...": a quest where a saved game left it.
void CommandSetQuestProgress(unsigned long count, const std::vector<std::wstring>& words);
// "add-note page note": a note of the notepad, as a saved game restores it; both words are escaped as
// StringUtils::EscapeLineText writes them.
void CommandAddNote(unsigned long count, const std::vector<std::wstring>& words);
// "add-quest-item id [name]": a quest item held, as a saved game restores it.
void CommandAddQuestItem(unsigned long count, const std::vector<std::wstring>& words);
// "show-quest-progress": prints the story's state as a saved game writes it.
void CommandShowQuestProgress(unsigned long count, const std::vector<std::wstring>& words);
