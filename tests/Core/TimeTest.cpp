/*
 * Checks how CTimeManipulator turns a raw frame time into game time under its modes, and how
 * CClock stamps the local time and counts frames. The time manipulator tests write its public mode
 * and factor directly, then feed ProcessTime fixed steps, so no real time passes. Both classes are
 * singletons, so the tests that depend on their state call Cleaner() before fetching the instance.
 */
#include "TestSupport.h"

#include "CTimeManipulator.h"
#include "Utils/CClock.h"

#include <cctype>
#include <cstdlib>

TEST(CTimeManipulatorTest, ModesAndCap)
{
    TestSupport::Cleaner();
    CTimeManipulator* t = CTimeManipulator::GetSingleton();
    struct Case
    {
        // An input of 0.5 comes out as 0.1 in size, negated in reverse; the unlisted mode 7 acts
        // as normal.
        int mode;
        float in, out;
    } cases[] = {
        {CTimeManipulator::MODE_NORMAL, 0.016f, 0.016f},
        {CTimeManipulator::MODE_NORMAL, 0.5f, 0.1f},
        {CTimeManipulator::MODE_REVERSE, 0.016f, -0.016f},
        {CTimeManipulator::MODE_REVERSE, 0.5f, -0.1f},
        {7, 0.02f, 0.02f},
    };
    for (const Case& c : cases) {
        t->mMode = c.mode;
        t->mFactor = 1.f;
        EXPECT_FLOAT_EQ(t->ProcessTime(c.in), c.out) << c.mode << " " << c.in;
        // The stored frame time is the raw input, neither capped nor negated.
        EXPECT_FLOAT_EQ(t->mLastFrameTime, c.in);
    }
}

TEST(CTimeManipulatorTest, SlowMotionAndDriftBack)
{
    TestSupport::Cleaner();
    CTimeManipulator* t = CTimeManipulator::GetSingleton();
    t->mMode = CTimeManipulator::MODE_SLOWER;
    float seconds = 0.f;
    while (t->mFactor > t->mMinFactor) {
        t->ProcessTime(0.05f);
        seconds += 0.05f;
    }
    // Each step takes 0.005 off, so 0.75 needs 150 steps of 0.05; the tolerance admits one extra
    // step from float rounding.
    EXPECT_NEAR(seconds, 7.5f, 0.06f); // 0.1 per second from 1 down to 0.25
    EXPECT_NEAR(t->ProcessTime(0.05f), 0.05f * t->mFactor, 1e-6f);
    float floor = t->mFactor;
    t->ProcessTime(0.05f);
    EXPECT_EQ(t->mFactor, floor); // no decrease once at the minimum

    t->mMode = CTimeManipulator::MODE_NORMAL;
    // The bound ends the loop if the factor never lands on exactly 1.
    for (int i = 0; i < 400 && t->mFactor != 1.f; ++i)
        t->ProcessTime(0.05f);
    EXPECT_EQ(t->mFactor, 1.f); // snapped to exactly 1

    t->mMode = CTimeManipulator::MODE_FASTER;
    for (int i = 0; i < 200; ++i)
        t->ProcessTime(0.05f);
    EXPECT_GE(t->mFactor, t->mMaxFactor);
    // The last step may overshoot the maximum slightly.
    EXPECT_LT(t->mFactor, t->mMaxFactor + 0.01f);
}

TEST(CClockTest, TimestampIsFourteenDigitsOfLocalTime)
{
    const std::string stamp = CClock::GenerateTimestamp();
    ASSERT_EQ(stamp.size(), 14u);
    for (char c : stamp)
        EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(c)));
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    EXPECT_EQ(std::stoi(stamp.substr(0, 4)), local.tm_year + 1900);
    EXPECT_LE(std::stoi(stamp.substr(8, 2)), 23);
}

TEST(CClockTest, UpdateCountsFramesAndTime)
{
    TestSupport::Cleaner();
    CClock* c = CClock::GetSingleton();
    c->Update();
    c->Update();
    // Exactly 2 requires a count starting from zero.
    EXPECT_EQ(c->mFrameCount, 2u);
    EXPECT_GE(c->mTotalTime, 0.f);
}
