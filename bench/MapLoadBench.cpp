// Loading a map and making it current, as a switch does: reading the file with its tiles (one displayable each),
// creating its walls through their template, filing them in the scene index, and building the collision grid of
// quarter-tile cells with its cell regions. Square maps of 64, 128 and 256 tiles, one wall on every tenth tile;
// the goal is a 100 x 100 map in under 0.5 s (when a switch takes longer the loading screen is shown), with the
// time growing in line with the number of cells.

#include "CGame.h"
#include "Logic/CPhysicalManager.h"
#include "Map/CCollisionMap.h"
#include "Map/CMap.h"
#include "Map/CMapManager.h"
#include "Utils/CSingletonCleaner.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

void HeadlessGame()
{
    static CSingletonCleaner* cleaner = new CSingletonCleaner;
    (void)cleaner;
    CGame::dontLoadWindowHack = true;
    CGame::GetSingleton();
}

// A map file of side x side grass tiles, with a wall on every tenth tile, two regions and a few sprites.
std::string WriteMap(int side)
{
    const std::string path = "/tmp/brannoc-bench-map-" + std::to_string(getpid()) + "-" + std::to_string(side) + ".xml";
    std::ofstream out(path);
    out << "<map><version>3</version><width>" << side << "</width><height>" << side << "</height>\n";
    for (int k = 1; k <= 4; ++k)
        out << "<tiletype code=\"g" << k << "\" image=\"data/maps/themes/meadow/grass" << k << ".png\"/>\n";
    out << "<tiles>";
    for (int i = 0; i < side * side; ++i)
        out << 'g' << (i * 7 % 4 + 1) << ' ';
    out << "</tiles>\n<objtype code=\"sw\" file=\"data/physicals/walls/stone-wall.xml\"/>\n";
    for (int i = 0; i < side * side; i += 10)
        out << "<obj code=\"sw\" x=\"" << i % side + 0.5f << "\" y=\"" << i / side + 0.5f << "\"/>\n";
    out << "<region name=\"entry\" x=\"2\" y=\"2\"/><region name=\"exit\" x=\"" << side - 2 << "\" y=\"2\">"
        << "<next-map>data/maps/meadow-b.xml</next-map><next-map-region>back</next-map-region></region>\n";
    for (int i = 0; i < 20; ++i)
        out << "<sprite file=\"data/maps/doodahs/rock1.png\" x=\"" << (i * 13) % side << "\" y=\"" << (i * 29) % side
            << "\" z=\"background\" scale=\"1\" rot=\"0\"/>\n";
    out << "</map>\n";
    return path;
}

void BM_LoadMap(benchmark::State& state)
{
    HeadlessGame();
    const int side = static_cast<int>(state.range(0));
    const std::string path = WriteMap(side);
    Map::CMapManager* maps = Map::CMapManager::GetSingleton();
    CPhysicalManager* physicals = CPhysicalManager::GetSingleton();
    CCollisionMap grid;
    for (auto _ : state) {
        Map::CMap* map = new Map::CMap;
        if (!map->LoadFromXML(path)) {
            state.SkipWithError("the map did not load");
            map->Drop();
            break;
        }
        map->CreateTileDisplayables();
        maps->GetSceneManager()->Initialize(map->GetSize());
        map->RespawnMapObjects(true);
        map->RespawnDoodahs();
        grid.Initialize(Vector2<int>(side * 4, side * 4), map->GetSize(), physicals->GetPhysicals());
        benchmark::DoNotOptimize(grid.GetRegions().size());
        state.PauseTiming();
        maps->GetSceneManager()->ClearScene();
        map->Drop();
        state.ResumeTiming();
    }
    state.counters["cells"] = static_cast<double>(side) * side * 16;
    state.counters["regions"] = static_cast<double>(grid.GetRegions().size());
    std::remove(path.c_str());
}
BENCHMARK(BM_LoadMap)->Arg(64)->Arg(100)->Arg(128)->Arg(256)->Unit(benchmark::kMillisecond);

} // namespace
