#include "Logic/Effects/CPinnedAbilityBatch.h"
#include "Logic/Effects/SAbilityInstance.h"
#include "Logic/CActor.h"
#include "Logic/CPhysicalRegistry.h"
#include "Logic/Effects/CExecutionContext.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <new>
#include <vector>

namespace {

class CExecutionContextTest : public testing::Test
{
protected:
    void SetUp() override
    {
        TestSupport::Cleaner();
        mCaster = mRegistry.Create<CActor>(L"caster");
        mCaster->mStats.mCurrent.Set(Aspects::level, 7.f);
        mCaster->mStats.mCurrent.Set(Aspects::intelligence, 30.f);
    }

    CPhysicalRegistry mRegistry;
    CActor* mCaster = nullptr;
};

TEST_F(CExecutionContextTest, PoolGrowsByBlocksAndReusesReleasedSlotsLast)
{
    CExecutionContext::Pool& pool = CExecutionContext::GetPool();
    ASSERT_EQ(pool.BlockCount(), 1u);
    std::vector<Memory::RefCntPtr<CExecutionContext>> live;
    for (int i = 0; i < 1025; ++i)
        live.emplace_back(CExecutionContext::Alloc(mCaster, mCaster, 1, nullptr));
    EXPECT_EQ(pool.BlockCount(), 2u);
    EXPECT_EQ(CExecutionContext::InstancesCount, 1025);

    // Released slots join the end of the free list: every slot of the new block comes first.
    CExecutionContext* first = live[0].Get();
    CExecutionContext* second = live[1].Get();
    live[0].Reset();
    live[1].Reset();
    EXPECT_EQ(CExecutionContext::InstancesCount, 1023);
    for (int i = 0; i < 1023; ++i) {
        live.emplace_back(CExecutionContext::Alloc(mCaster, mCaster, 1, nullptr));
        ASSERT_NE(live.back().Get(), first);
        ASSERT_NE(live.back().Get(), second);
    }
    live.emplace_back(CExecutionContext::Alloc(mCaster, mCaster, 1, nullptr));
    EXPECT_EQ(live.back().Get(), first);
    live.emplace_back(CExecutionContext::Alloc(mCaster, mCaster, 1, nullptr));
    EXPECT_EQ(live.back().Get(), second);
    EXPECT_EQ(pool.BlockCount(), 2u);

    live.clear();
    EXPECT_EQ(CExecutionContext::InstancesCount, 0);
}

TEST_F(CExecutionContextTest, CopiesTheCastersAspectsAndTheAbilityLevel)
{
    SAbilityInstance instance;
    instance.mLevel = 3;
    Memory::RefCntPtr<CExecutionContext> context = CExecutionContext::Alloc(mCaster, mCaster, &instance, nullptr);
    EXPECT_EQ(context->GetCaster(), mCaster);
    EXPECT_EQ(context->mAspects[Aspects::level], 3.f);
    EXPECT_EQ(context->mAspects[Aspects::intelligence], 30.f);

    // The copy does not follow the caster.
    mCaster->mStats.mCurrent.Set(Aspects::intelligence, 40.f);
    EXPECT_EQ(context->mAspects[Aspects::intelligence], 30.f);

    // "inject" runs at a level of its own; a physical without statistics gives the defaults.
    CPhysical* rock = mRegistry.Create<CPhysical>(L"rock");
    Memory::RefCntPtr<CExecutionContext> injected = CExecutionContext::Alloc(mCaster, rock, 5, nullptr);
    EXPECT_EQ(injected->mAspects[Aspects::level], 5.f);
    EXPECT_EQ(injected->mAspects[Aspects::intelligence], CAspectBatch()[Aspects::intelligence]);
}

TEST_F(CExecutionContextTest, APendingLevelBonusLiftsOneAbilityOnly)
{
    SAbilityInstance instance;
    instance.mLevel = 3;
    mCaster->SetNextAbilityLevelBonus(2);
    // A context made for an inject's own level leaves the bonus for the next ability.
    Memory::RefCntPtr<CExecutionContext> injected = CExecutionContext::Alloc(mCaster, mCaster, 4, nullptr);
    EXPECT_EQ(mCaster->GetNextAbilityLevelBonus(), 2);
    Memory::RefCntPtr<CExecutionContext> lifted = CExecutionContext::Alloc(mCaster, mCaster, &instance, nullptr);
    EXPECT_EQ(lifted->mAspects[Aspects::level], 5.f);
    EXPECT_EQ(mCaster->GetNextAbilityLevelBonus(), 0);
    Memory::RefCntPtr<CExecutionContext> next = CExecutionContext::Alloc(mCaster, mCaster, &instance, nullptr);
    EXPECT_EQ(next->mAspects[Aspects::level], 3.f);
}

TEST_F(CExecutionContextTest, StaysValidUntilTheCastersAspectsMovePastTheCopy)
{
    SAbilityInstance instance;
    instance.mLevel = 3;
    Memory::RefCntPtr<CExecutionContext> context = CExecutionContext::Alloc(mCaster, mCaster, &instance, nullptr);
    EXPECT_TRUE(context->StillValidFor(mCaster, &instance));

    // Setting the copy's level counted one change of its own, so one change of the caster is still covered.
    mCaster->mStats.mCurrent.Set(Aspects::strength, 12.f);
    EXPECT_TRUE(context->StillValidFor(mCaster, &instance));
    mCaster->mStats.mCurrent.Set(Aspects::strength, 13.f);
    EXPECT_FALSE(context->StillValidFor(mCaster, &instance));

    // A level raised since makes a new context due; so does a missing instance.
    Memory::RefCntPtr<CExecutionContext> fresh = CExecutionContext::Alloc(mCaster, mCaster, &instance, nullptr);
    instance.mLevel = 4;
    EXPECT_FALSE(fresh->StillValidFor(mCaster, &instance));
    EXPECT_FALSE(fresh->StillValidFor(mCaster, nullptr));
}

TEST_F(CExecutionContextTest, CasterPhysicalAndBatchAreHeldWeakly)
{
    alignas(CPinnedAbilityBatch) static unsigned char storage[sizeof(CPinnedAbilityBatch)];
    CPinnedAbilityBatch* batch = new (storage) CPinnedAbilityBatch(nullptr);
    SAbilityInstance instance;
    instance.mLevel = 2;
    Memory::RefCntPtr<CExecutionContext> context = CExecutionContext::Alloc(mCaster, mCaster, &instance, batch);
    EXPECT_EQ(context->GetPinnedBatch(), batch);

    // A bullet still flies with the context after its caster is gone.
    mRegistry.DestroyPhysical(mCaster);
    EXPECT_EQ(context->GetCaster(), nullptr);
    EXPECT_EQ(context->GetPhysical(), nullptr);
    EXPECT_EQ(context->mAspects[Aspects::level], 2.f);

    // The player's batch goes, and a new player's batch lands at the same address: it is not taken for the old.
    batch->~CPinnedAbilityBatch();
    EXPECT_EQ(context->GetPinnedBatch(), nullptr);
    CPinnedAbilityBatch* again = new (storage) CPinnedAbilityBatch(nullptr);
    ASSERT_EQ(again, batch);
    EXPECT_EQ(context->GetPinnedBatch(), nullptr);
    again->~CPinnedAbilityBatch();
}

} // namespace
