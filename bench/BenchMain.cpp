// The benchmarks' program: installs what the engine asks of the game before any benchmark makes a piece of it, as
// the game's own start does, then runs the benchmarks named on the command line.

#include "Commands/CCommands.h"
#include "GameServices.h"

#include <benchmark/benchmark.h>

int main(int argc, char** argv)
{
    GameServices::InstallInterfaces(&CCommands::MakeInterpreter);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
