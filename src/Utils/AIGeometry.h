#pragma once
// Small vector helpers the AI schemes and the abilities' AI hints share: lengths, dot products and unit vectors in
// tiles. The zero vector stays zero when made unit length, so a scheme never divides by a zero distance.

#include "Utils/Vector2.h"

#include <cmath>

namespace AIGeometry {

inline float Length(const Vector2f& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y);
}

inline float LengthSquared(const Vector2f& v)
{
    return v.x * v.x + v.y * v.y;
}

inline float Dot(const Vector2f& a, const Vector2f& b)
{
    return a.x * b.x + a.y * b.y;
}

inline Vector2f Unit(const Vector2f& v)
{
    const float length = Length(v);
    return length > 0.f ? v / length : Vector2f(0.f, 0.f);
}

// The heading angle the flocking rules compare: atan(y / x), or a quarter or three quarters of a turn for a
// vertical vector.
inline float HeadingAngle(const Vector2f& v)
{
    constexpr float QUARTER = 1.5707963f;
    constexpr float THREE_QUARTERS = 4.712389f;
    if (v.x != 0.f)
        return std::atan(v.y / v.x);
    return v.y > 0.f ? QUARTER : THREE_QUARTERS;
}

} // namespace AIGeometry
