/*
 * Computes directions, distances and pushes from plain vectors, keeping no state between calls.
 * Directions are normalised first, so their length does not matter to the angle functions. The
 * Separate functions answer an offset to add to the second shape's position and move nothing
 * themselves. The distance functions all rest on PointToSegment: PointToRect picks one edge for
 * it, SegmentToSegment takes the smallest of four calls.
 */
#include "Utils/Maths.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr float PI_F = 3.1415927f;
// The single-precision number just under pi: with pi itself exact left and right would come out as 89 and 271.
constexpr double PI_BELOW = 3.141592502593994;
// The angle and cone tests were tuned with these short forms of pi; the answers depend on them.
constexpr float PI_ANGLE = 3.1415f;
constexpr float PI_CONE = 3.14f;
constexpr float HALF_TURN = 180.f;
// Below this on both axes a segment is taken for a point.
constexpr float SHORT_SEGMENT = 0.01f;
// Keeps the push of a circle centred exactly on a rectangle's face finite.
constexpr float TINY = 0.0000001f;

float Length(const Vector2f& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y);
}

float Dot(const Vector2f& a, const Vector2f& b)
{
    return a.x * b.x + a.y * b.y;
}

Vector2f Normalised(const Vector2f& v)
{
    const float length = Length(v);
    // The zero vector stays zero, which spares callers a division by zero and the NaN that would
    // follow.
    return length == 0.f ? Vector2f() : v / length;
}

} // namespace

Vector2f RotationToVector(float rotation)
{
    // A rotation of 90 gives a = pi / 2 and so about (-1, 0), which is left.
    const float a = rotation * PI_F / HALF_TURN;
    return Vector2f(-std::sin(a), -std::cos(a));
}

int RotationFromVector(Vector2f vector)
{
    const Vector2f n = Normalised(vector);
    const int e = static_cast<int>(std::asin(static_cast<double>(n.x)) * 180.0 / PI_BELOW);
    // The arcsine covers only -90 to 90, so the sign of y picks the half of the circle. Left, (-1,
    // 0), has e = -90 and gives 360 + 90 = 450, brought back to 90 below; down, (0, 1), has e = 0
    // and gives 180.
    int f = n.y > 0.f ? e + 180 : 360 - e;
    if (f > 360)
        f -= 360;
    if (f < 0)
        f += 360;
    return f;
}

float AngleBetween(const Vector2f& first, const Vector2f& second)
{
    const Vector2f na = Normalised(first);
    const Vector2f nw = Normalised(second);
    // Rounding can push the cosine of parallel directions just past 1.
    const float cosine = std::clamp(Dot(na, nw), -1.f, 1.f);
    const float angle = std::acos(cosine) * HALF_TURN / PI_ANGLE;
    // The arccosine has no sign; this product with the first vector turned a quarter supplies it.
    // From up (0, -1) to right (1, 0) it is -1, so the angle stays positive; exactly opposite
    // directions give 0 and stay positive too.
    const float side = Dot(second, Vector2f(first.y, -first.x));
    return side > 0.f ? -angle : angle;
}

