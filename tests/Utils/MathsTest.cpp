/*
 * Checks the geometry helpers against small cases that can be worked out by hand: rotations,
 * angles, cone tests, separation pushes, distances and saturating conversions. The y axis points
 * down throughout, so up is (0, -1). Most tests walk a table of inputs and expected results, and
 * vector results go through ExpectVector, which compares each component within EPS.
 */
#include "Utils/Maths.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Sine and cosine of whole quarter turns leave tiny remainders in float, so exact comparison with
// 0 or 1 would fail.
constexpr float EPS = 1e-5f;

void ExpectVector(const Vector2f& actual, const Vector2f& expected, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, EPS) << what;
    EXPECT_NEAR(actual.y, expected.y, EPS) << what;
}

} // namespace

TEST(MathsTest, RotationsAndVectors)
{
    // Rotation 0 is up and grows through left (90) and down (180) to right (270). Values outside
    // one turn wrap: -90 equals 270, and 450 equals 90.
    const struct
    {
        float rotation;
        Vector2f vector;
    } toVector[] = {{0, {0, -1}}, {90, {-1, 0}}, {180, {0, 1}}, {270, {1, 0}}, {-90, {1, 0}}, {450, {-1, 0}}};
    for (const auto& c : toVector)
        ExpectVector(RotationToVector(c.rotation), c.vector, "RotationToVector");

    // Up is reported as 360, never 0, and the zero vector gives 360 too. Length doesn't matter, as
    // (0, -7) shows. The x of 1e-6 lies a hair to the right of up, where plain truncation could
    // give 359, but 360 is expected.
    const struct
    {
        Vector2f vector;
        int rotation;
    } fromVector[] = {
        {{0, -1}, 360}, {{-1, 0}, 90},  {{0, 1}, 180},  {{1, 0}, 270},  {{0, 0}, 360}, {{-1, -1}, 45},
        {{1, 1}, 225},  {{-1, 1}, 135}, {{1, -1}, 315}, {{0, -7}, 360}, {{-3, 0}, 90}, {{1e-6f, -1}, 360},
    };
    for (const auto& c : fromVector)
        EXPECT_EQ(RotationFromVector(c.vector), c.rotation) << c.vector.x << "," << c.vector.y;

    // Whole degrees are truncated, and every result stays in 1..360.
    EXPECT_EQ(RotationFromVector(RotationToVector(45.9f)), 45);
    // Since 7 does not divide 360, the second turn lands on other degrees than the first.
    for (int r = 0; r < 720; r += 7) {
        const int back = RotationFromVector(RotationToVector(static_cast<float>(r)));
        EXPECT_GE(back, 1);
        EXPECT_LE(back, 360);
    }
}

TEST(MathsTest, AngleBetweenIsSignedAndUsesTheShortPi)
{
    // The expected values carry the rounded pi: 180 * pi / 3.1415 is about 180.0053, and the
    // tolerance of 1e-3 is tight enough to tell that from 180. The sign runs against
    // RotationToVector: from down to right is 180 to 270 there, but about -90 here.
    const Vector2f down(0, 1);
    const struct
    {
        Vector2f second;
        float angle;
    } cases[] = {{{0, 1}, 0.f}, {{0, -1}, 180.0053f}, {{1, 0}, -90.0026f}, {{-1, 0}, 90.0026f}, {{0, 5}, 0.f}};
    for (const auto& c : cases)
        EXPECT_NEAR(AngleBetween(down, c.second), c.angle, 1e-3f) << c.second.x << "," << c.second.y;
    // Parallel directions whose normalised dot product rounds above 1 still give 0, not NaN.
    for (int i = 1; i < 200; ++i) {
        // The tolerance is wide because acos is steep near 1: a dot product only 6e-8 below 1
        // already gives about 0.02 degrees.
        const Vector2f v(0.1f * i, 0.37f * i + 0.01f);
        EXPECT_NEAR(AngleBetween(v, v * 3.f), 0.f, 0.05f) << i;
    }
}

TEST(MathsTest, CircleInAngle)
{
    const Vector2f apex(0, 0), up(0, -1);
    // The angle is the full opening, so 90 reaches 45 degrees to either side of up. The circle at
    // (10, -1) further down lies about 84 degrees off the axis and some 6.4 from the cone's edge,
    // far more than its radius of 0.5.
    EXPECT_TRUE(Maths::CircleInAngle(apex, up, 90, {0, -5}, 0.5f));
    EXPECT_TRUE(Maths::CircleInAngle(apex, up, 1, {0, -5}, 0.5f));
    EXPECT_FALSE(Maths::CircleInAngle(apex, up, 90, {0, 2}, 0.5f));
    // Behind the apex but within the radius: not rejected by the back test.
    EXPECT_TRUE(Maths::CircleInAngle(apex, up, 90, {0, 0.4f}, 0.5f));
    EXPECT_FALSE(Maths::CircleInAngle(apex, up, 90, {10, -1}, 0.5f));
    // With a zero direction there is no cone to test against, and even a small circle 50 away is
    // accepted.
    EXPECT_TRUE(Maths::CircleInAngle(apex, {0, 0}, 10, {30, 40}, 0.1f));
}

TEST(MathsTest, Separations)
{
    // The result is the push for the second circle. Here the centres are 1 apart and the radii add
    // up to 2, so it moves by 1 along x until the two just touch. Concentric circles have no
    // direction to separate along and get no push.
    ExpectVector(Maths::SeparateCircles({0, 0}, 1, {1, 0}, 1), {1, 0}, "overlap");
    ExpectVector(Maths::SeparateCircles({0, 0}, 1, {0, 0}, 1), {0, 0}, "concentric");
    ExpectVector(Maths::SeparateCircles({0, 0}, 1, {2, 0}, 1), {0, 0}, "touching");
    ExpectVector(Maths::SeparateCircles({0, 0}, 1, {3, 0}, 1), {0, 0}, "apart");

    // Positions are centres and size is the full width and height. Centres 1.5 apart therefore
    // overlap by 0.5, and the push follows the axis with the smaller overlap. On a diagonal both
    // overlaps are equal and the vertical axis wins.
    const Vector2f size(2, 2);
    const struct
    {
        Vector2f b;
        Vector2f push;
        const char* what;
    } rects[] = {
        {{0, 1.5f}, {0, 0.5f}, "below"},     {{0, -1.5f}, {0, -0.5f}, "above"},
        {{1, 1}, {0, 1}, "on the diagonal"}, {{-1, -1}, {0, -1}, "on the other diagonal"},
        {{-1.5f, 0.5f}, {-0.5f, 0}, "left"}, {{1.5f, -0.5f}, {0.5f, 0}, "right"},
        {{2, 0}, {0, 0}, "touching"},        {{0, 0}, {0, -2}, "same centre goes up"},
    };
    for (const auto& c : rects)
        ExpectVector(Maths::SeparateRects({0, 0}, size, c.b, size), c.push, c.what);

    // The rectangle spans -1 to 1 on both axes and the radius is 0.5. A centre at y 1.2 reaches up
    // to 0.7, so it is pushed down 0.3 to clear the face at 1. Once the centre is inside, the
    // previous position tells which face it came through. Near the corner, (1.4, 1.4) is about
    // 0.57 from (1, 1), so there is no push although the bounding boxes overlap.
    const struct
    {
        Vector2f centre, previous, push;
        const char* what;
    } circles[] = {
        {{0, 1.2f}, {0, 2}, {0, 0.3f}, "overlapping the bottom face"},
        {{0, 0.8f}, {0, 2}, {0, 0.7f}, "centre inside, came from below"},
        {{-1.2f, 0}, {-2, 0}, {-0.3f, 0}, "overlapping the left face"},
        {{0, 1.6f}, {0, 2}, {0, 0}, "clear of the rectangle"},
        {{1.4f, 1.4f}, {2, 2}, {0, 0}, "near a corner but clear of it"},
    };
    for (const auto& c : circles)
        ExpectVector(Maths::SeparateRectCircle({0, 0}, size, c.centre, c.previous, 0.5f), c.push, c.what);
}

TEST(MathsTest, Distances)
{
    // The three points fall beside the segment, past its end and before its start. The last two
    // are measured to the nearer end point, for example (-3, 4) to (0, 0) is 5.
    EXPECT_NEAR(Maths::PointToSegment({1, 1}, {0, 0}, {2, 0}), 1.f, EPS);
    EXPECT_NEAR(Maths::PointToSegment({3, 0}, {0, 0}, {2, 0}), 1.f, EPS);
    EXPECT_NEAR(Maths::PointToSegment({-3, 4}, {0, 0}, {2, 0}), 5.f, EPS);
    // Shorter than 0.01 on both axes: measured to the start.
    EXPECT_NEAR(Maths::PointToSegment({3, 4}, {0, 0}, {0.005f, 0.005f}), 5.f, EPS);

    Vector2f min(0, 0), max(2, 2);
    // A point inside or on an edge has distance 0. Diagonally outside, the nearest corner counts:
    // (-3, -4) to (0, 0) is 5.
    const struct
    {
        Vector2f point;
        float distance;
    } rect[] = {{{-1, 1}, 1}, {{3, 1}, 1}, {{1, -2}, 2}, {{1, 3}, 1}, {{1, 1}, 0}, {{-3, -4}, 5}, {{0, 1}, 0}};
    for (auto c : rect)
        EXPECT_NEAR(Maths::PointToRect(c.point, min, max), c.distance, EPS) << c.point.x << "," << c.point.y;

    Vector2f a1(-1, 0), a2(1, 0), b1(0, -1), b2(0, 1);
    EXPECT_NEAR(Maths::SegmentToSegment(a1, a2, b1, b2), 1.f, EPS);
    Vector2f c1(0, 1), c2(2, 1);
    Vector2f d1(0, 0), d2(2, 0);
    EXPECT_NEAR(Maths::SegmentToSegment(d1, d2, c1, c2), 1.f, EPS);

    EXPECT_EQ(Maths::VectorUp(), Vector2f(0, -1));
    EXPECT_EQ(Maths::VectorRight(), Vector2f(1, 0));
    EXPECT_EQ(Maths::VectorZero(), Vector2f(0, 0));
}

TEST(MathsTest, FloatToIntegerConversionsSaturate)
{
    // Converting NaN or an out-of-range double to an integer is undefined in C++, so these cases
    // pin the replacement: NaN becomes 0, values beyond the range stop at its nearer end, and the
    // rest are cut toward zero, so -7.5 gives -7.
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(Maths::SaturateToUnsigned(nan), 0u);
    EXPECT_EQ(Maths::SaturateToUnsigned(-5.0), 0u);
    EXPECT_EQ(Maths::SaturateToUnsigned(-inf), 0u);
    EXPECT_EQ(Maths::SaturateToUnsigned(inf), std::numeric_limits<unsigned>::max());
    EXPECT_EQ(Maths::SaturateToUnsigned(1e20), std::numeric_limits<unsigned>::max());
    EXPECT_EQ(Maths::SaturateToUnsigned(41.9), 41u);
    EXPECT_EQ(Maths::SaturateToInt(nan), 0);
    EXPECT_EQ(Maths::SaturateToInt(-inf), std::numeric_limits<int>::min());
    EXPECT_EQ(Maths::SaturateToInt(1e20), std::numeric_limits<int>::max());
    EXPECT_EQ(Maths::SaturateToInt(-7.5), -7);
}
