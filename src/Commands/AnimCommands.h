#pragma once
// The console commands that put one free picture or animation in the world, the current displayable, and set its
// image, position, scale, sub-rectangle and animation ("spawn-displayable", "set-displayable-..."). The command
// interpreter registers the table from its constructor. None of them prints: missing words or no current displayable
// make a command do nothing.

#include "Commands/CCommands.h"

class CDisplayable;

extern const CCommands::SCommandPair AnimCommands[];

// The displayable the "set-displayable-" commands act on; null until "spawn-displayable". Displayables it pointed
// to before stay in their layer and keep being drawn.
extern CDisplayable* gTextDisplayable;
