#pragma once
// The work a picture file asks of the decoder, measured from the file itself before the decoder runs. The size a
// header declares bounds the pixels, but not what it takes to make them: a PNG of 64 by 64 pixels may carry image
// data that inflates to gigabytes, and a JPEG may repeat empty scans, each of which walks every block of the
// picture again. RefusedPicture (PictureSize.h) asks RefusedPictureWork once the size has passed, so the game's
// images, the save slots' thumbnails, the resource check and the generators' pixel images all stop at one bound.
//
// Free functions without state. What each format may cost:
// - PNG: its chunks are walked (lengths inside the file, check sums right, the order the decoder wants) and the
//   image data is inflated into a counter that throws the bytes away; past what the header's size and format
//   need, and a small slack, the picture is refused. The count stops at the bound, so it costs at most that.
// - JPEG: its segments and scans are walked; a picture of more scans or tables than a real one has, or whose scans
//   together visit more blocks than a few dozen passes over the largest picture, is refused, as is one whose
//   Huffman tables the decoder cannot build or whose scans read a table never defined. A progressive JPEG is
//   refused: the decoder's progressive path stops the program on a broken code, and the game's own pictures, its
//   thumbnails and screenshots are all sequential.
// - GIF: refused. The game has no GIF and writes none, and its compressed codes may cost thousands of steps per
//   byte of the file, whatever its size.
// - BMP, TGA, PSD, PIC and PNM: the decoder's work follows the pixels and the file's bytes, which the size check
//   and the file bound already hold.

#include <cstddef>
#include <cstdint>
#include <string>

namespace Platform {

// The most scans a JPEG may have: a progressive picture has about ten.
constexpr unsigned MAX_JPEG_SCANS = 64;
// The most Huffman and quantisation tables it may define: a few for each scan.
constexpr unsigned MAX_JPEG_TABLES = 256;
// The most 8 by 8 blocks its scans may visit together: 16 single-colour passes over the largest picture, a second
// or so of the decoder's time. A progressive picture of the largest size in full colour needs about 14.
constexpr std::uint64_t MAX_JPEG_BLOCK_VISITS = 16 * (4096ull * 4096ull / 64);

// The bytes a PNG's image data must inflate to for its size and format (every pass of an interlaced picture, a
// filter byte a row); 0 for a format the decoder does not take.
std::uint64_t PngImageDataBytes(unsigned width, unsigned height, unsigned depth, unsigned colourType, bool interlaced);
// How far past that the data may inflate before the picture is refused.
std::uint64_t PngImageDataBound(std::uint64_t needed);

// Why decoding the picture would cost more than its size allows, or why its structure cannot be walked (the
// decoder would fail on it too); empty when it may be decoded.
std::string RefusedPictureWork(const unsigned char* data, std::size_t size);

} // namespace Platform
