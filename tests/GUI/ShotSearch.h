#pragma once
// What the screenshot tests of the widgets look for in a shot read back from the window: the bounding box of the
// pixels of an area that pass a colour test, and the two tests the widget art calls for (anything lit, the green
// of check marks and leaves).

#include "Utils/Rect.h"

#include <SFML/Graphics/Image.hpp>
#include <algorithm>
#include <functional>

namespace ShotSearch {

struct SBox
{
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    int pixels = 0;
};

// The bounding box of the pixels in [x0, x1) x [y0, y1), cut to the shot, that pass the test.
inline SBox Find(const sf::Image& shot, int x0, int y0, int x1, int y1, const std::function<bool(sf::Color)>& test)
{
    SBox box;
    const sf::Vector2u size = shot.getSize();
    for (int y = std::max(0, y0); y < std::min(static_cast<int>(size.y), y1); ++y)
        for (int x = std::max(0, x0); x < std::min(static_cast<int>(size.x), x1); ++x)
            if (test(shot.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y)))) {
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                box.right = std::max(box.right, x);
                box.bottom = std::max(box.bottom, y);
                ++box.pixels;
            }
    return box;
}

inline SBox Find(const sf::Image& shot, const Rect<float>& area, const std::function<bool(sf::Color)>& test)
{
    return Find(shot, static_cast<int>(area.Left), static_cast<int>(area.Top), static_cast<int>(area.Right),
                static_cast<int>(area.Bottom), test);
}

inline bool Lit(sf::Color c)
{
    return c.r + c.g + c.b > 60;
}

inline bool Leaf(sf::Color c)
{
    return c.g > 120 && c.g > c.r + 20 && c.g > c.b + 40;
}

} // namespace ShotSearch
