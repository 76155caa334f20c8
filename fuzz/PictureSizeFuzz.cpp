// Fuzz target of the picture size check: the bytes are a picture file. Where the check lets it be decoded, the
// window library's decoder (the one every picture of the game goes through) decodes it, and a picture wider or
// taller than the size the check read from its header is a way past the check: a few bytes that decode to
// gigabytes.

#include "Platform/PictureSize.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/System/Err.hpp>

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    unsigned width = 0, height = 0;
    if (!Platform::ReadPictureSize(data, size, width, height) || !Platform::RefusedPicture(data, size).empty())
        return 0;
    static std::streambuf* const quiet = sf::err().rdbuf(nullptr);
    (void)quiet;
    sf::Image image;
    if (image.loadFromMemory(data, size) && (image.getSize().x > width || image.getSize().y > height)) {
        fprintf(stderr, "fuzz: the header reads %ux%u, the picture decodes as %ux%u\n", width, height,
                image.getSize().x, image.getSize().y);
        abort();
    }
    return 0;
}
