#pragma once
// A picture held as plain RGBA bytes in main memory, for code that computes images rather than draws them: the
// random map generator reads its tile pictures and masks as these and writes its blended tiles from them. Read
// through the archive reader (mod directory, plain file, then "data.vfs") and written through a temporary file
// renamed over the final one, so a failed write never leaves half a picture. Needs no window. A plain value.

#include <cstdint>
#include <string>
#include <vector>

namespace sf {
class Image;
} // namespace sf

namespace Platform {

struct SPixel
{
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 255;

    bool operator==(const SPixel&) const = default;
};

class CPixelImage
{
public:
    CPixelImage() = default;
    CPixelImage(unsigned width, unsigned height, SPixel fill);

    // Decodes the data file; false (the image left empty) when it is missing or no picture. Given why, nothing is
    // printed (neither here nor by the readers below) and the reason goes there, for a caller that names the
    // picture once where its user reads it.
    bool Load(const std::string& name, std::string* why = nullptr);
    // Writes the picture in the format of the path's extension; false with the reason in *error (the old file
    // kept) when the image is empty or the file cannot be written.
    bool Save(const std::string& path, std::string* error = nullptr) const;

    bool IsEmpty() const { return mWidth == 0 || mHeight == 0; }
    unsigned GetWidth() const { return mWidth; }
    unsigned GetHeight() const { return mHeight; }
    // The caller keeps x and y inside the image.
    SPixel Get(unsigned x, unsigned y) const { return mPixels[size_t(y) * mWidth + x]; }
    void Set(unsigned x, unsigned y, SPixel p) { mPixels[size_t(y) * mWidth + x] = p; }

private:
    unsigned mWidth = 0;
    unsigned mHeight = 0;
    std::vector<SPixel> mPixels;
};

// Writes an image under the path in the format of its extension (".png", ".jpg", ".jpeg", ".bmp", ".tga") through
// a temporary file beside it that keeps the extension, synced and renamed over the final one. False, with the
// reason in *error and no temporary file left, when the extension names no format or any step fails.
bool SaveImageAtomically(const sf::Image& image, const std::string& path, std::string* error = nullptr);

// Removes from the directory the temporary files of image writes that were cut short (the game killed while it
// wrote a thumbnail or a screenshot): those named exactly as the writer names them whose writer no longer runs.
// Every other file stays, whatever its name looks like. Answers how many went.
int RemoveStaleImageTemporaries(const std::string& directory);

} // namespace Platform
