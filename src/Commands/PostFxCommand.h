#pragma once
// The "toggle-fx" console command, the only thing that creates and steers the full-screen post effects: on its
// first run it builds the five effects in the post-processing manager; its words switch single effects on and
// off, run the fader and choose how the effects are computed (shaders, software or none). Registered in the
// general command table (MiscCommands) and run by the interpreter.

#include <string>
#include <vector>

void CommandPostFx(unsigned long count, const std::vector<std::wstring>& words);
