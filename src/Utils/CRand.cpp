/*
 * Seeds the C library's generator and bends its uniform draws towards a given mean.
 */
#include "Utils/CRand.h"

#include <cstdlib>

namespace {
constexpr float LOW = 0.00001f;
constexpr float HIGH = 0.99999f;
} // namespace

CRand::CRand()
{
    Seed(1);
}

void CRand::Seed(int seed)
{
    mSeed = seed;
    srand(static_cast<unsigned>(seed));
}

float CRand::Rndf(float mean)
{
    float m = mean < LOW ? LOW : (mean > HIGH ? HIGH : mean);
    float u = static_cast<float>(rand()) * (1.f / 2147483648.f);
    float d, bound;
    if (m > u) {
        d = (m - u) / m;
        bound = LOW;
    } else {
        d = (u - m) / (1.f - m);
        bound = HIGH;
    }
    // A draw on the mean (d = 0) gives t = 0.9, close to the bound; d = 0.5 gives about 0.07;
    // beyond 0.9 t turns negative.
    float t = 0.1f / (d + 0.1f) - 0.1f;
    if (t < 0.f)
        return m;
    return m * (1.f - t) + bound * t;
}
