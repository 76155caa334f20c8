/*
 * Checks how computed values are read from XML and then evaluated against a context's aspects and
 * a set of rules. A test either parses an "amount" element from a temporary file or constructs the
 * value directly, sets aspects on the shared context, and compares the result of Evaluate.
 * Captured stderr is part of what is checked, since bad input is expected to give a warning and a
 * usable number. The expected figures depend on the rules fixture loaded before each test.
 */
#include "Logic/Effects/CComputedValue.h"
#include "Logic/Effects/CComputedValueFactory.h"
#include "Logic/Stats/CRPGRules.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Rules with normalisation factor 50 and level reference value 9.
class CComputedValueTest : public testing::Test
{
protected:
    void SetUp() override
    {
        mRules.Load(BRANNOC_FIXTURES "/Logic/rpg.xml");
        // The reference-counted pointer owns the context, so there is no TearDown. GoogleTest
        // builds a new fixture for each test, so aspects set in one don't reach the next.
        mContext = new CExecutionContext;
    }

    // Reads the "amount" child of an "effect" element written in the test.
    CComputedValue Read(const std::string& element, float def = 7.f)
    {
        const std::string path = TestSupport::MakeTempDir() + "/value.xml";
        TestSupport::WriteFile(path, "<effect>" + element + "</effect>");
        CXml xml(path, "effect");
        // With an empty element there is no "amount" child to find, and the result then carries
        // def as its base.
        return CComputedValueFactory::Parse(xml, xml.GetChild(nullptr, "amount"), def);
    }

    void SetLevel(float level) { mContext->mAspects.Set(Aspects::level, level); }

    CRPGRules mRules;
    Memory::RefCntPtr<CExecutionContext> mContext;
};

TEST_F(CComputedValueTest, ReadingPicksTheFormAndDefaults)
{
    // The capture spans all six reads, so the exact comparison below also shows that only the
    // blank in the modifier list causes a warning.
    testing::internal::CaptureStderr();
    const CComputedValue missing = Read("");
    const CComputedValue neither = Read("<amount other=\"3\"/>");
    const CComputedValue both = Read("<amount value=\"2\" calc=\"lvl*100\"/>");
    const CComputedValue plain = Read("<amount value=\"2.5\" linear-gain=\"1\" square-gain=\"0.5\" "
                                      "modifiers=\"intelligence,inv\"/>");
    const CComputedValue calc = Read("<amount calc=\"lvl*100\"/>");
    const CComputedValue blank = Read("<amount value=\"1\" modifiers=\"level, strength\"/>");
    const std::string warnings = testing::internal::GetCapturedStderr();

    EXPECT_EQ(missing.mBase, 7.f);
    EXPECT_EQ(missing.mExpression, nullptr);
    EXPECT_EQ(neither.mBase, 7.f);
    EXPECT_EQ(both.mExpression, nullptr);
    EXPECT_EQ(both.mBase, 2.f);
    EXPECT_EQ(plain.mBase, 2.5f);
    EXPECT_EQ(plain.mLinearGain, 1.f);
    EXPECT_EQ(plain.mSquareGain, 0.5f);
    EXPECT_EQ(plain.mModifierFlags, Aspects::intelligence | Aspects::modifierInv);
    ASSERT_NE(calc.mExpression, nullptr);
    // The blank after the comma makes " strength" an unknown name: only the level bit is set.
    EXPECT_EQ(blank.mModifierFlags, Aspects::level);
    EXPECT_EQ(warnings, "Failed to parse aspect:  strength. Returning noAspect\n");

    // At level 3, "lvl*100" gives 300, while the value that had both attributes stays at 2 because
    // its calc was dropped on reading.
    SetLevel(3.f);
    EXPECT_FLOAT_EQ(calc.Evaluate(mContext, mRules), 300.f);
    EXPECT_FLOAT_EQ(both.Evaluate(mContext, mRules), 2.f);
}

TEST_F(CComputedValueTest, GainsAndModifiersFollowTheContext)
{
    // With level 4 the first case is 10 + 2 x 4 + 0.5 x 16 = 26. Intelligence gives a factor of
    // 0.5, which halves 10, doubles it with "inv", and takes the square root of 8 with "log".
    mContext->mAspects.Set(Aspects::intelligence, 25.f);
    mContext->mAspects.Set(Aspects::strength, 0.f);
    SetLevel(4.f);
    struct Case
    {
        CComputedValue value;
        float expected;
    } cases[] = {
        // base + linear x L + square x L^2
        {CComputedValue(10.f, 0, 2.f, 0.5f), 10.f + 8.f + 8.f},
        // intelligence / normalisation = 25 / 50
        {CComputedValue(10.f, Aspects::intelligence, 0.f, 0.f), 5.f},
        {CComputedValue(10.f, Aspects::intelligence | Aspects::modifierInv, 0.f, 0.f), 20.f},
        // ((R + L) / (R + 1))^2 = (13 / 10)^2
        {CComputedValue(10.f, Aspects::level, 0.f, 0.f), 10.f * 1.69f},
        // A factor of 0 ignores "inv": 0 x v, and v^0 with "log".
        {CComputedValue(10.f, Aspects::strength | Aspects::modifierInv, 0.f, 0.f), 0.f},
        {CComputedValue(10.f, Aspects::strength | Aspects::modifierLog, 0.f, 0.f), 1.f},
        {CComputedValue(8.f, Aspects::intelligence | Aspects::modifierLog, 0.f, 0.f), std::sqrt(8.f)},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(c.value.Evaluate(mContext, mRules), c.expected, 1e-4f) << c.value.mModifierFlags;

    // Without a context: the base value, whatever the gains and flags.
    EXPECT_EQ(CComputedValue(10.f, Aspects::level | Aspects::modifierLog, 2.f, 3.f).Evaluate(nullptr), 10.f);
    EXPECT_EQ(CComputedValue().Evaluate(mContext), 0.f);
}

TEST_F(CComputedValueTest, LogarithmOfNonPositiveValueWarnsAndKeepsIt)
{
    SetLevel(0.f);
    mContext->mAspects.Set(Aspects::intelligence, 25.f);
    testing::internal::CaptureStderr();
    // The factor is 25 / 50, and -3 to the power 0.5 has no real result, so the value comes back
    // unchanged.
    EXPECT_EQ(CComputedValue(-3.f, Aspects::intelligence | Aspects::modifierLog, 0.f, 0.f).Evaluate(mContext, mRules),
              -3.f);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("cant calculate logarithm from non-positive value"),
              std::string::npos);
}

TEST_F(CComputedValueTest, ValuesThatAreNotFiniteReadZero)
{
    // The square gain multiplies 1e30 by the level squared, about 1e90 in all, far beyond the
    // largest float of about 3.4e38.
    SetLevel(1e30f);
    testing::internal::CaptureStderr();
    EXPECT_EQ(CComputedValue(1.f, 0, 0.f, 1e30f).Evaluate(mContext, mRules), 0.f);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("not a finite number"), std::string::npos);
}

} // namespace
