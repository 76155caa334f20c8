#pragma once
// The size a picture file declares, read from its header before anything is decoded. A picture of a mod (or any
// file the game is given) is outside input: a 1 MB file may declare 16384 by 16384 pixels, which the decoder would
// unpack into gigabytes before anything could look at them, and a picture of an honest size may still carry data
// that takes the decoder minutes. The loaders of pictures (the resource registry's images, and so the save slots'
// thumbnails and the resource check, the pixel images of the generators, the pictures decoded ahead) ask
// RefusedPicture first.
//
// Free functions without state. The formats are those the window library decodes: PNG, JPEG, BMP, GIF, PSD, PIC,
// PNM and TGA; a file of none of them (or too short to say) has no size that can be read, and is refused.

#include <cstddef>
#include <cstdint>
#include <string>

namespace Platform {

// The most pixels one picture may have: sixteen times the largest picture of the game's data.
constexpr std::uint64_t MAX_PICTURE_PIXELS = 4096ull * 4096ull;
// The largest side when no graphics driver says (pictures decoded without a window).
constexpr unsigned MAX_PICTURE_SIDE = 16384;

// The width and height the header declares; false when the format is not known or the header is cut short.
bool ReadPictureSize(const unsigned char* data, std::size_t size, unsigned& width, unsigned& height);

// Why the picture may not be decoded: its size cannot be read, a side passes maxSide or its pixels
// MAX_PICTURE_PIXELS, or its data would cost the decoder more than that size (RefusedPictureWork, PictureWork.h).
// Empty when it may be. The one gate of every picture the game decodes.
std::string RefusedPicture(const void* data, std::size_t size, unsigned maxSide = MAX_PICTURE_SIDE);

} // namespace Platform
