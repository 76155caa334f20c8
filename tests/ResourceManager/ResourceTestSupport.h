#pragma once
// Helpers of the resource and archive tests: a private working directory (resource names are paths relative
// to it, as in the game) and small generated pictures and sounds, so no binary fixture is needed.

#include "CGameOptions.h"
#include "TestSupport.h"

#include <SFML/Audio/SoundBuffer.hpp>
#include <SFML/Graphics/Image.hpp>
#include <boost/filesystem.hpp>
#include <cstdint>
#include <string>
#include <unistd.h>
#include <vector>

namespace ResourceTestSupport {

// Moves the test process into a fresh directory; each test runs in its own process.
class CWorkDir
{
public:
    CWorkDir() : mPath(TestSupport::MakeTempDir())
    {
        TestSupport::Cleaner();
        CGameOptions::mModDir.clear();
        EXPECT_EQ(chdir(mPath.c_str()), 0);
    }
    ~CWorkDir()
    {
        EXPECT_EQ(chdir(BRANNOC_SOURCE_DIR), 0);
        boost::filesystem::remove_all(mPath);
    }
    const std::string& Path() const { return mPath; }

private:
    std::string mPath;
};

// A picture whose pixel (x, y) has red x and green y, saved as PNG.
inline void WritePng(const std::string& path, unsigned width, unsigned height)
{
    boost::filesystem::path p(path);
    if (p.has_parent_path())
        boost::filesystem::create_directories(p.parent_path());
    sf::Image image;
    image.create(width, height);
    for (unsigned y = 0; y < height; ++y)
        for (unsigned x = 0; x < width; ++x)
            image.setPixel(x, y, sf::Color(sf::Uint8(x), sf::Uint8(y), 200));
    ASSERT_TRUE(image.saveToFile(path));
}

// A tenth of a second of a 440 Hz tone, saved as WAV.
inline void WriteWav(const std::string& path, unsigned sampleRate = 22050)
{
    boost::filesystem::path p(path);
    if (p.has_parent_path())
        boost::filesystem::create_directories(p.parent_path());
    std::vector<sf::Int16> samples(sampleRate / 10);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = sf::Int16((i * 440 * 2 * 4000 / sampleRate) % 8000) - 4000;
    sf::SoundBuffer buffer;
    ASSERT_TRUE(buffer.loadFromSamples(samples.data(), samples.size(), 1, sampleRate));
    ASSERT_TRUE(buffer.saveToFile(path));
}

// The header of a PCM WAV file as it claims itself, followed by a few bytes of samples, whatever the header says:
// a file of 108 bytes that may claim gigabytes.
inline std::string LyingWav(unsigned channels, std::uint32_t rate, unsigned bits, std::uint32_t dataBytes)
{
    std::string bytes;
    const auto put = [&bytes](std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i)
            bytes += char((value >> (8 * i)) & 0xFF);
    };
    bytes += "RIFF";
    put(dataBytes + 36, 4);
    bytes += "WAVEfmt ";
    put(16, 4);
    put(1, 2);
    put(channels, 2);
    put(rate, 4);
    put(rate * channels * bits / 8, 4);
    put(channels * bits / 8, 2);
    put(bits, 2);
    bytes += "data";
    put(dataBytes, 4);
    return bytes + std::string(64, '\x10');
}

// A WAV whose samples come before any format: its format chunk renamed to one nobody reads.
inline std::string WavWithoutFormat()
{
    std::string bytes = LyingWav(1, 44100, 16, 64);
    bytes.replace(bytes.find("fmt "), 4, "junk");
    return bytes;
}

} // namespace ResourceTestSupport
