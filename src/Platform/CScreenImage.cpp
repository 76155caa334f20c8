/*
 * Holds an optional sf::Image, filled with one colour or captured from a window, which can then be
 * shrunk and saved. A null image and one with a zero side both count as empty, and IsEmpty guards
 * the shrinking and saving against either.
 */
#include "Platform/CScreenImage.h"

#include "Platform/CPixelImage.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace Platform {

CScreenImage::CScreenImage() = default;
CScreenImage::~CScreenImage() = default;

// Each copy owns its own pixels, so shrinking one leaves the other unchanged.
CScreenImage::CScreenImage(const CScreenImage& other)
    : mImage(other.mImage ? std::make_unique<sf::Image>(*other.mImage) : nullptr)
{
}

CScreenImage& CScreenImage::operator=(const CScreenImage& other)
{
    if (this != &other)
        mImage = other.mImage ? std::make_unique<sf::Image>(*other.mImage) : nullptr;
    return *this;
}

CScreenImage CScreenImage::Filled(unsigned width, unsigned height, unsigned rgb)
{
    CScreenImage image;
    image.mImage = std::make_unique<sf::Image>();
    // The colour is packed as 0xRRGGBB: 0xff8000 gives red 255, green 128, blue 0. Alpha stays at
    // the sf::Color default, opaque.
    image.mImage->create(width, height, sf::Color((rgb >> 16) & 0xff, (rgb >> 8) & 0xff, rgb & 0xff));
    return image;
}

bool CScreenImage::Capture(sf::RenderWindow* window)
{
    if (!window || !window->isOpen())
        return false;
    const sf::Vector2u size = window->getSize();
    sf::Texture texture;
    if (!texture.create(size.x, size.y))
        return false;
    // The texture was created at the window's size because update copies the whole window into it.
    // Both failure exits come earlier, so a failed capture keeps the previous image.
    texture.update(*window);
    mImage = std::make_unique<sf::Image>(texture.copyToImage());
    return true;
}

bool CScreenImage::IsEmpty() const
{
    return !mImage || mImage->getSize().x == 0 || mImage->getSize().y == 0;
}

unsigned CScreenImage::GetWidth() const
{
    return mImage ? mImage->getSize().x : 0;
}

unsigned CScreenImage::GetHeight() const
{
    return mImage ? mImage->getSize().y : 0;
}

// False means the image was left as it is, which includes one that already fits.
bool CScreenImage::FitWithin(std::uint64_t maxPixels, unsigned maxSide)
{
    if (IsEmpty() || maxPixels == 0 || maxSide == 0)
        return false;
    const unsigned width = mImage->getSize().x;
    const unsigned height = mImage->getSize().y;
    if (std::uint64_t(width) * height <= maxPixels && width <= maxSide && height <= maxSide)
        return false;
    // The tightest limit wins and one factor serves both sides, keeping the proportions. For
    // 1600x1200 with 480000 pixels and a side of 1000, the factors are 0.5, 0.625 and about 0.83,
    // giving 800x600.
    const double scale = std::min({std::sqrt(double(maxPixels) / (double(width) * double(height))),
                                   double(maxSide) / width, double(maxSide) / height});
    unsigned w = std::max(1u, static_cast<unsigned>(width * scale));
    unsigned h = std::max(1u, static_cast<unsigned>(height * scale));
    // Rounding may leave a pixel too many.
    while (std::uint64_t(w) * h > maxPixels && w > 1 && h > 1)
        (w >= h ? w : h) -= 1;
    w = std::min(w, maxSide);
    h = std::min(h, maxSide);
    const sf::Uint8* from = mImage->getPixelsPtr();
    std::vector<sf::Uint8> to(size_t(w) * h * 4);
    for (unsigned y = 0; y < h; ++y) {
        // Each target pixel averages a block of source pixels whose end is the next block's start.
        // Five rows shrunk to two are split into 0-1 and 2-4. Taking at least one row keeps the
        // count below from being zero.
        const unsigned y0 = unsigned(std::uint64_t(y) * height / h);
        const unsigned y1 = std::max(y0 + 1, unsigned(std::uint64_t(y + 1) * height / h));
        for (unsigned x = 0; x < w; ++x) {
            const unsigned x0 = unsigned(std::uint64_t(x) * width / w);
            const unsigned x1 = std::max(x0 + 1, unsigned(std::uint64_t(x + 1) * width / w));
            std::uint64_t sum[4] = {0, 0, 0, 0};
            for (unsigned sy = y0; sy < y1; ++sy) {
                const sf::Uint8* row = from + (size_t(sy) * width + x0) * 4;
                for (unsigned sx = x0; sx < x1; ++sx, row += 4)
                    for (int c = 0; c < 4; ++c)
                        sum[c] += row[c];
            }
            // Adding half the count rounds to nearest: a sum of 7 over 4 pixels gives (7 + 2) / 4
            // = 2.
            const std::uint64_t count = std::uint64_t(y1 - y0) * (x1 - x0);
            for (int c = 0; c < 4; ++c)
                to[(size_t(y) * w + x) * 4 + size_t(c)] = static_cast<sf::Uint8>((sum[c] + count / 2) / count);
        }
    }
    // The old image must live until here, as the loops read its pixels through a raw pointer.
    auto smaller = std::make_unique<sf::Image>();
    smaller->create(w, h, to.data());
    mImage = std::move(smaller);
    return true;
}

bool CScreenImage::SaveToFile(const std::string& path) const
{
    return !IsEmpty() && SaveImageAtomically(*mImage, path);
}

} // namespace Platform
