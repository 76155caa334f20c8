#pragma once
// The game's rectangle: left, top, right and bottom (right = left + width, bottom = top + height). Atlases,
// scissors, scene cells and map regions store rectangles this way; Platform/SfmlConvert converts to the window
// library's left/top/width/height form at the drawing boundary.

#include <algorithm>

template <typename T> struct Rect
{
    T Left{};
    T Top{};
    T Right{};
    T Bottom{};

    constexpr Rect() = default;
    constexpr Rect(T left, T top, T right, T bottom) : Left(left), Top(top), Right(right), Bottom(bottom) {}

    constexpr T GetWidth() const { return Right - Left; }
    constexpr T GetHeight() const { return Bottom - Top; }

    constexpr void Offset(T dx, T dy)
    {
        Left += dx;
        Right += dx;
        Top += dy;
        Bottom += dy;
    }

    // Half-open on the right and bottom edges, as pixels are.
    constexpr bool Contains(T x, T y) const { return x >= Left && x < Right && y >= Top && y < Bottom; }

    // True when the two rectangles overlap; the overlap goes to *overlap when given.
    constexpr bool Intersects(const Rect& o, Rect* overlap = nullptr) const
    {
        Rect r(std::max(Left, o.Left), std::max(Top, o.Top), std::min(Right, o.Right), std::min(Bottom, o.Bottom));
        if (r.Left < r.Right && r.Top < r.Bottom) {
            if (overlap)
                *overlap = r;
            return true;
        }
        return false;
    }

    constexpr bool operator==(const Rect& o) const = default;
};

using FloatRect = Rect<float>;
using IntRect = Rect<int>;
