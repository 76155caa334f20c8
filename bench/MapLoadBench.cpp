// Loading a map and making it current, as a switch does: reading the file with its tiles (one displayable each),
// creating its walls through their template, filing them in the scene index, and building the collision grid of
// quarter-tile cells with its cell regions. Square maps of 64, 100, 128, 256 and 1024 tiles (the largest a map may
// be), one wall on every tenth tile; the goals are a 100 x 100 map in under 0.5 s (when a switch takes longer the
// loading screen is shown) and the largest map in at most 5 s, with the time growing in line with the number of
// cells. The map files are written to /tmp by the benchmark itself and removed after it.

#include "CGame.h"
#include "Logic/CPhysicalManager.h"
#include "Map/CCollisionMap.h"
#include "Map/CMap.h"
#include "Map/CMapManager.h"
#include "ResourceManager/CResourceManager.h"
#include "Utils/CSingletonCleaner.h"
#include "Utils/LoadProgress.h"

#include <benchmark/benchmark.h>

#include <chrono>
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
    // The graphics context comes with the first image: a running game has it long before any switch. The image
    // is none of the benchmark map's, so that their loading stays in the figures.
    static const bool warm =
        System::Resource::CResourceManager::GetSingleton()->LoadImage("data/maps/themes/test/rgrass.png", 0) != 0;
    (void)warm;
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

using Clock = std::chrono::steady_clock;
enum
{
    READ,
    TILES,
    OBJECTS,
    GRID,
    PHASE_COUNT
};

void BM_LoadMap(benchmark::State& state)
{
    HeadlessGame();
    const int side = static_cast<int>(state.range(0));
    const std::string path = WriteMap(side);
    Map::CMapManager* maps = Map::CMapManager::GetSingleton();
    CPhysicalManager* physicals = CPhysicalManager::GetSingleton();
    CCollisionMap grid;
    // Milliseconds of each step, summed over the runs: where the time of a load goes.
    double phases[PHASE_COUNT] = {};
    for (auto _ : state) {
        auto mark = Clock::now();
        auto lap = [&](int phase) {
            const auto now = Clock::now();
            phases[phase] += std::chrono::duration<double, std::milli>(now - mark).count();
            mark = now;
        };
        // One load for the game, as a switch is (see Utils/LoadProgress).
        LoadProgress::Begin();
        Map::CMap* map = new Map::CMap;
        if (!map->LoadFromXML(path)) {
            LoadProgress::End();
            state.SkipWithError("the map did not load");
            map->Drop();
            break;
        }
        lap(READ);
        map->CreateTileDisplayables();
        lap(TILES);
        maps->GetSceneManager()->Initialize(map->GetSize());
        map->RespawnMapObjects(true);
        map->RespawnDoodahs();
        lap(OBJECTS);
        grid.Initialize(Vector2<int>(side * 4, side * 4), map->GetSize(), physicals->GetPhysicals());
        benchmark::DoNotOptimize(grid.GetRegions().size());
        LoadProgress::End();
        lap(GRID);
        state.PauseTiming();
        maps->GetSceneManager()->ClearScene();
        // The walls go with their map, so that every run starts from an empty world.
        physicals->Clear(true);
        map->Drop();
        state.ResumeTiming();
    }
    state.counters["cells"] = static_cast<double>(side) * side * 16;
    state.counters["regions"] = static_cast<double>(grid.GetRegions().size());
    const char* const names[PHASE_COUNT] = {"read_ms", "tiles_ms", "objects_ms", "grid_ms"};
    for (int phase = 0; phase < PHASE_COUNT; ++phase)
        state.counters[names[phase]] = benchmark::Counter(phases[phase], benchmark::Counter::kAvgIterations);
    std::remove(path.c_str());
}
BENCHMARK(BM_LoadMap)->Arg(64)->Arg(100)->Arg(128)->Arg(256)->Unit(benchmark::kMillisecond);
// Seconds a run: one load is measure enough.
BENCHMARK(BM_LoadMap)->Arg(1024)->Iterations(1)->Unit(benchmark::kMillisecond);

// The reading of a 1024 x 1024 map whose tiles alternate between the last two of its tile types, and which places
// 200,000 objects of the last of its object types, for 16 and for the most types a map may declare: the reading
// finds each code's type by the code, so its time stays that of the tiles and objects, whatever the number of types.
void BM_ReadMapOfManyTypes(benchmark::State& state)
{
    HeadlessGame();
    const int types = static_cast<int>(state.range(0));
    constexpr int SIDE = 1024;
    constexpr int OBJECTS = 200000;
    const std::string path =
        "/tmp/brannoc-bench-types-" + std::to_string(getpid()) + "-" + std::to_string(types) + ".xml";
    {
        std::ofstream out(path);
        out << "<map><version>3</version><width>" << SIDE << "</width><height>" << SIDE << "</height>\n";
        for (int k = 0; k < types; ++k)
            out << "<tiletype code=\"t" << k << "\" image=\"data/maps/themes/meadow/grass" << k % 4 + 1 << ".png\"/>\n";
        out << "<tiles>";
        for (int i = 0; i < SIDE * SIDE; ++i)
            out << 't' << types - 1 - i % 2 << ' ';
        out << "</tiles>\n";
        for (int k = 0; k < types; ++k)
            out << "<objtype code=\"o" << k << "\" file=\"data/physicals/walls/stone-wall.xml\"/>\n";
        for (int i = 0; i < OBJECTS; ++i)
            out << "<obj code=\"o" << types - 1 << "\" x=\"" << i % SIDE + 0.5f << "\" y=\"" << i / SIDE + 0.5f
                << "\"/>\n";
        out << "</map>\n";
    }
    for (auto _ : state) {
        LoadProgress::Begin();
        Map::CMap* map = new Map::CMap;
        const bool read = map->LoadFromXML(path);
        LoadProgress::End();
        state.PauseTiming();
        map->Drop();
        state.ResumeTiming();
        if (!read) {
            state.SkipWithError("the map did not load");
            break;
        }
    }
    std::remove(path.c_str());
}
BENCHMARK(BM_ReadMapOfManyTypes)->Arg(16)->Arg(4096)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
