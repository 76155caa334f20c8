// The walled meadow the seeded fights are played on, written the same way for a given seed.
#pragma once

#include <functional>
#include <random>
#include <string>
#include <utility>

namespace FightMap {

// A square meadow of `side` tiles of grass, walled round, with walls on a twenty-fifth of the tiles at random except
// within `clear` tiles of the middle; `monsters` goblins, wolves, spiders and slimes in turn at the places `place`
// draws from the map's generator (a place on a wall or within `keepAway` of the middle is drawn again); the players'
// entry in the middle. Written to DIR/NAME; the path is returned.
std::string Write(const std::string& dir, const std::string& name, unsigned seed, int side, int clear, int monsters,
                  float keepAway, const std::function<std::pair<float, float>(std::mt19937&)>& place);

// Wakes every monster of the map, as though each had seen the players: the whole crowd comes at them from wherever
// it stands, not only those placed within a monster's notice radius.
void WakeAll();

} // namespace FightMap
