// Opening an archive of many small members, the start-up cost of a packed "data.vfs", and building archives of
// 1,000 to 100,000 members, which should grow linearly.

#include "Platform/Platform.h"
#include "Utils/CSingletonCleaner.h"
#include "VFS/VFSReader.h"

#include <benchmark/benchmark.h>
#include <boost/filesystem.hpp>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int MEMBER_COUNT = 10000;

// A private directory holding "many.vfs", built once per run; the reader's own "data.vfs" is absent there.
const std::string& ArchivePath()
{
    static const std::string path = [] {
        static CSingletonCleaner cleaner;
        Platform::TuneAllocator(); // as the game does at start
        const auto dir =
            boost::filesystem::temp_directory_path() / boost::filesystem::unique_path("brannoc-bench-%%%%");
        boost::filesystem::create_directories(dir);
        if (chdir(dir.c_str()) != 0)
            return std::string();
        auto* reader = System::IO::VFSReader::GetSingleton();
        for (int i = 0; i < MEMBER_COUNT; ++i) {
            const std::string name = "data/physicals/monsters/frame-" + std::to_string(i) + ".png";
            std::string bytes(200 + i % 300, char('a' + i % 26));
            bytes += name;
            reader->AddFile(name, bytes.data(), int(bytes.size()));
        }
        reader->SaveToFile("many.vfs");
        reader->Clear();
        return (dir / "many.vfs").string();
    }();
    return path;
}

void BM_OpenArchiveOf10000Members(benchmark::State& state)
{
    const std::string& path = ArchivePath();
    auto* reader = System::IO::VFSReader::GetSingleton();
    for (auto _ : state) {
        reader->Clear();
        benchmark::DoNotOptimize(reader->OpenFileSystem(path));
    }
    state.counters["members"] = double(reader->mFileNames.size());
}
BENCHMARK(BM_OpenArchiveOf10000Members)->Unit(benchmark::kMillisecond)->UseRealTime();

// Adding n members to an empty reader, as the archive commands and a packing script do.
void BM_AddMembers(benchmark::State& state)
{
    ArchivePath();
    auto* reader = System::IO::VFSReader::GetSingleton();
    const int count = static_cast<int>(state.range(0));
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i)
        names.push_back("data/physicals/monsters/frame-" + std::to_string(i) + ".png");
    const std::string bytes(64, 'x');
    for (auto _ : state) {
        state.PauseTiming();
        reader->Clear();
        state.ResumeTiming();
        for (const std::string& name : names)
            reader->AddFile(name, bytes.data(), int(bytes.size()));
    }
    reader->Clear();
    state.SetComplexityN(count);
}
BENCHMARK(BM_AddMembers)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

void BM_GetCachedMember(benchmark::State& state)
{
    const std::string& path = ArchivePath();
    auto* reader = System::IO::VFSReader::GetSingleton();
    reader->Clear();
    reader->OpenFileSystem(path);
    int i = 0;
    for (auto _ : state) {
        const std::string name = "data/physicals/monsters/frame-" + std::to_string(i++ % MEMBER_COUNT) + ".png";
        System::IO::VFSFile file = reader->GetFile(name);
        benchmark::DoNotOptimize(file.mData);
        delete[] file.mData;
    }
}
BENCHMARK(BM_GetCachedMember);

} // namespace
