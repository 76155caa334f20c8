// Speed of the paths that run many times per second in busy scenes: a locale look-up by key (HUD texts, tooltips)
// and one console line through the interpreter (effects and quests issue lines during play).

#include "CGame.h"
#include "Commands/CCommands.h"
#include "Console/CConsole.h"
#include "GUI/Localization/CLocalizator.h"
#include "Utils/CSingletonCleaner.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <string>

namespace {

// Singletons live for good; the clean-up they register with is built once for the whole run.
void Setup()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    new CSingletonCleaner;
    CGame::dontLoadWindowHack = true;
    CGame::GetSingleton();
    FILE* quiet = freopen("/dev/null", "w", stderr);
    (void)quiet;
    CLocalizator::GetSingleton()->LoadLanguage("en");
}

int counter = 0;
void CommandCount(unsigned long, const std::vector<std::wstring>&)
{
    ++counter;
}

} // namespace

static void BM_GetTextByKey(benchmark::State& state)
{
    Setup();
    CLocalizator* localizator = CLocalizator::GetSingleton();
    for (auto _ : state)
        benchmark::DoNotOptimize(localizator->GetText("CTRL_SPECIALATTACK_DESC").size());
}
BENCHMARK(BM_GetTextByKey);

static void BM_GetTextf(benchmark::State& state)
{
    Setup();
    CLocalizator* localizator = CLocalizator::GetSingleton();
    localizator->Load("tests/fixtures/Localization/first.xml");
    for (auto _ : state)
        benchmark::DoNotOptimize(localizator->GetTextf("FORMAT", 3, L"five").size());
}
BENCHMARK(BM_GetTextf);

static void BM_ParseCommand(benchmark::State& state)
{
    Setup();
    CCommands* commands = CCommands::GetSingleton();
    static bool registered = false;
    if (!registered) {
        // Registered last, so the look-up walks the whole table as a late-registered command would.
        commands->RegisterCommand(L"bench-count", nullptr, CommandCount);
        registered = true;
    }
    const std::wstring line = L"  bench-count $X 2.5 \"quoted words here\" last\t";
    const CCommands::Variables variables{{L"$X", L"12"}, {L"$Y", L"3"}, {L"$THIS", L"7"}};
    for (auto _ : state)
        commands->ParseCommand(line, variables);
    benchmark::DoNotOptimize(counter);
}
BENCHMARK(BM_ParseCommand);
