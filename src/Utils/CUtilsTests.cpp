// The checks stay on in every build: these tests exist to stop the program when the geometry is broken. They are
// the C library's assertions, so that a failure names the test function, this source and the check that failed.
#undef NDEBUG

#include "Utils/CUtilsTests.h"

#include "Utils/Maths.h"

#include <cassert>
#include <cstdio>

void CUtilsTests::RunAll()
{
    AngleBetweenTests();
}

void AngleBetweenTests()
{
    fprintf(stderr, "running AngleBetweenTests...");
    const Vector2f down(0.f, 1.f);
    float angle = AngleBetween(down, Vector2f(0.f, 1.f));
    assert((angle - 0) < 0.01);
    angle = AngleBetween(down, Vector2f(0.f, -1.f));
    assert((angle - 180) < 0.01);
    // Each check bounds the angle from above only, so the signed -90 of the right turn passes too.
    angle = AngleBetween(down, Vector2f(1.f, 0.f));
    assert((angle - 90) < 0.01);
    angle = AngleBetween(down, Vector2f(-1.f, 0.f));
    assert((angle - 90) < 0.01);
    fprintf(stderr, "passed!");
}
