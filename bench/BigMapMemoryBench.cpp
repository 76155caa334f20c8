// The memory the largest map holds: a 1024 x 1024 meadow, half of it blocked, generated as "generate-random-map"
// does (by a generator that outlives the load, as the console's does), then made current as "load-map" does, in a
// game without a window. It prints the resident memory of the
// process (VmRSS) after each step of the load, so that one sees where the memory goes: the file read with its
// tiles, the walls and the other placed objects, the doodahs (one on every blocked tile: half a million), the
// collision grid, and what is left once the load is over and its freed memory has gone back to the system; and the
// most it held on the way (VmHWM), while the file was read and while the rest was made. The goal is at most 550 MB
// resident, on the way and once the map is loaded. Run it alone (--benchmark_filter=BigMap): the figures
// are those of the whole process.

#include "CGame.h"
#include "Logic/CPhysicalManager.h"
#include "Map/CCollisionMap.h"
#include "Map/CMap.h"
#include "Map/CMapManager.h"
#include "Map/CRandomMapGenerator.h"
#include "ResourceManager/CResourceManager.h"
#include "Utils/CRandomGenerator.h"
#include "Utils/CSingletonCleaner.h"
#include "Utils/HeapPages.h"
#include "Utils/LoadProgress.h"

#include <benchmark/benchmark.h>

#include <boost/filesystem.hpp>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

namespace fs = boost::filesystem;

// A field of /proc/self/status in megabytes.
double StatusMb(const char* field)
{
    std::ifstream status("/proc/self/status");
    const std::string prefix = std::string(field) + ":";
    for (std::string line; std::getline(status, line);)
        if (line.rfind(prefix, 0) == 0)
            return std::atof(line.c_str() + prefix.size()) / 1024.0;
    return 0.0;
}

// Resident memory of this process in megabytes, once the heap's free pages have gone back to the system: what
// the step before holds, not what it used on the way.
double ResidentMb()
{
    HeapPages::Trim();
    return StatusMb("VmRSS");
}

// The most this process held resident since the last call (the kernel's high-water mark, which each call sets
// back to what is resident now).
double PeakMb()
{
    const double peak = StatusMb("VmHWM");
    std::ofstream("/proc/self/clear_refs") << "5";
    return peak;
}

void BM_BigMapMemory(benchmark::State& state)
{
    static CSingletonCleaner* cleaner = new CSingletonCleaner;
    (void)cleaner;
    CGame::dontLoadWindowHack = true;
    CGame::GetSingleton();
    const std::string dir = (fs::temp_directory_path() / fs::unique_path("brannoc-bench-bigmap-%%%%%%")).string();
    fs::create_directories(dir);
    const std::string file = dir + "/big.xml";
    Map::CMapManager* maps = Map::CMapManager::GetSingleton();
    CPhysicalManager* physicals = CPhysicalManager::GetSingleton();
    // The console's generator stays for the whole run: what it keeps after a generation counts.
    static Map::CRandomMapGenerator generator;
    for (auto _ : state) {
        state.counters["start_mb"] = ResidentMb();
        PeakMb();
        {
            generator.LoadPartSets("data/generator.xml");
            generator.SetTilesDirectory(dir + "/tiles");
            Map::SRandomMapDesc request;
            request.mPartSet = "meadow";
            request.mWidth = request.mHeight = 1024;
            request.mObstaclesPercent = 50.f;
            CRandomGenerator::Shared().Seed(5);
            if (!generator.GenerateRandomMap(file, request)) {
                state.SkipWithError("generation failed");
                break;
            }
        }
        state.counters["generated_mb"] = ResidentMb();

        // The steps of a switch (CMapManager::SetMap), one by one.
        LoadProgress::Begin();
        Map::CMap* map = System::Resource::CResourceManager::GetSingleton()->GetMap(file);
        if (!map) {
            LoadProgress::End();
            state.SkipWithError("the map did not load");
            break;
        }
        state.counters["read_peak_mb"] = PeakMb();
        state.counters["read_mb"] = ResidentMb();
        map->CreateTileDisplayables();
        maps->GetSceneManager()->Initialize(map->GetSize());
        map->RespawnMapObjects(true);
        state.counters["objects_mb"] = ResidentMb();
        map->RespawnDoodahs();
        state.counters["doodahs_mb"] = ResidentMb();
        maps->GetCollisionMap()->Initialize(Vector2<int>(4096, 4096), map->GetSize(), physicals->GetPhysicals());
        state.counters["grid_mb"] = ResidentMb();
        LoadProgress::End();
        state.counters["rest_peak_mb"] = PeakMb();
        state.counters["loaded_mb"] = ResidentMb();
        std::printf("resident memory: %.0f MB at the start, %.0f MB generated, %.0f MB read, %.0f MB with its objects, "
                    "%.0f MB with its doodahs, %.0f MB with the collision grid\n",
                    state.counters["start_mb"].value, state.counters["generated_mb"].value,
                    state.counters["read_mb"].value, state.counters["objects_mb"].value,
                    state.counters["doodahs_mb"].value, state.counters["grid_mb"].value);
        std::printf("at most %.0f MB while the file was read, %.0f MB while its objects, doodahs and grid were made\n",
                    state.counters["read_peak_mb"].value, state.counters["rest_peak_mb"].value);
        std::printf("resident memory once a 1024 x 1024 map is loaded: %.0f MB (goal: at most 550 MB; the game in its "
                    "window holds about 130 MB more: tools/big-map-memory)\n",
                    ResidentMb());
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_BigMapMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
