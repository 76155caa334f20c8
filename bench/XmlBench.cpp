// Speed of reading a large XML data file (a big map is a few megabytes), including the nesting pre-scan.

#include "Utils/CXml.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

// A generated map of this least size is written once to a temporary file, then parsed and walked
// anew in each timed pass.
constexpr size_t LARGE_FILE_BYTES = 5 * 1024 * 1024;

std::string WriteLargeMap()
{
    // A writable array, because mkstemp replaces the X's in place with the name it created.
    char path[] = "/tmp/brannoc-bench-XXXXXX";
    const int fd = mkstemp(path);
    if (fd >= 0)
        close(fd);
    std::string text = "<?xml version=\"1.0\"?>\n<map width=\"512\" height=\"512\">\n";
    // Size is tested before a whole object is added, so the text ends slightly above the limit.
    // Object 513 gets x="1.5" and y="1".
    for (int i = 0; text.size() < LARGE_FILE_BYTES; ++i) {
        text += "\t<obj code=\"o" + std::to_string(i) + "\" x=\"" + std::to_string(i % 512) + ".5\" y=\"" +
                std::to_string(i / 512) +
                "\" rot=\"90\">\n\t\t<tag name=\"enemy &amp; boss\" level=\"3\"/>\n"
                "\t\t<!-- placed by the editor -->\n\t\t<text>guard &lt;north&gt;</text>\n\t</obj>\n";
    }
    text += "</map>\n";
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

} // namespace

static void BM_CXmlLargeFile(benchmark::State& state)
{
    const std::string path = WriteLargeMap();
    int64_t objects = 0;
    for (auto _ : state) {
        CXml xml(path, "map");
        // Reset each pass, so the counter reports objects per file, not a sum over iterations.
        objects = 0;
        for (CXml::Node* obj = xml.GetChild(nullptr, "obj"); obj; obj = xml.GetSibl(obj, "obj")) {
            benchmark::DoNotOptimize(xml.GetFloat(obj, "x", 0.f));
            ++objects;
        }
    }
    state.counters["objects"] = static_cast<double>(objects);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(LARGE_FILE_BYTES));
    // Removed only after the loop, since every iteration opens the path again.
    std::remove(path.c_str());
}
BENCHMARK(BM_CXmlLargeFile)->Unit(benchmark::kMillisecond);
