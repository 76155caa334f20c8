#pragma once
// The map console commands ("load-map", "save-map", ...). The interpreter registers the table right after
// MiscCommands when it is built; the map subsystem fills it.

#include "Commands/CCommands.h"

// Ended by an entry whose name is null.
extern const CCommands::SCommandPair MapCommands[];
