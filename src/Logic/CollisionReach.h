#pragma once
// The reach of a physical as the collision pass reads it in its broad phases (the copies of the still lists in
// Collisions.cpp and the movers' grid, CMoverGrid): a centre and a half extent along each axis. Internal to the pass.

#include "Logic/CPhysical.h"
#include "Utils/Vector2.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Collisions {

// The quick rejection. Most pairs the index offers lie far apart, and reading two physicals for each of them cost
// more than everything else in the pass: the still physicals of each cell (walls above all) are copied into a
// flat list of positions and reaches, kept until the list changes, and a pair is handed to CheckCollision only when it
// is not plainly apart. A skipped pair is one BoundsApart rejects, so the pairs that do get through, their order and
// their pushes are those of the full walk.
//
// A reach is the larger of half the rectangle and the radius along an axis, widened a little so that rounding can
// never make the quick test reject what BoundsApart would keep: (a.w + b.w) / 2 and a.r + b.r are both at most
// reach(a) + reach(b). A reach that is negative, huge or not a number is stored as NaN, and NaN rejects nothing.
struct SReach
{
    float x;
    float y;
    float ex;
    float ey;
};

inline constexpr float REACH_WIDENING = 1.f + 1.f / 1024.f;
inline constexpr float REACH_FLOOR = 1e-20f;
inline constexpr float HUGE_REACH = 1e30f;

inline float AxisReach(float halfSide, float radius)
{
    const float reach = std::max(halfSide, radius);
    if (!(reach >= 0.f && reach < HUGE_REACH))
        return std::numeric_limits<float>::quiet_NaN();
    return reach * REACH_WIDENING + REACH_FLOOR;
}

inline SReach ReachOf(const CPhysical* physical)
{
    const Vector2<float>& p = physical->GetPosition();
    const Vector2<float>& size = physical->GetRectSize();
    const float r = physical->GetCircleRadius();
    return {p.x, p.y, AxisReach(size.x * 0.5f, r), AxisReach(size.y * 0.5f, r)};
}

// The test every search makes of every entry it reads: |d| > r is d > r or d < -r for every r, NaN too, and both
// axes are tested without a branch between them.
inline bool PlainlyApart(const SReach& a, const SReach& b)
{
    const float dx = a.x - b.x;
    const float rx = a.ex + b.ex;
    const float dy = a.y - b.y;
    const float ry = a.ey + b.ey;
    return (std::abs(dx) > rx) | (std::abs(dy) > ry);
}

inline bool SameReach(const SReach& a, const SReach& b)
{
    return a.x == b.x && a.y == b.y && a.ex == b.ex && a.ey == b.ey;
}

} // namespace Collisions
