/*
 * Builds a map as XML text from a seed and writes it to disk; separately, sets the awake flag on
 * enemies already in the running game. Walls are settled first in a grid, which the monster
 * placement then checks. Both draw from one generator, so adding or reordering a draw changes
 * everything drawn after it.
 */
#include "FightMap.h"

#include "Logic/AI/CActorAI.h"
#include "Logic/CEnemy.h"
#include "Logic/CPhysicalManager.h"
#include "TestSupport.h"

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <vector>

namespace FightMap {

std::string Write(const std::string& dir, const std::string& name, unsigned seed, int side, int clear, int monsters,
                  float keepAway, const std::function<std::pair<float, float>(std::mt19937&)>& place)
{
    const int centre = side / 2;
    std::mt19937 random(seed);
    std::ostringstream out;
    out << "<map><version>3</version><width>" << side << "</width><height>" << side << "</height>\n"
        << "<tiletype code=\"g1\" image=\"data/maps/themes/meadow/grass1.png\" index=\"-1\"/>\n<tiles>";
    for (int i = 0; i < side * side; ++i)
        out << "g1" << (i % side == side - 1 ? '\n' : ' ');
    out << "</tiles>\n<objtype code=\"sw\" file=\"data/physicals/walls/stone-wall.xml\"/>\n"
        << "<objtype code=\"gb\" file=\"data/physicals/monsters/goblin.xml\"/>\n"
        << "<objtype code=\"wf\" file=\"data/physicals/monsters/wolf.xml\"/>\n"
        << "<objtype code=\"sp\" file=\"data/physicals/monsters/spider.xml\"/>\n"
        << "<objtype code=\"sl\" file=\"data/physicals/monsters/slime.xml\"/>\n";
    // One cell per tile, row by row: tile (x, y) is at y * side + x.
    std::vector<char> wall(size_t(side * side), 0);
    for (int i = 0; i < side; ++i)
        wall[size_t(i)] = wall[size_t((side - 1) * side + i)] = wall[size_t(i * side)] =
            wall[size_t(i * side + side - 1)] = 1;
    std::uniform_int_distribution<int> tile(1, side - 2);
    // Side 50 makes 100 draws. One that hits an existing wall or the clear square is not repeated,
    // so fewer walls may result.
    for (int i = 0; i < side * side / 25; ++i) {
        const int x = tile(random), y = tile(random);
        if (std::abs(x - centre) > clear || std::abs(y - centre) > clear)
            wall[size_t(y * side + x)] = 1;
    }
    for (int i = 0; i < side * side; ++i)
        if (wall[size_t(i)])
            out << "<obj code=\"sw\" x=\"" << i % side + 0.5f << "\" y=\"" << i / side + 0.5f << "\"/>\n";
    const char* const kinds[] = {"gb", "wf", "sp", "sl"};
    // Only an accepted place counts, so `place` must eventually give a free one or the loop never
    // ends.
    for (int placed = 0; placed < monsters;) {
        const auto [x, y] = place(random);
        // Truncation finds the tile, 3.7 falling in tile 3; the index is unchecked, so `place`
        // must stay within the map.
        if (wall[size_t(int(y) * side + int(x))] ||
            (std::fabs(x - float(centre)) < keepAway && std::fabs(y - float(centre)) < keepAway))
            continue;
        out << "<obj code=\"" << kinds[placed % 4] << "\" x=\"" << x << "\" y=\"" << y << "\"/>\n";
        ++placed;
    }
    out << "<region name=\"entry\" x=\"" << centre << "\" y=\"" << centre << "\"/>\n</map>\n";
    const std::string path = dir + "/" + name;
    TestSupport::WriteFile(path, out.str());
    return path;
}

void WakeAll()
{
    // Reaches only monsters present at the call, so the map must be loaded first.
    for (CPhysical* physical : CPhysicalManager::GetSingleton()->GetPhysicals())
        if (auto* enemy = dynamic_cast<CEnemy*>(physical))
            if (CActorAI* ai = enemy->GetAI())
                ai->mData.mAwake = true;
}

} // namespace FightMap
