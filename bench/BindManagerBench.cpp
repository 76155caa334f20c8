// Cost of the key maps in every logic step: each map of both players steps its 512 slots, and the input handler
// asks for action states by name.

#include "CGame.h"
#include "Input/CBindManager.h"
#include "Utils/CSingletonCleaner.h"

#include <benchmark/benchmark.h>

namespace {

using System::Input::CBindManager;

CBindManager* MakeMap()
{
    static CSingletonCleaner* cleaner = new CSingletonCleaner;
    (void)cleaner;
    CGame::dontLoadWindowHack = true;
    auto* map = new CBindManager(L"bench", 0);
    const char* actions[] = {"MoveUpAbs", "MoveDownAbs", "MoveLeftAbs", "MoveRightAbs", "Abi-0", "Abi-1", "Abi-2"};
    int key = 'a';
    for (const char* action : actions)
        map->Change(action, key++, 0.1f, false);
    map->AddSyncGroup(CBindManager::CKeySyncGroup({"MoveUpAbs", "MoveDownAbs", "MoveLeftAbs", "MoveRightAbs"}, 0.05f));
    return map;
}

void BM_KeyMapStep(benchmark::State& state)
{
    static CBindManager* map = MakeMap();
    Platform::KeyEvent key;
    key.Code = 'a';
    for (auto _ : state) {
        map->KeyPressed(key);
        map->FrameStarted(0.025f);
        map->KeyReleased(key);
        map->FrameStarted(0.025f);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 2);
}
BENCHMARK(BM_KeyMapStep);

void BM_CheckAction(benchmark::State& state)
{
    static CBindManager* map = MakeMap();
    for (auto _ : state)
        benchmark::DoNotOptimize(map->Check("MoveRightAbs"));
}
BENCHMARK(BM_CheckAction);

} // namespace
