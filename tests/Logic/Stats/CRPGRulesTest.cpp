/*
 * Checks the arithmetic of damage, scaled values and level costs, first against a small fixture
 * file with round numbers, then against broken files, and last against the rules the game itself
 * loads. Rules are loaded from XML and then queried with a batch of aspect values, so each
 * expected figure follows from the file's factor and the aspects set just before it. Complaints go
 * to stderr, which is why loads and faulty calls are wrapped in a capture whose text is checked
 * too. A capture has to be read back before the next one starts, since googletest allows one at a
 * time.
 */
#include "Logic/Stats/CRPGCalc.h"
#include "Logic/Stats/CRPGRules.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using DamageTypes::EDamageType;

// googletest builds a new fixture object for each test, so aspects set in one test do not reach
// another.
class CRPGRulesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The capture surrounds the load alone, so mErrors holds what loading printed and a test
        // can start its own capture later.
        testing::internal::CaptureStderr();
        mRules.Load(BRANNOC_FIXTURES "/Logic/rpg.xml");
        mErrors = testing::internal::GetCapturedStderr();
    }

    CRPGRules mRules;
    std::string mErrors;
    CAspectBatch mValues;
};

// Each 50 points of resistance, the fixture's factor, halve the damage: 100 points give 100 *
// 0.5^2 = 25, and -50 points double it to 200. Resistance therefore never has to reach a cap, and
// a negative one is a weakness.
TEST_F(CRPGRulesTest, ResistancesHalveDamageAtTheFactor)
{
    EXPECT_EQ(mErrors, "");
    EXPECT_EQ(mRules.GetNormalisationFactor(), 50.f);
    EXPECT_FLOAT_EQ(mRules.CalculateDamageAfterResistance(100.f, DamageTypes::dtFire, mValues), 100.f);
    mValues.Set(Aspects::fireresist, 50.f);
    EXPECT_FLOAT_EQ(mRules.CalculateDamageAfterResistance(100.f, DamageTypes::dtFire, mValues), 50.f);
    mValues.Set(Aspects::fireresist, 100.f);
    EXPECT_FLOAT_EQ(mRules.CalculateDamageAfterResistance(100.f, DamageTypes::dtFire, mValues), 25.f);
    mValues.Set(Aspects::fireresist, -50.f);
    EXPECT_FLOAT_EQ(mRules.CalculateDamageAfterResistance(100.f, DamageTypes::dtFire, mValues), 200.f);
    // With all five resistances at ten times the factor, any one of them applied to vorpal damage
    // would leave about 0.1 of the 100.
    for (EAspect resist : {Aspects::physresist, Aspects::fireresist, Aspects::iceresist, Aspects::lightningresist,
                           Aspects::poisonresist})
        mValues.Set(resist, 500.f);
    EXPECT_FLOAT_EQ(mRules.CalculateDamageAfterResistance(100.f, DamageTypes::dtVorpal, mValues), 100.f);
}

