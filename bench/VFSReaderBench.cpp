// Opening an archive of many small members: the start-up cost of a packed "data.vfs".

#include "Utils/CSingletonCleaner.h"
#include "VFS/VFSReader.h"

#include <benchmark/benchmark.h>
#include <boost/filesystem.hpp>
#include <string>
#include <unistd.h>

namespace {

constexpr int MEMBER_COUNT = 10000;

// A private directory holding "many.vfs", built once per run; the reader's own "data.vfs" is absent there.
const std::string& ArchivePath()
{
    static const std::string path = [] {
        static CSingletonCleaner cleaner;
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
BENCHMARK(BM_OpenArchiveOf10000Members)->Unit(benchmark::kMillisecond);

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
