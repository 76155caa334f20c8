// The monsters' AI on a 128 x 128 map with 5 % of its tiles walled: one rebuild of a flow field (narrow and wide
// actors, the target in the middle), one logic step of 50, 200 and 500 chasing monsters with two players while
// the four shared flow fields rebuild at their own pace, and one step of a flock of 50, 100 and 200 flocking
// chasers. The goal is 500 monsters within 1.5 ms per step on one core.

#include "CGame.h"
#include "Logic/AI/CAISchemeManager.h"
#include "Logic/AI/CActorAI.h"
#include "Logic/AI/CQuickChaserScheme.h"
#include "Logic/AI/CShortestPaths.h"
#include "Logic/CEnemy.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/CPlayer.h"
#include "Logic/CPlayerManager.h"
#include "Map/PhysicalCategory.h"
#include "Map/CCollisionMap.h"
#include "Map/CMapManager.h"
#include "Utils/CSingletonCleaner.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <random>
#include <vector>

namespace {

constexpr int MAP_SIDE = 128;
constexpr int WALL_TILES = MAP_SIDE * MAP_SIDE / 20;
constexpr float STEP = 0.025f;

// The game object without a window and the world's managers, made once for the whole run.
void World()
{
    static bool made = false;
    if (made)
        return;
    made = true;
    new CSingletonCleaner;
    CGame::dontLoadWindowHack = true;
    CGame::GetSingleton();
}

// Walls on random tiles (the middle left free for the players) and the grid built from them.
std::vector<CPhysical*>& Walls()
{
    static std::vector<CPhysical*> walls;
    if (!walls.empty())
        return walls;
    std::mt19937 random(5);
    std::uniform_int_distribution<int> tile(0, MAP_SIDE - 1);
    for (int i = 0; i < WALL_TILES; ++i) {
        const int x = tile(random);
        const int y = tile(random);
        if (std::abs(x - 64) < 3 && std::abs(y - 64) < 3)
            continue;
        CPhysical* wall = CPhysicalManager::GetSingleton()->CreatePhysical(L"");
        wall->SetCategory(PHYSICAL_WALL);
        wall->SetBoundingRect(Vector2f(1.f, 1.f));
        wall->SetPosition(Vector2f(float(x) + 0.5f, float(y) + 0.5f), true);
        walls.push_back(wall);
    }
    Map::CMapManager::GetSingleton()->GetCollisionMap()->Initialize(Vector2i(MAP_SIDE * 4, MAP_SIDE * 4),
                                                                    Vector2i(MAP_SIDE, MAP_SIDE), walls);
    return walls;
}

void BM_FlowFieldRebuild(benchmark::State& state)
{
    World();
    Walls();
    const CCollisionMap& grid = *Map::CMapManager::GetSingleton()->GetCollisionMap();
    CShortestPaths field;
    const float width = state.range(0) == 0 ? CQuickChaserScheme::NARROW_WIDTH : CQuickChaserScheme::WIDE_WIDTH;
    field.Initialize(L"nobody", CQuickChaserScheme::FIELD_REACH, width);
    const Vector2f targets[] = {Vector2f(64.2f, 64.3f), Vector2f(64.9f, 63.6f)};
    int turn = 0;
    for (auto _ : state) {
        field.Rebuild(grid, &targets[turn++ & 1]);
        benchmark::DoNotOptimize(field.GetDirection(Vector2i(256, 250)));
    }
    state.SetLabel(state.range(0) == 0 ? "narrow" : "wide");
}
BENCHMARK(BM_FlowFieldRebuild)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

CEnemy* Monster(Vector2f position, const wchar_t* scheme, float radius)
{
    CEnemy* enemy = CPhysicalManager::GetSingleton()->CreateEnemy(L"");
    enemy->SetCategory(PHYSICAL_MONSTER);
    enemy->mStats.SetBaseAspect(Aspects::maxhp, 100.f);
    enemy->mStats.SetHP(100.f);
    enemy->mStats.SetBaseAspect(Aspects::radius, radius);
    enemy->mStats.SetBaseAspect(Aspects::speed, 3.f);
    enemy->mStats.SetBaseAspect(Aspects::turnspeed, 300.f);
    enemy->SetBoundingCircle(radius);
    enemy->SetPosition(position, true);
    enemy->GetAI()->SetScheme(CAISchemeManager::GetSingleton()->GetScheme(scheme), 1.f);
    return enemy;
}

void Players()
{
    CPlayerManager* players = CPlayerManager::GetSingleton();
    for (int number = 0; number < 2; ++number) {
        if (players->GetPlayerByNumber(number))
            continue;
        CPlayer* player = CPhysicalManager::GetSingleton()->CreatePlayer(L"player" + std::to_wstring(number));
        player->SetCategory(PHYSICAL_PLAYER);
        player->SetBoundingCircle(0.4f);
        player->SetPosition(Vector2f(63.f + 2.f * float(number), 64.f), true);
        players->RegisterPlayer(player, unsigned(number));
    }
}

// One logic step of the AI: the registry's schemes and flow fields, then every monster's controller and move.
void Step(const std::vector<CEnemy*>& monsters)
{
    CAISchemeManager::GetSingleton()->FrameStarted(STEP);
    for (CShortestPaths* field : {CQuickChaserScheme::mNarrowPathsToPlayer0, CQuickChaserScheme::mWidePathsToPlayer0,
                                  CQuickChaserScheme::mNarrowPathsToPlayer1, CQuickChaserScheme::mWidePathsToPlayer1})
        field->FrameStarted(STEP);
    for (CEnemy* monster : monsters)
        monster->Update(STEP);
}

void Clear(std::vector<CEnemy*>& monsters)
{
    for (CEnemy* monster : monsters)
        CPhysicalManager::GetSingleton()->DestroyPhysical(monster);
    CPhysicalManager::GetSingleton()->FrameStarted(STEP);
    monsters.clear();
}

void BM_MonsterAIStep(benchmark::State& state)
{
    World();
    Walls();
    Players();
    CAISchemeManager::GetSingleton()->MakeSchemes();
    std::mt19937 random(9);
    // Most within 20 tiles of the players, the rest anywhere: chasers, casters and a few idlers.
    std::uniform_real_distribution<float> near(44.f, 84.f);
    std::uniform_real_distribution<float> anywhere(1.f, MAP_SIDE - 1.f);
    const wchar_t* schemes[] = {L"melee-chaser", L"melee-chaser", L"ranged-caster", L"quickchaser", L"wanderer"};
    std::vector<CEnemy*> monsters;
    for (int i = 0; i < state.range(0); ++i) {
        const bool close = i % 4 != 0;
        const Vector2f at = close ? Vector2f(near(random), near(random)) : Vector2f(anywhere(random), anywhere(random));
        monsters.push_back(Monster(at, schemes[i % 5], i % 3 == 0 ? 0.55f : 0.4f));
    }
    for (int i = 0; i < 40; ++i)
        Step(monsters);
    for (auto _ : state)
        Step(monsters);
    Clear(monsters);
}
BENCHMARK(BM_MonsterAIStep)->Arg(50)->Arg(200)->Arg(500)->Unit(benchmark::kMicrosecond);

void BM_FlockStep(benchmark::State& state)
{
    World();
    Walls();
    Players();
    std::mt19937 random(3);
    std::uniform_real_distribution<float> around(-6.f, 6.f);
    std::vector<CEnemy*> monsters;
    for (int i = 0; i < state.range(0); ++i)
        monsters.push_back(Monster(Vector2f(50.f + around(random), 50.f + around(random)), L"boid-chaser", 0.4f));
    for (int i = 0; i < 40; ++i)
        Step(monsters);
    for (auto _ : state)
        Step(monsters);
    Clear(monsters);
}
BENCHMARK(BM_FlockStep)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond);

} // namespace
