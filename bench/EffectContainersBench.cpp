// One world step of the effect runtime: 200 actors, each with 10 applied effects running on it for good (damage,
// healing and mana over time, recurring effects, a modifier; half of the amounts are base values with gains and
// modifiers, half "calc" expressions over the caster's level and aspects), and one container update per actor per
// step. Damage over time is collected and bled once a second. The goal is a step within 1 ms on one core.

#include "CGame.h"
#include "GUI/Messages/CMessageSystem.h"
#include "Logic/CActor.h"
#include "Logic/CLogic.h"
#include "Logic/CPhysicalRegistry.h"
#include "Logic/Effects/CEffectHandle.h"
#include "Logic/Effects/CEffectManager.h"
#include "Map/PhysicalCategory.h"
#include "Rendering/Effects/CGraphicalEffects.h"
#include "Utils/CSingletonCleaner.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int ACTORS = 200;
constexpr float STEP = 0.025f;
constexpr float HP = 1e9f;

// Ten effects: five with base values (gains, modifiers), five with expressions.
const char* const EFFECTS[] = {
    "<effect type=\"damage\"><amount value=\"0.5\" linear-gain=\"0.1\" modifiers=\"level\"/></effect>",
    "<effect type=\"damage\"><amount calc=\"lvl*0.2+int*0.01\"/><damage-type value=\"fire\"/></effect>",
    "<effect type=\"heal\"><amount calc=\"wp*0.05+lvl\"/></effect>",
    "<effect type=\"restore-mana\"><amount value=\"1\" linear-gain=\"0.5\" square-gain=\"0.1\"/></effect>",
    "<effect type=\"drain-mana\"><amount calc=\"lvl*0.5\"/></effect>",
    "<effect type=\"modify\"><aspect value=\"speed\"/><amount value=\"0.9\"/></effect>",
    "<effect type=\"recastable\"><recast value=\"0.5\"/><effect type=\"heal-target\"><amount calc=\"str*0.1\"/>"
    "</effect></effect>",
    "<effect type=\"recastable\"><recast value=\"1\"/><effect type=\"damage\"><amount value=\"2\" "
    "modifiers=\"level,intelligence\"/></effect></effect>",
    "<effect type=\"transfer-life\"><amount calc=\"0.1*lvl\"/></effect>",
    "<effect type=\"heal\"><amount value=\"0.3\" linear-gain=\"0.05\"/></effect>",
};

std::vector<std::unique_ptr<CEffectHandle>> Compile()
{
    std::vector<std::unique_ptr<CEffectHandle>> handles;
    const std::string path = "/tmp/brannoc-effect-bench.xml";
    for (const char* text : EFFECTS) {
        if (FILE* file = fopen(path.c_str(), "w")) {
            fputs(text, file);
            fclose(file);
        }
        CXml xml(path, "effect");
        handles.emplace_back(CEffectManager::GetSingleton()->LoadEffect(xml, xml.GetRootNode()));
    }
    remove(path.c_str());
    return handles;
}

void BM_EffectContainersStep(benchmark::State& state)
{
    static CSingletonCleaner* cleaner = new CSingletonCleaner;
    (void)cleaner;
    CGame::dontLoadWindowHack = true;
    CGame::GetSingleton();
    CLogic::GetSingleton()->SetDifficultyFactor(1.f);
    const std::vector<std::unique_ptr<CEffectHandle>> handles = Compile();

    CPhysicalRegistry registry;
    CActor* caster = registry.Create<CActor>(L"caster");
    caster->SetCategory(PHYSICAL_PLAYER);
    caster->mStats.SetBaseAspect(Aspects::maxhp, HP);
    Memory::RefCntPtr<CExecutionContext> context = CExecutionContext::Alloc(caster, caster, 3, nullptr);
    Memory::RefCntPtr<CEffectSource> source = new CEffectSource(CEffectSource::KIND_ACTOR, caster);
    std::vector<CActor*> actors;
    for (int i = 0; i < ACTORS; ++i) {
        CActor* actor = registry.Create<CActor>(L"");
        actor->SetCategory(PHYSICAL_MONSTER);
        actor->mStats.SetBaseAspect(Aspects::maxhp, HP);
        actor->mStats.SetBaseAspect(Aspects::maxmana, HP);
        actor->mStats.SetHP(HP / 2);
        for (const std::unique_ptr<CEffectHandle>& handle : handles)
            if (handle)
                CEffectManager::GetSingleton()->Apply(actor, handle->GetOffset(),
                                                      std::numeric_limits<float>::infinity(), source, context,
                                                      Memory::RefCntPtr<CFocusObject>());
        actors.push_back(actor);
    }

    int steps = 0;
    for (auto _ : state) {
        for (CActor* actor : actors)
            actor->mAppliedEffects.Update(STEP);
        // Once a simulated second, out of the measure: what bleeding showed leaves the screen, as it would.
        if (++steps % 40 == 0) {
            state.PauseTiming();
            CMessageSystem::GetSingleton()->Clear();
            CGraphicalEffects::GetSingleton()->ClearEffects();
            state.ResumeTiming();
        }
    }
    state.counters["effects"] = static_cast<double>(ACTORS * handles.size());
    registry.Clear(true);
}

BENCHMARK(BM_EffectContainersStep)->Unit(benchmark::kMicrosecond);

} // namespace
