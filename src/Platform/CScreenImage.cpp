#include "Platform/CScreenImage.h"

#include "Platform/CPixelImage.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Texture.hpp>

namespace Platform {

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

CScreenImage CScreenImage::Filled(unsigned width, unsigned height, unsigned rgb)
{
    CScreenImage image;
    image.mImage = std::make_unique<sf::Image>();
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

bool CScreenImage::SaveToFile(const std::string& path) const
{
    return !IsEmpty() && SaveImageAtomically(*mImage, path);
}

} // namespace Platform
