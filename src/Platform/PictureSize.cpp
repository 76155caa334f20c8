#include "Platform/PictureSize.h"
#include "Platform/PictureWork.h"

#include <cstring>

namespace Platform {

namespace {

unsigned Big16(const unsigned char* p)
{
    return (unsigned(p[0]) << 8) | p[1];
}

unsigned Big32(const unsigned char* p)
{
    return (unsigned(p[0]) << 24) | (unsigned(p[1]) << 16) | (unsigned(p[2]) << 8) | p[3];
}

unsigned Little16(const unsigned char* p)
{
    return unsigned(p[0]) | (unsigned(p[1]) << 8);
}

unsigned Little32(const unsigned char* p)
{
    return unsigned(p[0]) | (unsigned(p[1]) << 8) | (unsigned(p[2]) << 16) | (unsigned(p[3]) << 24);
}

bool Starts(const unsigned char* data, std::size_t size, const char* magic, std::size_t length)
{
    return size >= length && std::memcmp(data, magic, length) == 0;
}

// A frame header (SOF0 to SOF15 but for the tables DHT, JPG and DAC) holds the sides; the segments before it are
// skipped by their lengths.
bool JpegSize(const unsigned char* data, std::size_t size, unsigned& width, unsigned& height)
{
    std::size_t at = 2;
    while (at + 4 <= size) {
        if (data[at] != 0xFF)
            return false;
        const unsigned char marker = data[at + 1];
        if (marker == 0xFF) {
            ++at;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD9)) {
            at += 2;
            continue;
        }
        const std::size_t length = Big16(data + at + 2);
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
            if (at + 9 > size)
                return false;
            height = Big16(data + at + 5);
            width = Big16(data + at + 7);
            return true;
        }
        if (length < 2)
            return false;
        at += 2 + length;
    }
    return false;
}

// The decoder's own blanks in a PNM header (the C library's, whatever the locale).
bool IsPnmBlank(unsigned char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// "P1" to "P6": the width and height are the first two numbers after the magic, among blanks and "#" comments.
// A comment ends at a line feed or a carriage return, as the decoder ends it: a reader that went on to the line
// feed would take the numbers of a picture 10000 pixels wide for a comment, and read the next ones.
bool PnmSize(const unsigned char* data, std::size_t size, unsigned& width, unsigned& height)
{
    std::size_t at = 2;
    unsigned values[2] = {0, 0};
    for (unsigned& value : values) {
        for (;;) {
            while (at < size && IsPnmBlank(data[at]))
                ++at;
            if (at < size && data[at] == '#') {
                while (at < size && data[at] != '\n' && data[at] != '\r')
                    ++at;
                continue;
            }
            break;
        }
        if (at >= size || data[at] < '0' || data[at] > '9')
            return false;
        unsigned long long number = 0;
        while (at < size && data[at] >= '0' && data[at] <= '9' && number <= 0xFFFFFFFFull)
            number = number * 10 + (data[at++] - '0');
        if (number > 0xFFFFFFFFull)
            return false;
        value = unsigned(number);
    }
    width = values[0];
    height = values[1];
    return true;
}

} // namespace

bool ReadPictureSize(const unsigned char* data, std::size_t size, unsigned& width, unsigned& height)
{
    width = height = 0;
    if (!data)
        return false;
    if (Starts(data, size, "\x89PNG\r\n\x1a\n", 8)) {
        if (size < 24 || std::memcmp(data + 12, "IHDR", 4) != 0)
            return false;
        width = Big32(data + 16);
        height = Big32(data + 20);
        return true;
    }
    if (Starts(data, size, "\xFF\xD8", 2))
        return JpegSize(data, size, width, height);
    if (Starts(data, size, "BM", 2)) {
        if (size < 26)
            return false;
        if (Little32(data + 14) == 12) {
            width = Little16(data + 18);
            height = Little16(data + 20);
        } else {
            // A negative height is a picture stored top down; a negative width is no picture, and is taken as
            // the decoder takes it, as a huge one.
            width = Little32(data + 18);
            const auto signedHeight = static_cast<std::int32_t>(Little32(data + 22));
            height = signedHeight < 0 ? 0u - unsigned(signedHeight) : unsigned(signedHeight);
        }
        return true;
    }
    if (Starts(data, size, "GIF87a", 6) || Starts(data, size, "GIF89a", 6)) {
        if (size < 10)
            return false;
        width = Little16(data + 6);
        height = Little16(data + 8);
        return true;
    }
    if (Starts(data, size, "8BPS", 4)) {
        if (size < 22)
            return false;
        height = Big32(data + 14);
        width = Big32(data + 18);
        return true;
    }
    // A PIC: the magic, 84 bytes of comment, "PICT", then the sides.
    if (Starts(data, size, "\x53\x80\xF6\x34", 4)) {
        if (size < 96 || std::memcmp(data + 88, "PICT", 4) != 0)
            return false;
        width = Big16(data + 92);
        height = Big16(data + 94);
        return true;
    }
    if (size >= 2 && data[0] == 'P' && data[1] >= '1' && data[1] <= '6')
        return PnmSize(data, size, width, height);
    // A TGA has no magic: its header is taken when its colour map and image types are ones the format has.
    if (size >= 18 && data[1] <= 1 &&
        (data[2] == 1 || data[2] == 2 || data[2] == 3 || data[2] == 9 || data[2] == 10 || data[2] == 11)) {
        width = Little16(data + 12);
        height = Little16(data + 14);
        return true;
    }
    return false;
}

std::string RefusedPicture(const void* data, std::size_t size, unsigned maxSide)
{
    unsigned width = 0, height = 0;
    if (!ReadPictureSize(static_cast<const unsigned char*>(data), size, width, height))
        return "its size cannot be read from its header (not a picture of a known format)";
    const std::uint64_t pixels = std::uint64_t(width) * height;
    if (width > maxSide || height > maxSide || pixels > MAX_PICTURE_PIXELS)
        return "it is " + std::to_string(width) + "x" + std::to_string(height) + " pixels; a side may be " +
               std::to_string(maxSide) + " at most and the whole " + std::to_string(MAX_PICTURE_PIXELS) + " pixels";
    // The size holds: what its data asks of the decoder must hold too.
    return RefusedPictureWork(static_cast<const unsigned char*>(data), size);
}

} // namespace Platform
