#include "ResourceManager/OpaqueBounds.h"

#include <SFML/Graphics/Image.hpp>

#include <unordered_map>

namespace OpaqueBounds {

namespace {

std::unordered_map<const sf::Texture*, sf::IntRect>& Registry()
{
    static std::unordered_map<const sf::Texture*, sf::IntRect> registry;
    return registry;
}

} // namespace

sf::IntRect Measure(const sf::Image& pixels)
{
    const int width = static_cast<int>(pixels.getSize().x);
    const int height = static_cast<int>(pixels.getSize().y);
    const sf::Uint8* rgba = pixels.getPixelsPtr();
    if (width == 0 || height == 0 || !rgba)
        return sf::IntRect();
    auto alpha = [rgba, width](int x, int y) { return rgba[(size_t(y) * size_t(width) + size_t(x)) * 4 + 3]; };
    auto rowHas = [&](int y, int left, int right) {
        for (int x = left; x < right; ++x)
            if (alpha(x, y))
                return true;
        return false;
    };
    auto columnHas = [&](int x, int top, int bottom) {
        for (int y = top; y < bottom; ++y)
            if (alpha(x, y))
                return true;
        return false;
    };
    // Each edge moves in only past empty lines, so a picture with no margin costs four pixels.
    int top = 0;
    while (top < height && !rowHas(top, 0, width))
        ++top;
    if (top == height)
        return sf::IntRect();
    int bottom = height;
    while (!rowHas(bottom - 1, 0, width))
        --bottom;
    int left = 0;
    while (!columnHas(left, top, bottom))
        ++left;
    int right = width;
    while (!columnHas(right - 1, top, bottom))
        --right;
    return sf::IntRect(left, top, right - left, bottom - top);
}

void Set(const sf::Texture* texture, const sf::IntRect& bounds)
{
    if (texture)
        Registry()[texture] = bounds;
}

void Forget(const sf::Texture* texture)
{
    Registry().erase(texture);
}

const sf::IntRect* Find(const sf::Texture* texture)
{
    auto found = Registry().find(texture);
    return found == Registry().end() ? nullptr : &found->second;
}

} // namespace OpaqueBounds
