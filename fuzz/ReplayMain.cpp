// The stand-alone driver that stands in for libFuzzer in the normal test build: it runs a fuzz target once over
// every file of the directories (and every file) named on its command line, so that the seeds and every crash
// input ever found are replayed by the test suite and a fixed fault stays fixed. Under the sanitizers a fault
// aborts the run with the sanitizer's report, naming the input first.

#include "Platform/GraphicsDriver.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

bool ReadBytes(const std::filesystem::path& path, std::vector<uint8_t>* bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

} // namespace

int main(int argc, char** argv)
{
    Platform::KeepGraphicsDriverLoaded();
    // Absolute paths first: a target may change the current directory on its first input.
    std::vector<std::filesystem::path> inputs;
    for (int i = 1; i < argc; ++i) {
        std::error_code error;
        const std::filesystem::path arg = std::filesystem::absolute(argv[i], error);
        if (std::filesystem::is_directory(arg, error)) {
            std::vector<std::filesystem::path> files;
            for (const auto& entry : std::filesystem::directory_iterator(arg, error))
                if (entry.is_regular_file(error))
                    files.push_back(entry.path());
            std::sort(files.begin(), files.end());
            inputs.insert(inputs.end(), files.begin(), files.end());
        } else if (std::filesystem::is_regular_file(arg, error)) {
            inputs.push_back(arg);
        } else {
            fprintf(stderr, "replay: no such input file or directory: %s\n", argv[i]);
            return 2;
        }
    }
    if (inputs.empty()) {
        fprintf(stderr, "replay: no inputs to run\n");
        return 2;
    }

    for (const auto& path : inputs) {
        std::vector<uint8_t> bytes;
        if (!ReadBytes(path, &bytes)) {
            fprintf(stderr, "replay: cannot read %s\n", path.c_str());
            return 2;
        }
        fprintf(stderr, "replay: %s (%zu bytes)\n", path.c_str(), bytes.size());
        // A buffer of exactly the input's size, so that the address sanitizer sees a read past its end.
        std::unique_ptr<uint8_t[]> exact(new uint8_t[bytes.size()]);
        std::copy(bytes.begin(), bytes.end(), exact.get());
        LLVMFuzzerTestOneInput(exact.get(), bytes.size());
    }
    fprintf(stderr, "replay: %zu inputs ran without a fault\n", inputs.size());
    return 0;
}
