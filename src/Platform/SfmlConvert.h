#pragma once
// Conversions between the game's geometry and the window library's, kept in one place:
// - rectangles: ours are left/top/right/bottom, the library's left/top/width/height (integer sizes are clamped
//   to the type's range: rectangles from data may span more than an int);
// - angles: the game's positive angles turn counter-clockwise on screen, the library's clockwise;
// - vectors: the game's Vector2 and the library's sf::Vector2.

#include "Utils/Rect.h"
#include "Utils/Vector2.h"

#include <SFML/Graphics/Rect.hpp>
#include <SFML/System/Vector2.hpp>

namespace Platform {

template <typename T> inline sf::Rect<T> ToSf(const Rect<T>& r)
{
    return sf::Rect<T>(r.Left, r.Top, RectDetail::ClampedDifference(r.Right, r.Left),
                       RectDetail::ClampedDifference(r.Bottom, r.Top));
}

template <typename T> inline Rect<T> FromSf(const sf::Rect<T>& r)
{
    return Rect<T>(r.left, r.top, RectDetail::ClampedSum(r.left, r.width), RectDetail::ClampedSum(r.top, r.height));
}

template <typename T> inline sf::Vector2<T> ToSf(const Vector2<T>& v)
{
    return sf::Vector2<T>(v.x, v.y);
}

template <typename T> inline Vector2<T> FromSf(const sf::Vector2<T>& v)
{
    return Vector2<T>(v.x, v.y);
}

// A counter-clockwise angle in degrees as the library's rotation, and back.
inline float ToSfRotation(float counterClockwiseDegrees)
{
    return -counterClockwiseDegrees;
}

inline float FromSfRotation(float clockwiseDegrees)
{
    return -clockwiseDegrees;
}

} // namespace Platform
