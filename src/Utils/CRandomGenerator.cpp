#include "Utils/CRandomGenerator.h"

#include <algorithm>
#include <cmath>

namespace {

// The bounds of a clustered value.
constexpr float CLUSTER_LOW = 0.00001f;
constexpr float CLUSTER_HIGH = 0.99999f;
// How tightly clustered values gather round their mean: the smaller, the tighter.
constexpr float CLUSTER_SPREAD = 0.1f;
// 2^-31: a raw draw scaled to a fraction.
constexpr float DRAW_UNIT = 1.f / 2147483648.f;

CRandomGenerator* gInstalled = nullptr;

} // namespace

CRandomGenerator::CRandomGenerator(std::uint32_t seed)
{
    Seed(seed);
}

void CRandomGenerator::Seed(std::uint32_t seed)
{
    mSeed = seed;
    mEngine.seed(seed);
    mQueued.clear();
}

void CRandomGenerator::QueueDraws(std::initializer_list<int> draws)
{
    for (const int draw : draws)
        mQueued.push_back(std::clamp(draw, 0, DRAW_MAX));
}

std::uint64_t CRandomGenerator::Scaled(std::uint64_t bound)
{
    // The 32-bit draw times the bound, shifted down: some results come once more often in 2^32 draws than others,
    // far below what play could show for any bound the game uses, and the same on every standard library, which
    // the distribution objects are not.
    return (static_cast<std::uint64_t>(mEngine()) * bound) >> 32;
}

int CRandomGenerator::Draw()
{
    if (!mQueued.empty()) {
        const int draw = mQueued.front();
        mQueued.pop_front();
        return draw;
    }
    return static_cast<int>(mEngine() >> 1);
}

int CRandomGenerator::Below(int n)
{
    return n <= 0 ? 0 : static_cast<int>(Scaled(static_cast<std::uint64_t>(n)));
}

std::size_t CRandomGenerator::Index(std::size_t size)
{
    return size == 0 ? 0 : static_cast<std::size_t>(Scaled(size));
}

int CRandomGenerator::Between(int low, int high)
{
    if (high <= low)
        return low;
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(high) - low + 1);
    return static_cast<int>(low + static_cast<std::int64_t>(Scaled(span)));
}

float CRandomGenerator::Fraction()
{
    return FractionOf(Draw());
}

float CRandomGenerator::Uniform(float a, float b)
{
    return a + (b - a) * Fraction();
}

bool CRandomGenerator::Chance(float p)
{
    return Fraction() < p;
}

float CRandomGenerator::Clustered(float mean)
{
    const float m = std::clamp(mean, CLUSTER_LOW, CLUSTER_HIGH);
    const float u = Fraction();
    // How far the draw lies from the mean, as a share of the way to the bound on its side, turned into a share of
    // the way from the mean to that bound; the furthest tenth of draws stays at the mean itself.
    float distance, bound;
    if (m > u) {
        distance = (m - u) / m;
        bound = CLUSTER_LOW;
    } else {
        distance = (u - m) / (1.f - m);
        bound = CLUSTER_HIGH;
    }
    const float t = CLUSTER_SPREAD / (distance + CLUSTER_SPREAD) - CLUSTER_SPREAD;
    if (t < 0.f)
        return m;
    return m * (1.f - t) + bound * t;
}

float CRandomGenerator::FractionOf(int draw)
{
    return std::min(static_cast<float>(draw) * DRAW_UNIT, std::nextafter(1.f, 0.f));
}

CRandomGenerator& CRandomGenerator::Shared()
{
    if (gInstalled)
        return *gInstalled;
    static CRandomGenerator own;
    return own;
}

void CRandomGenerator::Install(CRandomGenerator* generator)
{
    gInstalled = generator;
}
