#pragma once
// The map console commands: loading, switching and unloading maps ("load-map", "preload-map", "unload-map"),
// saving them ("save-map", "save-empty-map"), inspecting the scene ("print-scene-stats") and trigger regions
// ("show-region", "delete-region"), making an object from a template ("create-wall") and generating a random map
// ("generate-random-map"). The interpreter registers the table right after MiscCommands when it is built.

#include "Commands/CCommands.h"

#include <string>
#include <vector>

// Ended by an entry whose name is null.
extern const CCommands::SCommandPair MapCommands[];

void CommandLoadMap(unsigned long count, const std::vector<std::wstring>& words);
void CommandPreloadMap(unsigned long count, const std::vector<std::wstring>& words);
void CommandUnloadMap(unsigned long count, const std::vector<std::wstring>& words);
void CommandPrintSceneStats(unsigned long count, const std::vector<std::wstring>& words);
void CommandCreateWall(unsigned long count, const std::vector<std::wstring>& words);
void CommandShowRegion(unsigned long count, const std::vector<std::wstring>& words);
void CommandEditorHelp(unsigned long count, const std::vector<std::wstring>& words);
void CommandSaveMap(unsigned long count, const std::vector<std::wstring>& words);
void CommandSaveEmptyMap(unsigned long count, const std::vector<std::wstring>& words);
void CommandDeleteRegion(unsigned long count, const std::vector<std::wstring>& words);
void CommandGenerateRandomMap(unsigned long count, const std::vector<std::wstring>& words);
