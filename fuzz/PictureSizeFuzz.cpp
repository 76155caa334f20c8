// Fuzz target of the picture check: the bytes are a picture file. Where the check (RefusedPicture: the header's
// size, then the work its data asks for) lets it be decoded, the window library's decoder (the one every picture
// of the game goes through) decodes it, under the time and memory limits of fuzz/options/PictureSize: a picture
// that passes the check and still takes the decoder longer or more memory than those is a way past the check, as
// is one that decodes wider or taller than the size the check read from its header.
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

} // namespace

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
    if (image.loadFromMemory(bytes.data(), bytes.size()) && (image.getSize().x > width || image.getSize().y > height)) {
        fprintf(stderr, "fuzz: the header reads %ux%u, the picture decodes as %ux%u\n", width, height,
                image.getSize().x, image.getSize().y);
        abort();
    }
    return 0;
}