// The flags choose which aspects scale the value, and their factors multiply: level 11 gives 4 and
// strength 100 gives 100 / 50 = 2, so both together turn 10 into 80. The inverse flag divides, 10
// / 2 = 5, and the logarithm flag raises to the power of the factor, 10^2 = 100. With both flags
// set the result is that of the inverse alone.
TEST_F(CRPGRulesTest, ModifiedValuesFollowLevelAndAspects)
{
    // Reference value 9: level 1 gives factor 1, level 11 gives (20 / 10)^2 = 4.
    mValues.Set(Aspects::level, 1.f);
    EXPECT_FLOAT_EQ(mRules.CalculateModifiedValue(10.f, mValues, Aspects::level), 10.f);
    mValues.Set(Aspects::level, 11.f);
    EXPECT_FLOAT_EQ(mRules.CalculateModifiedValue(10.f, mValues, Aspects::level), 40.f);
    mValues.Set(Aspects::strength, 100.f); // twice the factor
    const struct
    {
        float mValue;
        int mFlags;
        float mExpected;
    } cases[] = {
        {10.f, 0, 10.f},
        {10.f, Aspects::strength, 20.f},
        {10.f, Aspects::level | Aspects::strength, 80.f},
        {10.f, Aspects::strength | Aspects::modifierInv, 5.f},
        {10.f, Aspects::strength | Aspects::modifierLog, 100.f},
        {10.f, Aspects::strength | Aspects::modifierInv | Aspects::modifierLog, 5.f},
        // An aspect at 0 makes the factor 0: "inv" is ignored and the value multiplied.
        {10.f, Aspects::intelligence | Aspects::modifierInv, 0.f},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(mRules.CalculateModifiedValue(c.mValue, mValues, c.mFlags), c.mExpected) << c.mFlags;

    // With no flags the level is not consulted, so even a NaN there must leave the value exactly
    // as it was.
    CAspectBatch odd;
    odd.Set(Aspects::level, NAN);
    EXPECT_EQ(mRules.CalculateModifiedValue(10.f, odd, 0), 10.f);

    // A logarithm needs a positive value; -3 comes back unchanged, with an error on stderr.
    testing::internal::CaptureStderr();
    EXPECT_EQ(mRules.CalculateModifiedValue(-3.f, mValues, Aspects::strength | Aspects::modifierLog), -3.f);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("cant calculate logarithm from non-positive value"),
              std::string::npos);
}

// Levels count from 1. Level 0 and level 4, one step outside the three in the table, still give a
// usable descriptor, with a huge experience cost and no points, so callers need no null check.
TEST_F(CRPGRulesTest, LevelTableAnswersBeyondItsEnds)
{
    ASSERT_EQ(mRules.GetLevelCount(), 3u);
    const auto expect = [](const CRPGRules::SLevelDescr* d, int xp, int attr, int skill) {
        EXPECT_EQ(d->mReqXp, xp);
        EXPECT_EQ(d->mAttrPoints, attr);
        EXPECT_EQ(d->mSkillPoints, skill);
    };
    expect(mRules.GetLevelDescr(0), 1073741824, 0, 0);
    expect(mRules.GetLevelDescr(1), 0, 0, 0);
    expect(mRules.GetLevelDescr(2), 100, 3, 1);
    expect(mRules.GetLevelDescr(3), 300, 3, 2);
    expect(mRules.GetLevelDescr(4), 1073741824, 0, 0);
}

// After a failed load or a zero factor the normalisation factor falls back to 1, so one point of
// fire resistance halves 100 to 50. Dividing by a zero factor would instead give infinity or NaN,
// and damage that never hurts.
TEST(CRPGRulesFaultTest, UnusableFilesKeepEveryoneMortal)
{
    const struct
    {
        const char* mFile;
        const char* mMessage;
    } cases[] = {
        {BRANNOC_FIXTURES "/Logic/no-such-rpg.xml", "ERROR while reading file"},
        {BRANNOC_FIXTURES "/Logic/rpg-zero-factor.xml", "normalisation-factor"},
        {BRANNOC_FIXTURES "/Logic/rpg-broken.xml", "ERROR while reading file"},
    };
    for (const auto& c : cases) {
        // A new object for each file keeps the fallback from being a leftover of the previous
        // load.
        CRPGRules rules;
        testing::internal::CaptureStderr();
        rules.Load(c.mFile);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find(c.mMessage), std::string::npos) << c.mFile << err;
        EXPECT_EQ(rules.GetNormalisationFactor(), 1.f) << c.mFile;
        CAspectBatch values;
        values.Set(Aspects::fireresist, 1.f);
        const float damage = rules.CalculateDamageAfterResistance(100.f, DamageTypes::dtFire, values);
        EXPECT_FLOAT_EQ(damage, 50.f) << c.mFile;
        EXPECT_FALSE(std::isnan(rules.CalculateModifiedValue(10.f, values, Aspects::level | Aspects::fireresist)));
    }
}

