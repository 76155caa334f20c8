/*
 * Pins down the aspect names and flags, the slots of CAspectBatch and the rules CStats puts on top
 * of them. An aspect is a single bit: text is parsed into bits, and a batch turns a bit into a
 * slot. CStats holds two such batches, mBase and mCurrent, beside mHP and mMana, which are capped
 * by the maxima in mCurrent. Writing an aspect can therefore also change hit points, mana or the
 * owning physical, and the tests check those effects together with the value.
 */
#include "Logic/CPhysical.h"
#include "Logic/Stats/CStats.h"
#include "TestSupport.h"
#include "Utils/CXml.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Counts the calls and still runs the real Kill, so a test can check both how often the stats
// killed their owner and that IsDead follows.
class CCountingPhysical : public CPhysical
{
public:
    void Kill() override
    {
        ++mKills;
        CPhysical::Kill();
    }
    int mKills = 0;
};

TEST(EAspectTest, NamesParseAndPrint)
{
    EXPECT_EQ(aspectName(Aspects::maxhp), L"maxhp");
    EXPECT_EQ(aspectName(Aspects::poisonresist), L"poisonresist");
    // 3 is level and scale together (1 | 2): a name exists only for exactly one bit.
    EXPECT_EQ(aspectName(static_cast<EAspect>(3)), L"unknown-aspect");
    EXPECT_EQ(aspectName(Aspects::noAspect), L"unknown-aspect");
    EXPECT_EQ(availableAspects(),
              L"level,scale,radius,mass,strength,speed,turnspeed,maxhp,maxmana,manaregen,"
              L"intelligence,willpower,physresist,fireresist,iceresist,lightningresist,poisonresist");
    // Slot i belongs to bit i - 1, slot 0 being kept for no aspect, so the loop starts at 1.
    for (int i = 1; i < Aspects::aspectCount; ++i)
        EXPECT_EQ(parseAspect(aspectName(static_cast<EAspect>(1 << (i - 1)))), 1 << (i - 1));

    // Empty text and an unknown word both give noAspect; only standard error tells them apart. A
    // capture has to be fetched before the next one starts.
    testing::internal::CaptureStderr();
    EXPECT_EQ(parseAspect(L""), Aspects::noAspect);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    testing::internal::CaptureStderr();
    EXPECT_EQ(parseAspect(L"Level"), Aspects::noAspect);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Failed to parse aspect: Level. Returning noAspect\n");
}

TEST(EAspectTest, ModifiersAreCommaSeparatedUntrimmedWords)
{
    // Words are split at commas with their spaces kept, so ", inv" yields " inv", which is
    // unknown: it is reported and adds no bit, leaving 1024. Empty words are skipped silently:
    // "speed,,mass" is 32 | 8.
    const struct
    {
        const wchar_t* mText;
        int mFlags;
        bool mReported;
    } cases[] = {
        {L"intelligence,inv", 1024 | 0x80000, false},
        {L"intelligence, inv", 1024, true},
        {L"level,strength,log", 1 | 16 | 0x100000, false},
        {L"", 0, false},
        {L"inv,log", 0x180000, false},
        {L"speed,,mass", 32 | 8, false},
    };
    for (const auto& c : cases) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(parseModifiers(c.mText), c.mFlags) << c.mText;
        EXPECT_EQ(!testing::internal::GetCapturedStderr().empty(), c.mReported) << c.mText;
    }
}

