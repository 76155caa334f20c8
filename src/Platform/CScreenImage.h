#pragma once
// A picture of the game window's contents: what "print-screen" saves as a screenshot and what "capture-screen"
// keeps as the thumbnail of the next save. Captured from the window's back buffer right after a frame has been
// drawn into it and before it is shown, the one moment its contents are defined on every driver. Saved in the
// format of the file name's extension (".jpg", ".png", ".bmp", ".tga") through a temporary file beside the final
// one, so a failed save never leaves a half-written picture. A plain value: copies share nothing.

#include <cstdint>
#include <memory>
#include <string>

namespace sf {
class Image;
class RenderWindow;
} // namespace sf

namespace Platform {

class CScreenImage
{
public:
    CScreenImage();
    ~CScreenImage();
    CScreenImage(const CScreenImage& other);
    CScreenImage& operator=(const CScreenImage& other);

    // An image of one colour (0xRRGGBB): a stand-in for a capture where there is no window.
    static CScreenImage Filled(unsigned width, unsigned height, unsigned rgb);

    // Copies the window's back buffer; false (the image left as it was) without a window.
    bool Capture(sf::RenderWindow* window);

    bool IsEmpty() const;
    unsigned GetWidth() const;
    unsigned GetHeight() const;

    // Makes the image smaller, keeping its proportions, until it has at most maxPixels pixels and no side longer
    // than maxSide: each new pixel is the mean of the pixels it stands for. An image within both is left as it
    // is. Answers whether it was made smaller.
    bool FitWithin(std::uint64_t maxPixels, unsigned maxSide);

    // Writes the image under the path in the format of its extension; false (the old file kept, no temporary
    // file left) when the image is empty, the extension names no known format or the file cannot be written.
    bool SaveToFile(const std::string& path) const;

private:
    std::unique_ptr<sf::Image> mImage;
};

} // namespace Platform
