#pragma once
// The game's rectangle: left, top, right and bottom (right = left + width, bottom = top + height). Atlases,
// scissors, scene cells and map regions store rectangles this way; Platform/SfmlConvert converts to the window
// library's left/top/width/height form at the drawing boundary.

#include <algorithm>
#include <limits>
#include <type_traits>

namespace RectDetail {

// The lowest value a clamped size takes: for signed types the negative of the largest, so that the size's
// magnitude (which the window library takes with abs) is always defined.
template <typename T> constexpr long long Lowest()
{
    if constexpr (std::is_signed_v<T>)
        return -static_cast<long long>(std::numeric_limits<T>::max());
    else
        return 0;
}

// a - b and a + b for rectangles from data or the console, whose edges may lie at the ends of the type's range:
// integers are worked out wide and clamped to the type's range rather than overflowing.
template <typename T> constexpr T ClampedDifference(T a, T b)
{
    if constexpr (std::is_integral_v<T>) {
        static_assert(sizeof(T) < sizeof(long long));
        const long long wide = static_cast<long long>(a) - static_cast<long long>(b);
        return static_cast<T>(std::clamp<long long>(wide, Lowest<T>(), std::numeric_limits<T>::max()));
    } else {
        return a - b;
    }
}

template <typename T> constexpr T ClampedSum(T a, T b)
{
    if constexpr (std::is_integral_v<T>) {
        static_assert(sizeof(T) < sizeof(long long));
        const long long wide = static_cast<long long>(a) + static_cast<long long>(b);
        return static_cast<T>(std::clamp<long long>(wide, Lowest<T>(), std::numeric_limits<T>::max()));
    } else {
        return a + b;
    }
}

} // namespace RectDetail

template <typename T> struct Rect
{
    T Left{};
    T Top{};
    T Right{};
    T Bottom{};

    constexpr Rect() = default;
    constexpr Rect(T left, T top, T right, T bottom) : Left(left), Top(top), Right(right), Bottom(bottom) {}

    // Clamped to the type's range for integers.
    constexpr T GetWidth() const { return RectDetail::ClampedDifference(Right, Left); }
    constexpr T GetHeight() const { return RectDetail::ClampedDifference(Bottom, Top); }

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
