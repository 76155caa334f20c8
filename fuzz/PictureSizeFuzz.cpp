// Fuzz target of the picture check: the bytes are a picture file. Where the check (RefusedPicture: the header's
// size, then the work its data asks for) lets it be decoded, the window library's decoder (the one every picture
// of the game goes through) decodes it, within the time the largest picture the check lets through takes and the
// memory limits of fuzz/options/PictureSize: a picture that passes the check and still takes the decoder longer or
// more memory than those is a way past the check, as is one that decodes wider or taller than the size the check
// read from its header.
//
// The time is the decoder's processor time, measured here, not the fuzzer's time-out: that counts the time of the
// clock, which a busy machine stretches several times over, so a limit on it either lets slow pictures through or
// keeps honest ones as crashes.
//
// A PNG's chunks carry check sums, which a mutated input would almost never get right; the target writes the right
// sums in before checking, so the fuzzer reaches the image data behind them.

#include "Platform/PictureSize.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/System/Err.hpp>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

namespace {

std::uint32_t Big32(const unsigned char* p)
{
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

// Puts the right check sum after every whole chunk of a PNG.
void MendCheckSums(std::vector<unsigned char>& bytes)
{
    if (bytes.size() < 8 || std::memcmp(bytes.data(), "\x89PNG\r\n\x1a\n", 8) != 0)
        return;
    for (std::size_t at = 8; bytes.size() - at >= 12;) {
        const std::uint32_t length = Big32(bytes.data() + at);
        if (length > bytes.size() - at - 12)
            return;
        const uLong sum = crc32(crc32(0L, Z_NULL, 0), bytes.data() + at + 4, uInt(length + 4));
        for (int i = 0; i < 4; ++i)
            bytes[at + 8 + length + std::size_t(i)] = static_cast<unsigned char>(sum >> (24 - 8 * i));
        at += 12 + std::size_t(length);
    }
}

// The decoder's processor time for the largest picture the check lets through: a PNG of MAX_PICTURE_PIXELS in
// 16-bit colour with transparency, interlaced, takes about 4 s in the game and up to 7 s here, where the sanitizers'
// allocator hands out its buffers on a busy machine (a JPEG is held to a second or so by MAX_JPEG_BLOCK_VISITS). A
// picture that takes longer asked the decoder for more work than any size it may have.
constexpr double MAX_DECODE_SECONDS = 10.0;

double ThreadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

} // namespace

// The address sanitizer keeps freed blocks in quarantine, 256 MB of them by default, to catch a use after free:
// the decoder's buffers of a large picture (up to 256 MiB each) would stay there, and the process would hold
// several pictures' worth at once where the game holds one. A small quarantine lets those go back at once, as in
// the game, so the memory limit of fuzz/options/PictureSize measures the picture; the small blocks of the check
// still wait there.
extern "C" const char* __asan_default_options()
{
    return "quarantine_size_mb=16";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<unsigned char> bytes(data, data + size);
    MendCheckSums(bytes);
    unsigned width = 0, height = 0;
    if (!Platform::ReadPictureSize(bytes.data(), bytes.size(), width, height) ||
        !Platform::RefusedPicture(bytes.data(), bytes.size()).empty())
        return 0;
    static std::streambuf* const quiet = sf::err().rdbuf(nullptr);
    (void)quiet;
    sf::Image image;
    const double start = ThreadSeconds();
    const bool decoded = image.loadFromMemory(bytes.data(), bytes.size());
    const double seconds = ThreadSeconds() - start;
    if (seconds > MAX_DECODE_SECONDS) {
        fprintf(stderr, "fuzz: a picture of %ux%u took the decoder %.1f s; the largest may take %.0f s\n", width,
                height, seconds, MAX_DECODE_SECONDS);
        abort();
    }
    if (decoded && (image.getSize().x > width || image.getSize().y > height)) {
        fprintf(stderr, "fuzz: the header reads %ux%u, the picture decodes as %ux%u\n", width, height,
                image.getSize().x, image.getSize().y);
        abort();
    }
    return 0;
}
