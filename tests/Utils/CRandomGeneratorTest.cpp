// The game's random generator: a seed replays its sequence, every kind of draw stays within its bounds (the empty
// and reversed ranges included) and covers them, and clustered values gather round their mean.

#include "Utils/CRandomGenerator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <vector>

namespace {

// A mixed run of draws, to compare two generators by.
std::vector<float> Sample(CRandomGenerator& random)
{
    std::vector<float> drawn;
    for (int i = 0; i < 50; ++i) {
        drawn.push_back(static_cast<float>(random.Draw()));
        drawn.push_back(static_cast<float>(random.Below(7)));
        drawn.push_back(random.Fraction());
        drawn.push_back(random.Uniform(-3.f, 3.f));
    }
    return drawn;
}

TEST(CRandomGeneratorTest, ASeedReplaysItsSequence)
{
    CRandomGenerator a(42), b(42), other(43);
    EXPECT_EQ(a.GetSeed(), 42u);
    const std::vector<float> first = Sample(a);
    EXPECT_EQ(Sample(b), first);
    EXPECT_NE(Sample(other), first);
    // Seeding again starts the sequence over, whatever was drawn before.
    a.Seed(42);
    EXPECT_EQ(Sample(a), first);
    // A generator made without a seed is one made with the default seed.
    CRandomGenerator plain, byDefault(CRandomGenerator::DEFAULT_SEED);
    EXPECT_EQ(Sample(plain), Sample(byDefault));
}

TEST(CRandomGeneratorTest, DrawsStayWithinTheirBoundsAndCoverThem)
{
    CRandomGenerator random(7);
    std::set<int> below, between;
    std::set<std::size_t> indices;
    float lowest = 1.f, highest = 0.f;
    for (int i = 0; i < 5000; ++i) {
        const int raw = random.Draw();
        ASSERT_GE(raw, 0);
        ASSERT_LE(raw, CRandomGenerator::DRAW_MAX);
        below.insert(random.Below(6));
        between.insert(random.Between(-2, 2));
        indices.insert(random.Index(3));
        const float f = random.Fraction();
        ASSERT_GE(f, 0.f);
        ASSERT_LT(f, 1.f);
        lowest = std::min(lowest, f);
        highest = std::max(highest, f);
        // Either bound may be the larger.
        const float u = random.Uniform(5.f, -5.f);
        ASSERT_GT(u, -5.f);
        ASSERT_LE(u, 5.f);
    }
    EXPECT_EQ(below, (std::set<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(between, (std::set<int>{-2, -1, 0, 1, 2}));
    EXPECT_EQ(indices, (std::set<std::size_t>{0, 1, 2}));
    EXPECT_LT(lowest, 0.01f);
    EXPECT_GT(highest, 0.99f);

    // Empty and reversed ranges answer their lower end rather than fail; the widest range still works.
    EXPECT_EQ(random.Below(0), 0);
    EXPECT_EQ(random.Below(-4), 0);
    EXPECT_EQ(random.Below(1), 0);
    EXPECT_EQ(random.Index(0), 0u);
    EXPECT_EQ(random.Between(3, 3), 3);
    EXPECT_EQ(random.Between(5, 2), 5);
    const int wide = random.Between(INT32_MIN, INT32_MAX);
    EXPECT_GE(wide, INT32_MIN);
    EXPECT_EQ(random.Uniform(2.5f, 2.5f), 2.5f);
    // The largest raw draw is still below 1 as a fraction.
    EXPECT_LT(CRandomGenerator::FractionOf(CRandomGenerator::DRAW_MAX), 1.f);
    EXPECT_EQ(CRandomGenerator::FractionOf(0), 0.f);
}

TEST(CRandomGeneratorTest, ChanceFollowsItsProbability)
{
    CRandomGenerator random(11);
    const struct
    {
        float mP;
        int mLow, mHigh;
    } cases[] = {{-1.f, 0, 0},        {0.f, 0, 0},         {0.25f, 2300, 2700}, {0.5f, 4750, 5250},
                 {1.f, 10000, 10000}, {3.f, 10000, 10000}, {NAN, 0, 0}};
    for (const auto& c : cases) {
        int hits = 0;
        for (int i = 0; i < 10000; ++i)
            hits += random.Chance(c.mP) ? 1 : 0;
        EXPECT_GE(hits, c.mLow) << c.mP;
        EXPECT_LE(hits, c.mHigh) << c.mP;
    }
}

TEST(CRandomGeneratorTest, ClusteredValuesStayWithinTheirBoundsAroundTheMean)
{
    CRandomGenerator random(1234);
    for (float mean : {-3.f, 0.f, 0.00001f, 0.3f, 0.5f, 0.99999f, 1.f, 7.f}) {
        const float clamped = mean < 0.00001f ? 0.00001f : (mean > 0.99999f ? 0.99999f : mean);
        int near = 0;
        for (int i = 0; i < 2000; ++i) {
            const float v = random.Clustered(mean);
            EXPECT_GE(v, 0.00001f);
            EXPECT_LE(v, 0.99999f);
            near += std::abs(v - clamped) < 0.25f;
        }
        EXPECT_GT(near, 1000) << mean; // the draws cluster around the mean
    }
}

} // namespace
