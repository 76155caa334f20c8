#pragma once
// Small picture files made byte by byte for the tests of the picture checks, so no binary fixture is needed: PNG
// files of any size, format and image data (the data compressed here with zlib, the chunks with their check sums),
// and JPEG files of any size and number of scans, whose coded data is empty (the decoder reads every
// block as zeros).

#include <zlib.h>

#include <cstdint>
#include <string>

namespace PictureFixtures {

inline void PutBig32(std::string& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out += char((value >> shift) & 0xFF);
}

// One chunk: its length, type, body and the check sum of type and body.
inline std::string PngChunk(const std::string& type, const std::string& body)
{
    std::string chunk;
    PutBig32(chunk, std::uint32_t(body.size()));
    const std::string typed = type + body;
    chunk += typed;
    PutBig32(chunk, std::uint32_t(crc32(0, reinterpret_cast<const Bytef*>(typed.data()), uInt(typed.size()))));
    return chunk;
}

inline std::string PngHeaderChunk(unsigned width, unsigned height, unsigned depth = 8, unsigned colourType = 6,
                                  bool interlaced = false)
{
    std::string body;
    PutBig32(body, width);
    PutBig32(body, height);
    body += char(depth);
    body += char(colourType);
    body += std::string(2, '\0');
    body += char(interlaced ? 1 : 0);
    return PngChunk("IHDR", body);
}

inline std::string Compressed(const std::string& raw)
{
    uLongf length = compressBound(uLong(raw.size()));
    std::string out(length, '\0');
    compress2(reinterpret_cast<Bytef*>(out.data()), &length, reinterpret_cast<const Bytef*>(raw.data()),
              uLong(raw.size()), Z_BEST_COMPRESSION);
    out.resize(length);
    return out;
}

inline const std::string PNG_SIGNATURE("\x89PNG\r\n\x1a\n", 8);

// A whole PNG whose image data is raw (filter bytes included), compressed into one IDAT chunk.
inline std::string Png(unsigned width, unsigned height, const std::string& raw, unsigned depth = 8,
                       unsigned colourType = 6, bool interlaced = false)
{
    return PNG_SIGNATURE + PngHeaderChunk(width, height, depth, colourType, interlaced) +
           PngChunk("IDAT", Compressed(raw)) + PngChunk("IEND", "");
}

// A zlib stream of `megabytes` MiB of zeros, made without compressing them all: after a full flush the compressed
// form of each further MiB of zeros is the same bytes, which are repeated. Its closing check sum is not that of
// the data; neither the decoder nor the check reads it.
inline std::string ZerosStream(unsigned megabytes)
{
    z_stream stream{};
    deflateInit(&stream, Z_BEST_COMPRESSION);
    const std::string zeros(1 << 20, '\0');
    std::string out;
    const auto pass = [&](int flush, bool input) {
        std::string piece;
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.data()));
        stream.avail_in = input ? uInt(zeros.size()) : 0;
        char buffer[1 << 14];
        do {
            stream.next_out = reinterpret_cast<Bytef*>(buffer);
            stream.avail_out = sizeof(buffer);
            deflate(&stream, flush);
            piece.append(buffer, sizeof(buffer) - stream.avail_out);
        } while (stream.avail_out == 0);
        return piece;
    };
    out += pass(Z_FULL_FLUSH, true);
    const std::string repeated = megabytes > 1 ? pass(Z_FULL_FLUSH, true) : std::string();
    for (unsigned i = 2; i <= megabytes; ++i)
        out += repeated;
    out += pass(Z_FINISH, false);
    deflateEnd(&stream);
    return out;
}

// A 64 by 64 picture whose image data inflates to `megabytes` MiB of zeros: a file of about a kilobyte a MiB.
inline std::string InflatingPng(unsigned megabytes)
{
    return PNG_SIGNATURE + PngHeaderChunk(64, 64) + PngChunk("IDAT", ZerosStream(megabytes)) + PngChunk("IEND", "");
}

inline std::string JpegSegment(unsigned marker, const std::string& body)
{
    const std::size_t length = body.size() + 2;
    return std::string{char(0xFF), char(marker), char(length >> 8), char(length & 0xFF)} + body;
}

// A grey JPEG of width by height with `scans` scans, each followed by `codedData` as its coded data (empty by
// default): sequential scans of the whole picture, or when progressive a DC scan and then AC scans. Its tables
// give every code one bit, so the decoder reads zeros as the smallest values.
inline std::string ScannedJpeg(unsigned width, unsigned height, unsigned scans,
                               const std::string& codedData = std::string(), bool progressive = false)
{
    std::string out("\xFF\xD8", 2);
    out += JpegSegment(0xDB, std::string(1, '\0') + std::string(64, '\1'));
    std::string frame{char(8), char(height >> 8), char(height & 0xFF), char(width >> 8), char(width & 0xFF), char(1)};
    frame += std::string{char(1), char(0x11), char(0)};
    out += JpegSegment(progressive ? 0xC2 : 0xC0, frame);
    const std::string table = std::string(1, '\1') + std::string(15, '\0') + std::string(1, '\0');
    out += JpegSegment(0xC4, std::string(1, '\0') + table + std::string(1, '\x10') + table);
    for (unsigned scan = 0; scan < scans; ++scan) {
        const bool dc = progressive && scan == 0;
        const bool ac = progressive && scan > 0;
        out += JpegSegment(0xDA, std::string{char(1), char(1), char(0), char(ac ? 1 : 0), char(dc ? 0 : 63), char(0)});
        out += codedData;
    }
    return out + std::string("\xFF\xD9", 2);
}

} // namespace PictureFixtures
