#pragma once
// The drawing order of the game: the z-index of every kind of drawable, 0 to Z_MAX, a smaller z lying on top.
// The drawable manager draws the layers from Z_MAX down to 0; the world, effects, particles and the interface
// pick their layer here by name, so two subsystems never disagree about what covers what.

namespace ZLayers {

constexpr int Z_MAX = 100;

constexpr int TILES = 90;
constexpr int GROUND_EFFECTS = 85;
// Ground effects drawn over the others (an item's circle).
constexpr int GROUND_EFFECTS_UPPER = 84;
constexpr int SHADOWS = 83;
constexpr int CORPSES = 80;
constexpr int WALLS = 70;
constexpr int DOORS = 68;
constexpr int LAIRS = 60;
constexpr int ITEMS = 55;
constexpr int BACKGROUND_DECORATIONS = 52;
constexpr int PHYSICALS = 50;
constexpr int OBSTACLES = 49;
constexpr int PLAYERS = 45;
// Particles, lightning and the graphical effects that name no layer.
constexpr int EFFECTS = 40;
constexpr int FOREGROUND_DECORATIONS = 35;
constexpr int DEBUG_SHAPES = 32;
// The interface takes the layers from INTERFACE down to CURSOR.
constexpr int INTERFACE = 28;
constexpr int CURSOR = 1;

} // namespace ZLayers
