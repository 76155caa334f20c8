// Speed of the string hash, which every resource, locale text and archive look-up pays.

#include "Utils/StringUtils.h"

#include <benchmark/benchmark.h>
#include <string>

static void BM_GetStringHash(benchmark::State& state)
{
    std::string text;
    for (int i = 0; text.size() < static_cast<size_t>(state.range(0)); ++i)
        text.push_back(static_cast<char>('a' + i % 26));
    for (auto _ : state)
        benchmark::DoNotOptimize(StringUtils::GetStringHash(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
// Typical names (a resource path) up to a whole locale line.
BENCHMARK(BM_GetStringHash)->Arg(8)->Arg(32)->Arg(256)->Arg(4096);
