#include "Platform/CScreenImage.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace Platform {

namespace {

// The extensions the image writer knows, in lower case.
const char* const KNOWN_EXTENSIONS[] = {".jpg", ".jpeg", ".png", ".bmp", ".tga"};

std::string LowerExtension(const std::string& path)
{
    const size_t slash = path.rfind('/');
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return std::string();
    std::string extension = path.substr(dot);
    for (char& c : extension)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return extension;
}

// Flushes a finished file to the disk; the writer closed it already.
bool SyncFile(const std::string& path)
{
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = fsync(fd) == 0;
    close(fd);
    return synced;
}

} // namespace

CScreenImage::CScreenImage() = default;
CScreenImage::~CScreenImage() = default;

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

bool CScreenImage::Capture(sf::RenderWindow* window)
{
    if (!window || !window->isOpen())
        return false;
    const sf::Vector2u size = window->getSize();
    sf::Texture texture;
    if (!texture.create(size.x, size.y))
        return false;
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

unsigned CScreenImage::GetPixel(unsigned x, unsigned y) const
{
    if (x >= GetWidth() || y >= GetHeight())
        return 0;
    const sf::Color c = mImage->getPixel(x, y);
    return unsigned(c.r) << 16 | unsigned(c.g) << 8 | unsigned(c.b);
}

bool CScreenImage::SaveToFile(const std::string& path) const
{
    const std::string extension = LowerExtension(path);
    if (IsEmpty() ||
        std::find(std::begin(KNOWN_EXTENSIONS), std::end(KNOWN_EXTENSIONS), extension) == std::end(KNOWN_EXTENSIONS))
        return false;
    // The writer picks the format from the extension, so the temporary name keeps it.
    const size_t slash = path.rfind('/');
    const std::string directory = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const std::string temporary = directory + ".screen-" + std::to_string(getpid()) + "-" +
                                  std::to_string(reinterpret_cast<uintptr_t>(this)) + extension;
    if (mImage->saveToFile(temporary) && SyncFile(temporary) && std::rename(temporary.c_str(), path.c_str()) == 0)
        return true;
    std::remove(temporary.c_str());
    return false;
}

} // namespace Platform
