// Random maps: one whole generation of the cave set at 64, 128, 256 and 1024 tiles a side, 60 % blocked, with
// the level's objects and regions, first into an empty tile folder (every blended tile drawn and written) and
// then with the tiles already on disk; and the path search over a generated 128 x 128 map (512 x 512 cells):
// one two-level search from the entry towards the exit, and the whole walk of an owner that searches again
// each time half of its path is used, until it stands in the exit's region. The command runs inside one frame,
// so the 1024 generation is the longest the game can stand still for it.

#include "Logic/CPhysicalRegistry.h"
#include "Map/PhysicalCategory.h"
#include "Map/CCollisionMap.h"
#include "Map/CRandomMapGenerator.h"
#include "Map/SearchTools/CPath.h"
#include "Utils/CRandomGenerator.h"
#include "Utils/CSingletonCleaner.h"

#include <benchmark/benchmark.h>

#include <boost/filesystem.hpp>

#include <cstdlib>
#include <memory>

namespace {

namespace fs = boost::filesystem;

void Base()
{
    static bool made = false;
    if (!made) {
        made = true;
        new CSingletonCleaner;
    }
}

Map::SRandomMapDesc Request(int side)
{
    Map::SRandomMapDesc request;
    request.mPartSet = "cave";
    request.mWidth = unsigned(side);
    request.mHeight = unsigned(side);
    request.mObstaclesPercent = 60.f;
    request.mMapLevel = 3;
    request.mMonsters = unsigned(side);
    request.mLairs = unsigned(side / 10);
    request.mItems = unsigned(side / 5);
    request.mPlaceObjects = true;
    return request;
}

std::string Folder(const char* name)
{
    return (fs::temp_directory_path() / fs::unique_path(std::string("brannoc-bench-") + name + "-%%%%%%")).string();
}

void BM_GenerateFirstRun(benchmark::State& state)
{
    Base();
    const int side = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        const std::string dir = Folder("first");
        fs::create_directories(dir);
        auto generator = std::make_unique<Map::CRandomMapGenerator>();
        generator->LoadPartSets("data/generator.xml");
        generator->SetTilesDirectory(dir + "/tiles");
        CRandomGenerator::Shared().Seed(17);
        state.ResumeTiming();
        if (!generator->GenerateRandomMap(dir + "/map.xml", Request(side)))
            state.SkipWithError("generation failed");
        state.PauseTiming();
        fs::remove_all(dir);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_GenerateFirstRun)->Arg(64)->Arg(128)->Arg(256)->Arg(1024)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_GenerateTilesOnDisk(benchmark::State& state)
{
    Base();
    const int side = int(state.range(0));
    const std::string dir = Folder("cached");
    fs::create_directories(dir);
    Map::CRandomMapGenerator generator;
    generator.LoadPartSets("data/generator.xml");
    generator.SetTilesDirectory(dir + "/tiles");
    CRandomGenerator::Shared().Seed(17);
    generator.GenerateRandomMap(dir + "/map.xml", Request(side));
    for (auto _ : state) {
        CRandomGenerator::Shared().Seed(17);
        if (!generator.GenerateRandomMap(dir + "/map.xml", Request(side)))
            state.SkipWithError("generation failed");
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_GenerateTilesOnDisk)->Arg(64)->Arg(128)->Arg(256)->Arg(1024)->Unit(benchmark::kMillisecond);

// A generated 128 x 128 cave as a collision grid: a wall on every blocked tile.
struct SPathWorld
{
    SPathWorld()
    {
        Base();
        Map::CRandomMapGenerator generator;
        generator.LoadPartSets("data/generator.xml");
        CRandomGenerator::Shared().Seed(23);
        Map::SRandomMapDesc request = Request(SIDE);
        generator.Begin(request);
        generator.GenerateMap();
        Vector2<int> first(-1, -1), far;
        for (int y = 0; y < SIDE; ++y) {
            for (int x = 0; x < SIDE; ++x) {
                if (generator.GetCell(x, y)) {
                    if (first.x < 0)
                        first = Vector2<int>(x, y);
                    continue;
                }
                CPhysical* wall = mRegistry.Create<CPhysical>(L"");
                wall->SetCategory(PHYSICAL_WALL);
                wall->SetPosition(Vector2<float>(float(x) + 0.5f, float(y) + 0.5f), true);
                wall->SetBoundingRect(Vector2<float>(1.f, 1.f));
            }
        }
        // The free tile farthest from the first one, over the ground.
        int best = -1;
        for (int y = SIDE - 1; y >= 0; y -= 3) {
            for (int x = SIDE - 1; x >= 0; x -= 3) {
                if (!generator.GetCell(x, y))
                    continue;
                const int d = generator.DistanceDijkstra(first, Vector2<int>(x, y));
                if (d > best) {
                    best = d;
                    far = Vector2<int>(x, y);
                }
            }
            if (best > SIDE)
                break;
        }
        mFrom = Vector2<float>(float(first.x) + 0.5f, float(first.y) + 0.5f);
        mTo = Vector2<float>(float(far.x) + 0.5f, float(far.y) + 0.5f);
        mGrid.Initialize(Vector2<int>(SIDE * 4, SIDE * 4), Vector2<int>(SIDE, SIDE), mRegistry.GetPhysicals());
    }

    static constexpr int SIDE = 128;
    CPhysicalRegistry mRegistry;
    CCollisionMap mGrid;
    Vector2<float> mFrom, mTo;
};

SPathWorld& PathWorld()
{
    static SPathWorld* world = new SPathWorld;
    return *world;
}

void BM_PathSearch128(benchmark::State& state)
{
    SPathWorld& world = PathWorld();
    for (auto _ : state) {
        CPath* path = nullptr;
        world.mGrid.FindPath(world.mFrom, world.mTo, Vector2<float>(0.5f, 0.5f), &path);
        if (!path)
            state.SkipWithError("no path");
        delete path;
    }
}
BENCHMARK(BM_PathSearch128)->Unit(benchmark::kMicrosecond);

void BM_PathWalkAcross128(benchmark::State& state)
{
    SPathWorld& world = PathWorld();
    const CCellRegion* goal = world.mGrid.GetRegionByCell(world.mGrid.GetCellByCoords(world.mTo));
    int searches = 0;
    for (auto _ : state) {
        Vector2<float> at = world.mFrom;
        searches = 0;
        while (world.mGrid.GetRegionByCell(world.mGrid.GetCellByCoords(at)) != goal && searches < 10000) {
            CPath* path = nullptr;
            world.mGrid.FindPath(at, world.mTo, Vector2<float>(0.5f, 0.5f), &path);
            ++searches;
            if (!path || path->Length() < 2) {
                delete path;
                state.SkipWithError("stuck");
                break;
            }
            // The owner walks until half of the path is used, then searches again.
            const std::vector<Vector2<int>>& cells = path->GetCells();
            const Vector2<int> cell = cells.size() <= 2 ? cells.back() : cells[cells.size() / 2];
            at = world.mGrid.GetCoordsByCell(cell) + Vector2<float>(0.125f, 0.125f);
            delete path;
        }
    }
    state.counters["searches"] = searches;
}
BENCHMARK(BM_PathWalkAcross128)->Unit(benchmark::kMillisecond);

} // namespace
