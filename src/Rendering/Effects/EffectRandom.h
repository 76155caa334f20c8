#pragma once
// The random draws of effects, particles and lightning. They come from the C library's generator, which the game
// object seeds once per run, so that a run's effects differ from the last run's. Free functions, no state of
// their own; used by the graphical effects, the emitters, the affectors and the lightning bolts.

#include <cstdlib>

namespace EffectRandom {

// A uniform value between a and b: a + (b - a) * rand() / 2^31.
inline float Uniform(float a, float b)
{
    return a + (b - a) * static_cast<float>(rand()) * (1.f / 2147483648.f);
}

// A random integer below n (rand() mod n); n must be positive.
inline int Below(int n)
{
    return rand() % n;
}

} // namespace EffectRandom
