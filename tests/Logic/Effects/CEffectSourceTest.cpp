/*
 * Checks how a CEffectSource tells what lies behind an effect. A source has a primary and a
 * secondary record, and the secondary can lead on to a next source, so the tests build short
 * chains and ask which actor DeterminePhysicalSource finds and what PrintToStderr writes. The
 * physicals belong to a registry and are destroyed in the middle of a test, because a source has
 * to cope with an object that is gone. Instance counts show what keeps a source or an applied
 * effect alive.
 */
#include "Logic/Abilities/CAbility.h"
#include "Logic/CActor.h"
#include "Logic/CPhysicalRegistry.h"
#include "Logic/Effects/CEffectSource.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

class CEffectSourceTest : public testing::Test
{
protected:
    void SetUp() override { TestSupport::Cleaner(); }

    // What the source prints with that indent.
    static std::string Printed(const Memory::RefCntPtr<CEffectSource>& source, int indent = 0)
    {
        testing::internal::CaptureStderr();
        source->PrintToStderr(indent);
        return testing::internal::GetCapturedStderr();
    }

    // The printed form of %p differs between platforms, so the expected text is built with the
    // same format instead of being written out.
    static std::string Address(const void* object)
    {
        char text[64];
        snprintf(text, sizeof(text), "%p", object);
        return text;
    }

    CPhysicalRegistry mRegistry;
};

TEST_F(CEffectSourceTest, ABulletsChainLeadsToItsActorWhileTheActorLives)
{
    CAbility ability;
    ability.SetName(L"Fireball");
    CActor* hero = mRegistry.Create<CActor>(L"hero");
    hero->SetPosition({2.f, 3.f});
    CPhysical* bullet = mRegistry.Create<CPhysical>(L"");
    bullet->SetPosition({4.5f, 1.f});

    // The performer's source for the cast, and the bullet's own, chained to it.
    Memory::RefCntPtr<CEffectSource> cast = new CEffectSource(&ability);
    cast->mSecondary.Set(hero);
    Memory::RefCntPtr<CEffectSource> own = new CEffectSource(CEffectSource::KIND_BULLET, bullet);
    own->mSecondary.SetNext(cast);
    // The search passes over the bullet and the ability, follows the link from own to cast and
    // ends at the actor in cast's secondary record.
    EXPECT_EQ(own->DeterminePhysicalSource(), hero);
    // The next source is printed one tab deeper. The bullet's name is empty, so no name in
    // parentheses follows its address, as it does for the hero.
    EXPECT_EQ(Printed(own), "prim: Bullet: " + Address(bullet) +
                                " at 4.500000, 1.000000\n"
                                "sec:  Next: \n"
                                "\tprim: Ability: Fireball\n"
                                "\tsec:  Actor: " +
                                Address(hero) + " (hero) at 2.000000, 3.000000\n");

    // The bullet goes: its owner invalidates its source, and the chain still leads to the actor.
    mRegistry.DestroyPhysical(bullet);
    own->Invalidate();
    EXPECT_FALSE(own->mValid);
    // Invalidate gives up the bullet in the primary record but keeps the secondary link, on which
    // the way to the actor depends.
    EXPECT_EQ(own->DeterminePhysicalSource(), hero);
    EXPECT_EQ(Printed(own).rfind("prim: Bullet: (gone)\nsec:  Next: \n", 0), 0u);

    // The actor goes too: nothing is behind the source any more, and nothing is read through a dead pointer.
    mRegistry.DestroyPhysical(hero);
    EXPECT_EQ(own->DeterminePhysicalSource(), nullptr);
    EXPECT_EQ(Printed(own, 1), "\tprim: Bullet: (gone)\n"
                               "\tsec:  Next: \n"
                               "\t\tprim: Ability: Fireball\n"
                               "\t\tsec:  Actor: (gone)\n");
}

