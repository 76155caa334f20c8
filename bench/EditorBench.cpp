// The map editor's start with today's data, under xvfb-run from the repository root: the time from the main
// menu's editor entry (the game flow's StartEditor, which builds the palettes from data/ and the side window) to
// its first frame drawn and finished; goal 1 s. A second entry, after leaving for the main menu, reuses both.
// Each iteration runs this very program again in a child process, since the first entry is the one that counts
// and a game is made once per process; the user directory is a temporary one, so no user file is touched.

#include "ChildRun.h"

#include "CGame.h"
#include "Editor/CEditor.h"
#include "Logic/CLogic.h"
#include "Platform/Platform.h"
#include "Utils/CSingletonCleaner.h"

#include <SFML/OpenGL.hpp>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

const char* const CHILD_FD_VARIABLE = "BRANNOC_BENCH_EDITOR_FD";

// The editor entry and the frame after it, finished on the graphics side.
double EnterEditor(CGame* game)
{
    const double start = ChildRun::Now();
    CLogic::GetSingleton()->StartEditor();
    game->MainLoopStep(CGame::STEP * 1.2f);
    glFinish();
    return ChildRun::Now() - start;
}

// The child: the game made and on its main menu (not timed), then the first and a second editor entry; both
// durations go to the descriptor it was given.
void EditorEntryChild(benchmark::State& state)
{
    Platform::InitLocale();
    Platform::TuneAllocator();
    new CSingletonCleaner;
    CGame* game = CGame::GetSingleton();
    game->Start();
    for (int i = 0; i < 3; ++i)
        game->MainLoopStep(CGame::STEP * 1.2f);
    const double first = EnterEditor(game);
    CEditor::GetSingleton()->Leave();
    game->MainLoopStep(CGame::STEP * 1.2f);
    const double times[] = {first, EnterEditor(game)};
    ChildRun::Report(CHILD_FD_VARIABLE, times, 2);
    for (auto _ : state) {
    }
}
[[maybe_unused]] const bool gEditorChild =
    getenv(CHILD_FD_VARIABLE) && benchmark::RegisterBenchmark("EditorEntryChild", EditorEntryChild);

void BM_EditorFirstFrame(benchmark::State& state)
{
    // Run from the repository root, as every benchmark: the game's data lies there.
    if (!std::filesystem::is_directory("data/maps")) {
        state.SkipWithError("run from the repository root");
        return;
    }
    char pattern[] = "/tmp/brannoc-editor-bench-XXXXXX";
    if (!mkdtemp(pattern)) {
        state.SkipWithError("no temporary directory");
        return;
    }
    double second = 0.;
    setenv("XDG_DATA_HOME", pattern, 1);
    setenv("BRANNOC_FULLSCREEN_ANSWER", "no", 1);
    for (auto _ : state) {
        double times[2] = {0., 0.};
        if (!ChildRun::Run(CHILD_FD_VARIABLE, "EditorEntryChild", times, 2)) {
            state.SkipWithError("the editor did not start");
            break;
        }
        state.SetIterationTime(times[0]);
        second += times[1];
    }
    if (state.iterations() > 0)
        state.counters["second_entry_ms"] = second * 1e3 / static_cast<double>(state.iterations());
    std::error_code ignored;
    std::filesystem::remove_all(pattern, ignored);
}
BENCHMARK(BM_EditorFirstFrame)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace
