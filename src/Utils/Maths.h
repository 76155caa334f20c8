#pragma once
// Plane geometry of the world, in tiles with y growing down the screen: conversions between whole-degree
// rotations and direction vectors, the signed angle between two directions, and the distances and separations
// of circles, rectangles and segments that collision response, melee and area tests, aiming, turning and the
// compass use. Pure functions in single precision unless stated otherwise.
//
// Angles: rotation 0 points up the screen, (0, -1), and rotations grow counter-clockwise as seen on screen, so
// 90 points left, 180 down and 270 right.

#include "Utils/Vector2.h"

#include <cmath>

// The unit vector of a rotation in degrees.
Vector2f RotationToVector(float rotation);

// The whole-degree rotation of a direction, 1 to 360: up is 360, never 0; the zero vector is 360 too.
int RotationFromVector(Vector2f vector);

// The angle in degrees between two directions, positive when the second lies clockwise of the first on screen.
float AngleBetween(const Vector2f& first, const Vector2f& second);

namespace Maths {

// Whether a circle lies within the cone of the given opening angle (degrees) around dir from apex.
bool CircleInAngle(const Vector2f& apex, const Vector2f& dir, float angle, const Vector2f& centre, float radius);

// The push that moves circle B out of circle A along the line of centres; zero when apart, touching or concentric.
// Inline: a crowd's collision pass asks it of thousands of pairs a step.
inline Vector2f SeparateCircles(const Vector2f& centreA, float radiusA, const Vector2f& centreB, float radiusB)
{
    const Vector2f d = centreA - centreB;
    const float dist = std::sqrt(d.x * d.x + d.y * d.y);
    if (radiusA + radiusB > dist && dist > 0.f)
        return (centreB - centreA) * ((radiusA + radiusB - dist) / dist);
    return Vector2f();
}

// The push that moves rectangle B (centre and full size) out of rectangle A through the face whose diagonal
// sector holds B's offset; ties on a diagonal go to the vertical push.
Vector2f SeparateRects(const Vector2f& centreA, const Vector2f& sizeA, const Vector2f& centreB, const Vector2f& sizeB);

// The push that moves a circle out of a rectangle, through the face on the side where the circle was before.
Vector2f SeparateRectCircle(const Vector2f& rectCentre, const Vector2f& rectSize, const Vector2f& centre,
                            const Vector2f& previousCentre, float radius);

float PointToSegment(const Vector2f& point, const Vector2f& start, const Vector2f& end);
float PointToRect(Vector2f& point, Vector2f& min, Vector2f& max);
// The smallest end-point-to-segment distance: crossing segments do not give 0.
float SegmentToSegment(Vector2f& a1, Vector2f& a2, Vector2f& b1, Vector2f& b2);

// Scores, experience and counts computed in floating point: NaN gives 0, values beyond the type's range its
// nearest bound, so that a factor set at the console never makes the conversion undefined.
unsigned SaturateToUnsigned(double value);
int SaturateToInt(double value);

Vector2f VectorUp();
Vector2f VectorRight();
Vector2f VectorZero();

} // namespace Maths
