// The rules the world obeys: difficulty factors outside 0.1 to 10 (or not finite) are refused with a message and
// the old one stays; a kill's points are scaled by the factor; the rules the game flow sets are the ones the
// world reads.

#include "Logic/CGameRules.h"
#include "Logic/CLogic.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(CGameRulesTest, DifficultyFactorsOutsideTheRangeAreRefusedWithAMessage)
{
    const struct
    {
        float mFactor;
        bool mTaken;
    } cases[] = {
        {0.1f, true},
        {10.f, true},
        {2.5f, true},
        {0.09f, false},
        {10.5f, false},
        {-1.f, false},
        {std::numeric_limits<float>::quiet_NaN(), false},
        {std::numeric_limits<float>::infinity(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mFactor);
        World::CGameRules rules;
        rules.SetDifficultyFactor(1.5f);
        testing::internal::CaptureStderr();
        rules.SetDifficultyFactor(c.mFactor);
        const std::string printed = testing::internal::GetCapturedStderr();
        if (c.mTaken) {
            EXPECT_EQ(rules.GetDifficultyFactor(), c.mFactor);
            EXPECT_EQ(printed, "");
        } else {
            EXPECT_EQ(rules.GetDifficultyFactor(), 1.5f);
            EXPECT_NE(printed.find("is not within 0.1 to 10; it stays 1.5"), std::string::npos) << printed;
        }
    }
}

TEST(CGameRulesTest, ANewGamesRulesAndPointsScaledByTheFactor)
{
    World::CGameRules rules;
    EXPECT_EQ(rules.GetDifficultyFactor(), 1.f);
    EXPECT_FALSE(rules.IsArcadeMode());
    EXPECT_EQ(rules.GetScore(), 0u);
    // The points times the factor in single precision, cut to a whole number: 0.7 is a little below seven tenths,
    // and ten of it still make 7.
    const struct
    {
        float mFactor;
        unsigned mPoints;
        unsigned mGained;
    } cases[] = {{1.5f, 3, 4}, {0.7f, 10, 7}, {1.2f, 10, 12}, {0.1f, 9, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mFactor);
        rules.SetScore(0);
        rules.SetDifficultyFactor(c.mFactor);
        rules.ScoreGained(c.mPoints);
        EXPECT_EQ(rules.GetScore(), c.mGained);
    }
}

TEST(CGameRulesGameTest, TheGameFlowSetsTheRulesTheWorldReads)
{
    TestSupport::HeadlessGame();
    CLogic* logic = CLogic::GetSingleton();
    logic->SetDifficultyLevel(3);
    logic->SetArcadeMode(true);
    logic->SetScore(12);
    EXPECT_EQ(World::Rules().GetDifficultyFactor(), 2.f);
    EXPECT_TRUE(World::Rules().IsArcadeMode());
    EXPECT_EQ(World::Rules().GetScore(), 12u);
}

} // namespace
