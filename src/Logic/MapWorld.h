#pragma once
// The world's side of the map (Map/IMapWorld): the objects, parameters, conditions and effects a map file holds,
// and what a map switch does to the players, monsters and bosses. The map asks it through the interface, which the
// game's composition root installs when the program starts; the world's own game flow calls the rest directly.

#include <string>

namespace Map {
class IMapWorld;
}

namespace World {

// The implementation of the map's interface; it lives as long as the program.
Map::IMapWorld& MapWorld();

// Monsters near a region of the current map sleep so that players standing there are not noticed: each wakes when
// a player comes within its notice radius, capped at its distance to that place less ENTRY_CALM_MARGIN, or when it
// is hurt. A new game and a loaded game do it for the map's "entry" once their monsters stand. Nothing without a
// current map or such a region.
void LullMonstersNear(const std::string& region);
// How far from the arrival place a player may step before the nearest sleeping monster can notice them.
constexpr float ENTRY_CALM_MARGIN = 3.f;
// The notice radius of a monster placed right at the arrival place: it sleeps until hurt or touched.
constexpr float ENTRY_ASLEEP_RADIUS = 0.01f;

} // namespace World
