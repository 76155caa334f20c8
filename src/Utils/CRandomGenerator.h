#pragma once
// The game's random generator: one seeded engine (the 32-bit Mersenne Twister, so that a seed plays the same way
// whatever the C library) and every kind of draw the game makes of it: raw draws, integers below a bound or in a
// range, indices, fractions, values between two bounds, chances and values clustered round a mean.
//
// The world owns the generator of a running game (CWorld::Random), made with DEFAULT_SEED, and installs it here for
// as long as it lives; the game seeds it from the clock when its services are built, tests and benchmarks seed it
// with a seed of their own. The layers below the world's logic (the map generator, the particles, the graphical
// effects, the lightning) draw from it through Shared(). Before a world is made and after it has gone (an engine
// test, a tool that makes no world) Shared() answers a generator of this layer's own, made with DEFAULT_SEED.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <random>

class CRandomGenerator
{
public:
    static constexpr std::uint32_t DEFAULT_SEED = 1;
    // The largest raw draw: raw draws run from 0 to 2^31 - 1.
    static constexpr int DRAW_MAX = 0x7FFFFFFF;

    explicit CRandomGenerator(std::uint32_t seed = DEFAULT_SEED);

    // Starts the sequence of that seed over.
    void Seed(std::uint32_t seed);
    std::uint32_t GetSeed() const { return mSeed; }

    // A raw draw from 0 to DRAW_MAX.
    int Draw();
    // An integer from 0 to n - 1; 0 when n is not positive.
    int Below(int n);
    // An index into a sequence of that size; 0 for an empty one.
    std::size_t Index(std::size_t size);
    // An integer from low to high, both included; low when high is below it.
    int Between(int low, int high);
    // A fraction in [0, 1).
    float Fraction();
    // A value from a towards b: a + (b - a) * Fraction(); either bound may be the larger.
    float Uniform(float a, float b);
    // True with the probability p: never for p <= 0, always for p >= 1.
    bool Chance(float p);
    // A value in [0.00001, 0.99999] whose distribution peaks at the mean (which is held in that range).
    float Clustered(float mean);

    // A raw draw (0 to DRAW_MAX) as a fraction in [0, 1): single precision would round the largest draws up to 1,
    // so they are held just below it. Also for draws that come from a scripted source in place of a generator.
    static float FractionOf(int draw);

    // Tests: the next raw draws (Draw, and so Fraction, Uniform, Chance and Clustered) are these, in order, before
    // the seeded sequence goes on where it stood; a value outside 0 to DRAW_MAX is held inside. Seed forgets them.
    void QueueDraws(std::initializer_list<int> draws);

    // The generator of the running world, or this layer's own while no world has installed one.
    static CRandomGenerator& Shared();
    // Makes the generator the one Shared() answers; null puts this layer's own back. The world calls it.
    static void Install(CRandomGenerator* generator);

private:
    // A draw below the bound, which is at most 2^32.
    std::uint64_t Scaled(std::uint64_t bound);

    std::mt19937 mEngine;
    std::uint32_t mSeed = DEFAULT_SEED;
    std::deque<int> mQueued;
};