TEST_F(CEffectSourceTest, EveryKindPrintsItsLineWithoutItsObject)
{
    CPhysical* rock = mRegistry.Create<CPhysical>(L"rock");
    CPhysical* detector = mRegistry.Create<CPhysical>(L"");
    Memory::RefCntPtr<CAppliedEffect> applied = new CAppliedEffect;
    applied->mEffectOffset = 17;

    struct SCase
    {
        const char* mWhat;
        Memory::RefCntPtr<CEffectSource> mSource;
        std::string mPrinted;
    };
    // Starts from a source with both records unset and lets fill change it, so that a case states
    // only what it needs.
    auto make = [](auto&& fill) {
        Memory::RefCntPtr<CEffectSource> source = new CEffectSource;
        fill(*source);
        return source;
    };
    // Two wordings are kept apart: "(none)" for a record that has a kind but was given no object,
    // and "(gone)" for an object that was there and is lost. The checks after the loop use cases 3
    // and 4 by index, so a new case belongs behind them.
    const SCase cases[] = {
        {"new", make([](CEffectSource&) {}), "prim: NONE\nsec:  NONE\n"},
        // The player controller's source for key-sequence feedback names no ability.
        {"casting", make([](CEffectSource& s) { s.mPrimary.mKind = CEffectSource::KIND_CASTING_ABILITY; }),
         "prim: Casting ability: (none)\nsec:  NONE\n"},
        {"delaying", make([](CEffectSource& s) {
             // The cast gives the null pointer a type, so that the form of Set for abilities is
             // chosen.
             s.mPrimary.Set(CEffectSource::KIND_DELAYING_ABILITY, static_cast<CAbility*>(nullptr));
         }),
         "prim: Delaying ability: (none)\nsec:  NONE\n"},
        {"applied and null next", make([&](CEffectSource& s) {
             s.mPrimary.Set(applied);
             s.mSecondary.SetNext(nullptr);
         }),
         "prim: AE for offset 17\nsec:  Next: NULL\n"},
        {"generic and detector", make([&](CEffectSource& s) {
             s.mPrimary.Set(CEffectSource::KIND_PHYSICAL, rock);
             s.mSecondary.Set(CEffectSource::KIND_DETECTOR, detector);
         }),
         "prim: Generic physical: " + Address(rock) + " (rock)\nsec:  Detector/explosion: " + Address(detector) +
             " at 0.000000, 0.000000\n"},
        {"unknown kind", make([](CEffectSource& s) { s.mPrimary.mKind = 12; }), "prim: unknown kind 12\nsec:  NONE\n"},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(Printed(c.mSource), c.mPrinted) << c.mWhat;

    mRegistry.DestroyPhysical(rock);
    mRegistry.DestroyPhysical(detector);
    EXPECT_EQ(Printed(cases[4].mSource), "prim: Generic physical: (gone)\nsec:  Detector/explosion: (gone)\n");

    // An applied effect holds its own source: invalidating the source lets go of the applied effect.
    applied.Reset();
    // The local pointer is released, so the one instance left is held by the source in case 3.
    // Invalidating that source has to bring the count to 0.
    EXPECT_EQ(CAppliedEffect::InstancesCount, 1);
    cases[3].mSource->Invalidate();
    EXPECT_EQ(CAppliedEffect::InstancesCount, 0);
    EXPECT_EQ(Printed(cases[3].mSource), "prim: AE: (gone)\nsec:  Next: NULL\n");
}

TEST_F(CEffectSourceTest, ActorsOnBothRecordsConfuseAndTheSecondaryWins)
{
    CActor* first = mRegistry.Create<CActor>(L"first");
    CActor* second = mRegistry.Create<CActor>(L"second");
    const int before = CEffectSource::InstancesCount;
    {
        Memory::RefCntPtr<CEffectSource> behind = new CEffectSource(CEffectSource::KIND_ACTOR, second);
        Memory::RefCntPtr<CEffectSource> source = new CEffectSource;
        source->mPrimary.Set(first);
        source->mSecondary.SetNext(behind);
        testing::internal::CaptureStderr();
        // The primary record names first, while the chain leads to second. Two different
        // candidates give the message, and the one from the secondary record is returned.
        EXPECT_EQ(source->DeterminePhysicalSource(), second);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "ah! confused while determining physical source!\n");

        // Only the primary leads anywhere once the other actor is gone.
        mRegistry.DestroyPhysical(second);
        testing::internal::CaptureStderr();
        EXPECT_EQ(source->DeterminePhysicalSource(), first);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        // The two are source and behind. Destroying the actor did not remove the source that named
        // it.
        EXPECT_EQ(CEffectSource::InstancesCount, before + 2);
    }
    // The chain kept the source behind it alive, and no longer.
    EXPECT_EQ(CEffectSource::InstancesCount, before);
}

} // namespace