namespace Maths {

bool CircleInAngle(const Vector2f& apex, const Vector2f& dir, float angle, const Vector2f& centre, float radius)
{
    const Vector2f d = centre - apex;
    const Vector2f n = Normalised(dir);
    // Distance of the centre from the apex along the axis; a circle lying further behind the apex
    // than its radius cannot reach the cone.
    const float along = Dot(d, n);
    if (along < -radius)
        return false;
    const float half = angle * 0.5f * PI_CONE / HALF_TURN;
    const int lateral = std::abs(static_cast<int>(Dot(d, Vector2f(-n.y, n.x))));
    const float tangent = std::tan(half);
    return radius > (lateral - 0.5 * along * tangent) * std::cos(static_cast<double>(half));
}

Vector2f SeparateRects(const Vector2f& centreA, const Vector2f& sizeA, const Vector2f& centreB, const Vector2f& sizeB)
{
    // Half the summed sizes: B overlaps A just when its centre lies strictly inside a rectangle of
    // this half size around A's centre. Passing that test also means h.x is above 0, so the
    // division below holds.
    const Vector2f h = (sizeA + sizeB) / 2.f;
    const Vector2f d = centreB - centreA;
    if (!(-h.x < d.x && d.x < h.x && -h.y < d.y && d.y < h.y))
        return Vector2f();
    // Height of the diagonals at B's horizontal offset. With h = (2, 2) and d = (1.5, 0.5), k is
    // 1.5, so neither vertical case applies and the push is (0.5, 0). Equal centres give k = 0 and
    // a push up by h.y.
    const float k = std::fabs(h.y * d.x / h.x);
    if (d.y <= -k)
        return Vector2f(0.f, -h.y - d.y);
    if (d.y >= k)
        return Vector2f(0.f, h.y - d.y);
    if (d.x < 0.f)
        return Vector2f(-h.x - d.x, 0.f);
    return Vector2f(h.x - d.x, 0.f);
}

Vector2f SeparateRectCircle(const Vector2f& rectCentre, const Vector2f& rectSize, const Vector2f& centre,
                            const Vector2f& previousCentre, float radius)
{
    const Vector2f h = rectSize / 2.f;
    const Vector2f d = centre - rectCentre;
    if (!(-h.x - radius < d.x && d.x < h.x + radius && -h.y - radius < d.y && d.y < h.y + radius))
        return Vector2f();
    const bool inside = -h.x < d.x && d.x < h.x && -h.y < d.y && d.y < h.y;

    // The previous centre picks the face, so a circle that went deep in one step is pushed back
    // out the side it came from, not through the nearest one.
    const Vector2f e = previousCentre - rectCentre;
    const float k = std::fabs(e.x * h.y / h.x);
    Vector2f p;
    if (e.y <= -k)
        p = Vector2f(std::clamp(d.x, -h.x, h.x), -h.y);
    else if (e.y >= k)
        p = Vector2f(std::clamp(d.x, -h.x, h.x), h.y);
    else if (e.x < 0.f)
        p = Vector2f(-h.x, std::clamp(d.y, -h.y, h.y));
    else
        p = Vector2f(h.x, std::clamp(d.y, -h.y, h.y));

    // From the circle's centre to the nearest point of the chosen face. With half size 1, radius
    // 0.5 and a centre at (0, -1.2) that came from above, v is (0, 0.2), s about 2.5 and the push
    // (0, -0.3). From (0, -0.8), inside, v points outwards and the push is (0, -0.7); both end at
    // y = -1.5.
    const Vector2f v = p - d;
    const float s = radius / (Length(v) + TINY);
    if (inside)
        return v * (s + 1.f);
    if (s > 1.f)
        return v * (1.f - s);
    return Vector2f();
}

float PointToSegment(const Vector2f& point, const Vector2f& start, const Vector2f& end)
{
    const Vector2f ab = end - start;
    Vector2f nearest = start;
    if (!(-SHORT_SEGMENT < ab.x && ab.x < SHORT_SEGMENT && -SHORT_SEGMENT < ab.y && ab.y < SHORT_SEGMENT)) {
        // The clamp holds the foot of the perpendicular between the two ends; beyond an end, that
        // end is the nearest point.
        const float t = std::clamp(Dot(point - start, ab) / Dot(ab, ab), 0.f, 1.f);
        nearest = start + ab * t;
    }
    return Length(point - nearest);
}

float PointToRect(Vector2f& point, Vector2f& min, Vector2f& max)
{
    // Corners need no case of their own: a point up and left of the rectangle is measured to the
    // left edge, whose nearest point is then the corner.
    if (point.x <= min.x)
        return PointToSegment(point, min, Vector2f(min.x, max.y));
    if (point.x >= max.x)
        return PointToSegment(point, Vector2f(max.x, min.y), max);
    if (point.y <= min.y)
        return PointToSegment(point, min, Vector2f(max.x, min.y));
    if (point.y >= max.y)
        return PointToSegment(point, Vector2f(min.x, max.y), max);
    return 0.f;
}

float SegmentToSegment(Vector2f& a1, Vector2f& a2, Vector2f& b1, Vector2f& b2)
{
    // Between segments that do not cross, the shortest distance always touches an end point, so
    // these four cover it.
    return std::min({PointToSegment(a1, b1, b2), PointToSegment(a2, b1, b2), PointToSegment(b1, a1, a2),
                     PointToSegment(b2, a1, a2)});
}

Vector2f VectorUp()
{
    static const Vector2f up(0.f, -1.f);
    return up;
}

Vector2f VectorRight()
{
    static const Vector2f right(1.f, 0.f);
    return right;
}

Vector2f VectorZero()
{
    static const Vector2f zero(0.f, 0.f);
    return zero;
}

unsigned SaturateToUnsigned(double value)
{
    // Written as a negation so that NaN, which fails every comparison, ends here as well.
    if (!(value > 0.0))
        return 0;
    if (value >= static_cast<double>(std::numeric_limits<unsigned>::max()))
        return std::numeric_limits<unsigned>::max();
    return static_cast<unsigned>(value);
}

int SaturateToInt(double value)
{
    // NaN would pass both range tests below and reach the cast, where its result is undefined.
    if (std::isnan(value))
        return 0;
    if (value <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    if (value >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return static_cast<int>(value);
}

} // namespace Maths
