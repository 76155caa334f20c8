#pragma once
// The console commands that give the camera its task: "trail-physical", "trail-stop", "set-camera-position",
// "trail-players", "camera-sway-to". The command interpreter registers the table from its constructor.

#include "Commands/CCommands.h"

extern const CCommands::SCommandPair CameraCommands[];
