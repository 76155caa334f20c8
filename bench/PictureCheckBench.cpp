// What the check of a picture's header and data costs beside decoding it, over every picture of the game's data:
// the check inflates a PNG's image data once more (into a counter) and walks a JPEG's segments, so it should take
// a fraction of the decoder's time.

#include "Platform/PictureSize.h"
#include "Repository.h"

#include <SFML/Graphics/Image.hpp>
#include <benchmark/benchmark.h>
#include <boost/filesystem.hpp>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// The bytes of every PNG and JPEG under data/, read once.
const std::vector<std::string>& DataPictures()
{
    static const std::vector<std::string> pictures = [] {
        Repository::Enter(__FILE__);
        std::vector<std::string> found;
        for (boost::filesystem::recursive_directory_iterator it("data"), end; it != end; ++it) {
            const std::string extension = it->path().extension().string();
            if (extension != ".png" && extension != ".jpg")
                continue;
            std::ifstream in(it->path().string(), std::ios::binary);
            found.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        return found;
    }();
    return pictures;
}

void BM_CheckEveryDataPicture(benchmark::State& state)
{
    const auto& pictures = DataPictures();
    for (auto _ : state)
        for (const std::string& bytes : pictures)
            benchmark::DoNotOptimize(Platform::RefusedPicture(bytes.data(), bytes.size()));
    state.counters["pictures"] = double(pictures.size());
}
BENCHMARK(BM_CheckEveryDataPicture)->Unit(benchmark::kMillisecond);

void BM_DecodeEveryDataPicture(benchmark::State& state)
{
    const auto& pictures = DataPictures();
    for (auto _ : state)
        for (const std::string& bytes : pictures) {
            sf::Image image;
            benchmark::DoNotOptimize(image.loadFromMemory(bytes.data(), bytes.size()));
        }
    state.counters["pictures"] = double(pictures.size());
}
BENCHMARK(BM_DecodeEveryDataPicture)->Unit(benchmark::kMillisecond);

} // namespace