TEST(CAspectBatchTest, DefaultsSlotsAndTheChangeCounter)
{
    CAspectBatch batch;
    EXPECT_EQ(batch.mChangeCounter, 4);
    EXPECT_EQ(batch[Aspects::speed], 5.f);
    EXPECT_EQ(batch[Aspects::maxhp], 100.f);
    EXPECT_EQ(batch[Aspects::maxmana], 100.f);
    EXPECT_EQ(batch[Aspects::mass], 1.f);
    EXPECT_EQ(batch[Aspects::level], 0.f);

    batch.Set(Aspects::speed, 5.f);
    EXPECT_EQ(batch.mChangeCounter, 4);
    batch.Set(Aspects::speed, 6.f);
    EXPECT_EQ(batch.mChangeCounter, 5);
    // NAN is unequal even to itself, so storing it twice counts as two changes, 5 to 7.
    batch.Set(Aspects::speed, NAN);
    batch.Set(Aspects::speed, NAN);
    EXPECT_EQ(batch.mChangeCounter, 7);

    // Several bits read the slot of the highest one; no aspect and negative values the spare slot 0.
    batch.Set(Aspects::maxhp, 42.f);
    EXPECT_EQ(batch[static_cast<EAspect>(Aspects::maxhp | Aspects::level)], 42.f);
    batch.Set(Aspects::noAspect, 7.f);
    EXPECT_EQ(batch[static_cast<EAspect>(-5)], 7.f);
}

// Past the last aspect, or a blend without its records or outside 0 to 1, is a fault of the code: it stops the
// program in every build.
TEST(CAspectBatchTest, AValuePastTheLastAspectOrABadBlendStopsTheProgram)
{
    const CAspectBatch batch;
    // Bit 20 is the flag parseModifiers gives for log: modifier flags must be stripped before a
    // value is used as an index.
    EXPECT_DEATH(static_cast<void>(batch[static_cast<EAspect>(1 << 20)]), "check failed: l < Aspects::aspectCount");
    CStats stats, min, max;
    EXPECT_DEATH(stats.LerpContent(nullptr, &max, 0.5f), "check failed: min != nullptr");
    EXPECT_DEATH(stats.LerpContent(&min, &max, 1.5f), "check failed");
    EXPECT_DEATH(stats.LerpContent(&min, &max, NAN), "check failed");
}

TEST(CStatsTest, HitPointsAreCappedAndOnlyBelowZeroKill)
{
    TestSupport::Cleaner();
    CCountingPhysical owner;
    CStats stats(&owner);
    stats.SetHP(0.f);
    EXPECT_EQ(stats.mHP, 0.f);
    EXPECT_EQ(owner.mKills, 0);
    // Anything below zero is stored as 0 and kills the owner once; exactly 0, as above, does not.
    stats.SetHP(-0.001f);
    EXPECT_EQ(stats.mHP, 0.f);
    EXPECT_EQ(owner.mKills, 1);
    EXPECT_TRUE(owner.IsDead());
    stats.SetHP(250.f);
    EXPECT_EQ(stats.mHP, 100.f);
    stats.DoDamage(30.f);
    EXPECT_EQ(stats.mHP, 70.f);

    // A drain must leave something over: 70 of 70 is refused and changes nothing, 69 leaves 1.
    EXPECT_FALSE(stats.TryDrainHealth(70.f));
    EXPECT_EQ(stats.mHP, 70.f);
    EXPECT_TRUE(stats.TryDrainHealth(69.f));
    EXPECT_EQ(stats.mHP, 1.f);

    // Without an owner there is nobody to kill, and the value is still raised to 0.
    CStats orphan;
    orphan.SetHP(-5.f);
    EXPECT_EQ(orphan.mHP, 0.f);
}

TEST(CStatsTest, ManaDrainsAndRestoresWithinItsBounds)
{
    CStats stats;
    EXPECT_FALSE(stats.TryDrainMana(100.f));
    EXPECT_EQ(stats.mMana, 100.f);
    EXPECT_TRUE(stats.TryDrainMana(60.f));
    // Unlike TryDrainMana, this takes what there is: 50 from the remaining 40 stops at 0.
    stats.DrainMana(50.f);
    EXPECT_EQ(stats.mMana, 0.f);
    stats.RestoreMana(500.f);
    EXPECT_EQ(stats.mMana, 100.f);
}

