// One world step of the scene index on a 128 x 128 map with 5,000 walls: the movers move, the index re-files
// them (UpdateScene), culls against a 1024 x 768 view (CullVisibility), and each mover asks for what lies within
// 3 tiles of it, as target choosers and flocking do. The goal is 500 movers within 1 ms per step.

#include "Logic/CPhysicalRegistry.h"
#include "Map/PhysicalCategory.h"
#include "Map/CQuadTreeSceneManager.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

constexpr int MAP_SIDE = 128;
constexpr int WALLS = 5000;
constexpr float STEP = 0.025f;
constexpr float QUERY_RADIUS = 3.f;

void BM_SceneStep(benchmark::State& state)
{
    CQuadTreeSceneManager scene;
    scene.Initialize(Vector2<int>(MAP_SIDE, MAP_SIDE));
    CPhysicalRegistry registry(&scene);
    std::mt19937 random(17);
    std::uniform_real_distribution<float> place(1.f, MAP_SIDE - 1.f);
    std::uniform_real_distribution<float> speed(-5.f, 5.f);
    for (int i = 0; i < WALLS; ++i) {
        CPhysical* wall = registry.Create<CPhysical>(L"");
        wall->SetCategory(PHYSICAL_WALL);
        wall->SetBoundingRect(Vector2<float>(1.f, 1.f));
        wall->SetPosition(Vector2<float>(std::floor(place(random)) + 0.5f, std::floor(place(random)) + 0.5f), true);
    }
    std::vector<CPhysical*> movers;
    for (int i = 0; i < state.range(0); ++i) {
        CPhysical* mover = registry.Create<CPhysical>(L"");
        mover->SetCategory(PHYSICAL_MONSTER);
        mover->SetBoundingCircle(0.4f);
        mover->SetPosition(Vector2<float>(place(random), place(random)), true);
        mover->SetVelocity(Vector2<float>(speed(random), speed(random)));
        movers.push_back(mover);
    }
    scene.UpdateScene();
    // The view of a 1024 x 768 window at 64 pixels a tile, in the middle of the map.
    const Rect<float> view(56.f, 58.f, 72.f, 70.f);
    std::vector<CPhysical*> found;
    size_t foundTotal = 0;

    for (auto _ : state) {
        for (CPhysical* mover : movers) {
            mover->Update(STEP);
            // Bounce off the map's edges so that the movers stay on it and keep crossing cells.
            Vector2<float> p = mover->GetPosition();
            Vector2<float> v = mover->GetVelocity();
            if (p.x < 0.5f || p.x > MAP_SIDE - 0.5f)
                v.x = -v.x;
            if (p.y < 0.5f || p.y > MAP_SIDE - 0.5f)
                v.y = -v.y;
            mover->SetVelocity(v);
        }
        scene.UpdateScene();
        scene.CullVisibility(view);
        for (CPhysical* mover : movers) {
            scene.GetPhysicalsInRadius(mover->GetPosition(), QUERY_RADIUS, PHYSICAL_MONSTER | PHYSICAL_WALL, found);
            foundTotal += found.size();
        }
    }
    benchmark::DoNotOptimize(foundTotal);
    state.counters["found/query"] =
        static_cast<double>(foundTotal) / static_cast<double>(state.iterations() * state.range(0));
}
BENCHMARK(BM_SceneStep)->Arg(50)->Arg(200)->Arg(500)->Unit(benchmark::kMicrosecond);

} // namespace
