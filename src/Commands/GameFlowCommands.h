#pragma once
// The console commands that steer the game flow: the game's pause and freeze flags ("pause", "unpause",
// "freeze", "unfreeze"), the game-flow state ("set-logic-state", "clear-logic", "exit-to-main-menu"), the menus
// and the widget root ("gui-show-menu", "show-gui", "show-cursor") and the stand-alone loading screen
// ("show-loadingscreen"). Each is a thin call into the object that owns the behaviour; the entries sit in the
// general table (MiscCommands).

#include <string>
#include <vector>

void CommandPause(unsigned long count, const std::vector<std::wstring>& words);
void CommandUnpause(unsigned long count, const std::vector<std::wstring>& words);
void CommandFreeze(unsigned long count, const std::vector<std::wstring>& words);
void CommandUnfreeze(unsigned long count, const std::vector<std::wstring>& words);
void CommandSetLogicState(unsigned long count, const std::vector<std::wstring>& words);
void CommandClearLogic(unsigned long count, const std::vector<std::wstring>& words);
void CommandExitToMainMenu(unsigned long count, const std::vector<std::wstring>& words);
void CommandGuiShowMenu(unsigned long count, const std::vector<std::wstring>& words);
void CommandShowGui(unsigned long count, const std::vector<std::wstring>& words);
void CommandShowCursor(unsigned long count, const std::vector<std::wstring>& words);
void CommandShowLoadingScreen(unsigned long count, const std::vector<std::wstring>& words);
