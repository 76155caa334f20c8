// One world step of a bullet flood: six monsters casting, on every step, an ability without cast time, delay or
// cooldown that fires 256 bullets a shot, after the flood has filled the world up to its cap of living bullets.
// The step (casts, every physical's update, the collision pass, deletions) must stay under the 25 ms of game time
// it stands for, with a margin: the game keeps pace with real time within 20 % when it takes at most 30 ms.

#include "CGame.h"
#include "Logic/Abilities/CAbility.h"
#include "Logic/Abilities/CAbilityPerformer.h"
#include "Logic/CActor.h"
#include "Logic/CBullet.h"
#include "Logic/CLogic.h"
#include "Logic/CPhysicalManager.h"
#include "Map/PhysicalCategory.h"
#include "Map/CMapManager.h"
#include "Map/CQuadTreeSceneManager.h"
#include "Utils/CSingletonCleaner.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

constexpr float STEP = 0.025f;
constexpr int MONSTERS = 6;

void BM_BulletFloodStep(benchmark::State& state)
{
    static CSingletonCleaner* cleaner = new CSingletonCleaner;
    (void)cleaner;
    CGame::dontLoadWindowHack = true;
    CGame::GetSingleton();
    CLogic* logic = CLogic::GetSingleton();
    logic->SetDifficultyFactor(1.f);
    CPhysicalManager* physicals = CPhysicalManager::GetSingleton();
    // The flood plays over a map's scene: without its cells the collision pass would have nothing to walk.
    CQuadTreeSceneManager* scene = Map::CMapManager::GetSingleton()->GetSceneManager();
    scene->Initialize(Vector2<int>(32, 32));
    const std::string path = "/tmp/brannoc-bench-flood-" + std::to_string(getpid()) + ".xml";
    std::ofstream(path) << "<root type=\"ability\" class=\"bullet\"><casttime value=\"0\"/><delay value=\"0\"/>"
                           "<cooldown value=\"0\"/><speed value=\"2\"/><range value=\"6\"/><count value=\"256\"/>"
                           "<width value=\"360\"/><spread-type value=\"equal\"/><filter value=\"player\"/>"
                           "<bullet value=\"data/physicals/bullets/frost-shard.xml\"/></root>";
    auto flood = std::make_unique<CAbility>();
    std::map<std::string, std::string> params{{"name", path}};
    if (!flood->Load(params)) {
        state.SkipWithError("the flood ability did not load");
        return;
    }
    std::vector<std::pair<CActor*, int>> monsters;
    for (int i = 0; i < MONSTERS; ++i) {
        CActor* monster = physicals->Create<CActor>(L"");
        monster->SetCategory(PHYSICAL_MONSTER);
        monster->mStats.SetBaseAspect(Aspects::maxhp, 100.f);
        monster->mStats.SetHP(100.f);
        monster->SetBoundingCircle(0.5f);
        monster->SetPosition(Vector2<float>(10.f + 3.f * float(i), 10.f), true);
        SAbilityInstance instance;
        instance.mLevel = 1;
        instance.mAbility = flood.get();
        monsters.emplace_back(monster, monster->GetAbilityPerformer()->AddAbility(instance, -1));
    }
    const auto step = [&] {
        for (auto& [monster, slot] : monsters)
            monster->GetAbilityPerformer()->PerformAbility(slot, 0.f);
        logic->UpdatePhysicals(STEP);
        physicals->FrameStarted(STEP);
    };
    // Two seconds of flood first: the world at its cap.
    for (int i = 0; i < 80; ++i)
        step();
    for (auto _ : state)
        step();
    state.counters["bullets"] = CBullet::LivingCount();
    physicals->Clear(true);
    scene->ClearScene();
    std::remove(path.c_str());
}
BENCHMARK(BM_BulletFloodStep)->Unit(benchmark::kMillisecond);

} // namespace