TEST(CStatsTest, CurrentValuesCarryTheirSideEffects)
{
    TestSupport::Cleaner();
    CStats stats;
    // The base keeps the 0 as given, while the current mass is held at a tiny positive value.
    stats.SetBaseAspect(Aspects::mass, 0.f);
    EXPECT_EQ(stats.mBase[Aspects::mass], 0.f);
    EXPECT_EQ(stats.mCurrent[Aspects::mass], 1e-7f);

    stats.SetHP(100.f);
    stats.SetCurrAspect(Aspects::maxhp, 40.f);
    EXPECT_EQ(stats.mHP, 40.f);
    // Lowering the maximum cuts the hit points, but raising it again does not give them back.
    stats.SetCurrAspect(Aspects::maxhp, 100.f);
    EXPECT_EQ(stats.mHP, 40.f);
    stats.SetCurrAspect(Aspects::maxmana, 10.f);
    EXPECT_EQ(stats.mMana, 10.f);

    CPhysical owner;
    CStats owned(&owner);
    // The velocity has length 10; a speed of 5 halves it and keeps its direction, giving (3, 4).
    owner.SetVelocity(Vector2<float>(6.f, 8.f));
    owned.SetCurrAspect(Aspects::speed, 5.f);
    EXPECT_FLOAT_EQ(owner.GetVelocity().x, 3.f);
    EXPECT_FLOAT_EQ(owner.GetVelocity().y, 4.f);
    owned.SetCurrAspect(Aspects::radius, 1.5f);
    EXPECT_EQ(owner.GetCircleRadius(), 1.5f);
    EXPECT_EQ(owner.GetRectSize(), Vector2<float>(3.f, 3.f));

    // An owner without running effects gets no recomputation: its current values stay where they were.
    owned.SetBaseAspect(Aspects::maxhp, 300.f);
    EXPECT_EQ(owned.mBase[Aspects::maxhp], 300.f);
    EXPECT_EQ(owned.mCurrent[Aspects::maxhp], 100.f);
    // The cap is the current maximum of 100, not the base of 300.
    owned.SetHP(250.f);
    EXPECT_EQ(owned.mHP, 100.f);
}

TEST(CStatsTest, LoadReadsTheRecordsAttributeAndLerpBlendsThem)
{
    TestSupport::Cleaner();
    CXml xml(BRANNOC_FIXTURES "/Logic/stats-template.xml", "root");
    CStats min, max;
    min.Load(xml, "min");
    max.Load(xml, "max");
    EXPECT_EQ(min.mBase[Aspects::maxhp], 80.f);
    EXPECT_EQ(max.mBase[Aspects::maxhp], 120.f);
    EXPECT_EQ(min.mHP, 80.f);
    EXPECT_EQ(max.mMana, 0.f); // no maxmana element: 0
    EXPECT_EQ(min.mBase[Aspects::level], 0.f);
    EXPECT_EQ(max.mBase[Aspects::speed], 4.f);

    CStats blended;
    // A quarter of the way from min to max: 80 + 0.25 * (120 - 80) = 90, written to base, current
    // and hit points alike.
    blended.LerpContent(&min, &max, 0.25f);
    EXPECT_FLOAT_EQ(blended.mBase[Aspects::maxhp], 90.f);
    EXPECT_FLOAT_EQ(blended.mCurrent[Aspects::maxhp], 90.f);
    EXPECT_FLOAT_EQ(blended.mHP, 90.f);
    EXPECT_FLOAT_EQ(blended.mBase[Aspects::speed], 3.25f);

    CXml noHp(BRANNOC_FIXTURES "/Logic/stats-no-maxhp.xml", "root");
    // The root's own attribute is not a maxhp element.
    CStats stats;
    // A missing maxhp element loads as 0 and does not keep the default of 100, so the hit points
    // end at 0 too.
    stats.Load(noHp, "min");
    EXPECT_EQ(stats.mHP, 0.f);
}

} // namespace
