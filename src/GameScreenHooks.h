#pragma once
// Ties the in-game screens (engine) to the world and the game: fills GUI::SGameScreenHooks with readers of the
// players, the boss, the map and the camera, the game's listeners and input flag, and the quest and dialog
// services; and opens a character's dialog graph in the dialog display.

class CDialogGraph;

void HookGameScreens();

// Reads the graph's dialogs and opens them in the dialog display; a graph that gives no node opens nothing.
// Answers whether a dialog opened.
bool OpenDialog(CDialogGraph& graph);
