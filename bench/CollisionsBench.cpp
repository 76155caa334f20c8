// One collision pass on a 128 x 128 map with 5,000 walls and 50, 200 or 500 moving monsters: the broad phase over
// the scene index, the pair filter, the rule table and the pushes, and the clamping to the map. The movers move
// and the index re-files them outside the timed part, as the map manager's own step does. The goal is 500 movers
// within 1 ms per step on one core.

#include "Logic/CActor.h"
#include "Logic/CPhysicalRegistry.h"
#include "Logic/Collisions.h"
#include "Logic/MapObjects/CWall.h"
#include "Map/PhysicalCategory.h"
#include "Map/CQuadTreeSceneManager.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

constexpr int MAP_SIDE = 128;
constexpr int WALLS = 5000;
constexpr float STEP = 0.025f;

void BM_CollisionPass(benchmark::State& state)
{
    CQuadTreeSceneManager scene;
    scene.Initialize(Vector2<int>(MAP_SIDE, MAP_SIDE));
    CPhysicalRegistry registry(&scene);
    std::mt19937 random(17);
    std::uniform_real_distribution<float> place(1.f, MAP_SIDE - 1.f);
    std::uniform_real_distribution<float> speed(-5.f, 5.f);
    for (int i = 0; i < WALLS; ++i) {
        CWall* wall = registry.Create<CWall>(L"");
        wall->SetCategory(PHYSICAL_WALL);
        wall->SetBoundingRect(Vector2<float>(1.f, 1.f));
        wall->SetPosition(Vector2<float>(std::floor(place(random)) + 0.5f, std::floor(place(random)) + 0.5f), true);
    }
    std::vector<CPhysical*> movers;
    for (int i = 0; i < state.range(0); ++i) {
        CActor* mover = registry.Create<CActor>(L"");
        mover->SetCategory(PHYSICAL_MONSTER);
        mover->SetBoundingCircle(0.4f);
        mover->SetPosition(Vector2<float>(place(random), place(random)), true);
        mover->SetVelocity(Vector2<float>(speed(random), speed(random)));
        movers.push_back(mover);
    }
    scene.UpdateScene();

    for (auto _ : state) {
        state.PauseTiming();
        for (CPhysical* mover : movers) {
            mover->CPhysical::Update(STEP);
            Vector2<float> p = mover->GetPosition();
            Vector2<float> v = mover->GetVelocity();
            if (p.x < 1.f || p.x > MAP_SIDE - 1.f)
                v.x = -v.x;
            if (p.y < 1.f || p.y > MAP_SIDE - 1.f)
                v.y = -v.y;
            mover->SetVelocity(v);
        }
        scene.UpdateScene();
        state.ResumeTiming();

        CPhysicalRegistry::SPass pass(registry);
        Collisions::CheckAllCollisions(scene, nullptr);
    }
}
BENCHMARK(BM_CollisionPass)->Arg(50)->Arg(200)->Arg(500)->Unit(benchmark::kMicrosecond);

// A crowd on one spot, as a save of thousands of monsters placed on the same point makes it: 500, or as many as
// may live at once (CPhysicalManager::MAX_CROWD), every one on the middle of the map among the same walls, put
// back on it before each pass. A mover's part of the pass is bounded, so the pass grows with the crowd, not with
// its square.
void BM_CrowdOnOneSpot(benchmark::State& state)
{
    CQuadTreeSceneManager scene;
    scene.Initialize(Vector2<int>(MAP_SIDE, MAP_SIDE));
    CPhysicalRegistry registry(&scene);
    std::mt19937 random(17);
    std::uniform_real_distribution<float> place(1.f, MAP_SIDE - 1.f);
    for (int i = 0; i < WALLS; ++i) {
        CWall* wall = registry.Create<CWall>(L"");
        wall->SetCategory(PHYSICAL_WALL);
        wall->SetBoundingRect(Vector2<float>(1.f, 1.f));
        wall->SetPosition(Vector2<float>(std::floor(place(random)) + 0.5f, std::floor(place(random)) + 0.5f), true);
    }
    const Vector2<float> spot(MAP_SIDE / 2.f + 0.25f, MAP_SIDE / 2.f + 0.25f);
    std::vector<CPhysical*> movers;
    for (int i = 0; i < state.range(0); ++i) {
        CActor* mover = registry.Create<CActor>(L"");
        mover->SetCategory(PHYSICAL_MONSTER);
        mover->SetBoundingCircle(0.4f);
        movers.push_back(mover);
    }
    for (auto _ : state) {
        state.PauseTiming();
        for (CPhysical* mover : movers)
            mover->SetPosition(spot, true);
        scene.UpdateScene();
        state.ResumeTiming();

        CPhysicalRegistry::SPass pass(registry);
        Collisions::CheckAllCollisions(scene, nullptr);
    }
}
BENCHMARK(BM_CrowdOnOneSpot)->Arg(500)->Arg(4096)->Unit(benchmark::kMillisecond);

} // namespace