// A level lacking its experience takes the cost used past the table's end, yet keeps its skill
// point; a default of 0 would make it free.
TEST(CRPGRulesFaultTest, ALevelWithoutItsExperienceIsNeverReached)
{
    CRPGRules rules;
    testing::internal::CaptureStderr();
    rules.Load(BRANNOC_FIXTURES "/Logic/rpg-zero-factor.xml");
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("has no req-xp"), std::string::npos) << err;
    EXPECT_EQ(rules.GetLevelDescr(2)->mReqXp, CRPGRules::BEYOND_TABLE_XP);
    EXPECT_EQ(rules.GetLevelDescr(2)->mSkillPoints, 1);
}

TEST(CRPGCalcTest, TheGameFileGivesThirtyFairLevels)
{
    TestSupport::Cleaner();
    // Captured around GetSingleton, so that anything printed while the calculator is obtained ends
    // up in err.
    testing::internal::CaptureStderr();
    CRPGCalc* calc = CRPGCalc::GetSingleton();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.find("ERROR"), std::string::npos) << err;
    EXPECT_EQ(err.find("WARNING"), std::string::npos) << err;
    ASSERT_EQ(calc->GetRules().GetLevelCount(), 30u);
    EXPECT_GT(calc->GetRules().GetNormalisationFactor(), 0.f);
    // Starting from 0 makes level 2 the first step. Costs of 100 and 300, for example, are steps
    // of 100 and 200 and pass.
    int previousXp = 0, previousStep = 0;
    for (unsigned level = 2; level <= 30; ++level) {
        const CRPGCalc::SLevelDescr* d = calc->GetLevelDescr(level);
        // Every level costs more than the one before it, and a little more each time, and grants skill points.
        EXPECT_GT(d->mReqXp, previousXp) << level;
        // Compares the increments, not the totals; a step equal to the last one is accepted.
        EXPECT_GE(d->mReqXp - previousXp, previousStep) << level;
        EXPECT_GE(d->mSkillPoints, 1) << level;
        previousStep = d->mReqXp - previousXp;
        previousXp = d->mReqXp;
    }
    EXPECT_EQ(calc->GetLevelDescr(31)->mReqXp, CRPGRules::BEYOND_TABLE_XP);
}

TEST(DamageTypesTest, NamesAndResistances)
{
    EXPECT_EQ(DamageTypes::AvailableDamageTypes(), L"physical,fire,ice,lightning,poison,vorpal");
    // Each type's name must parse back to the same type, which catches a name table out of order
    // with the enum.
    for (int i = 0; i < DamageTypes::damageTypesCount; ++i)
        EXPECT_EQ(DamageTypes::ParseDamageType(DamageTypes::DamageTypeName(static_cast<EDamageType>(i))), i);
    EXPECT_EQ(DamageTypes::ResistanceAspect(DamageTypes::dtLightning), Aspects::lightningresist);
    EXPECT_EQ(DamageTypes::ResistanceAspect(DamageTypes::dtVorpal), Aspects::noAspect);

    // An empty name means physical without a message, whereas an unknown one also gives physical
    // but is reported. Matching is case-sensitive, so "Fire" counts as unknown.
    testing::internal::CaptureStderr();
    EXPECT_EQ(DamageTypes::ParseDamageType(L""), DamageTypes::dtPhysical);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    testing::internal::CaptureStderr();
    EXPECT_EQ(DamageTypes::ParseDamageType(L"Fire"), DamageTypes::dtPhysical);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Failed to parse damageType: Fire. Returning dtPhysical\n");
    testing::internal::CaptureStderr();
    // The cast makes a value that belongs to no damage type, to reach the fallback: no aspect,
    // plus a message carrying the number.
    EXPECT_EQ(DamageTypes::ResistanceAspect(static_cast<EDamageType>(9)), Aspects::noAspect);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("unknown or unimplemented damage type: 9"),
              std::string::npos);
}

} // namespace
