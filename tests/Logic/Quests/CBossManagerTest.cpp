// Boss fights: started by a player coming strictly within a traced boss's radius, the first traced boss first,
// ended by the boss's death (its trace goes too), a weak reference to a boss destroyed by other means, and the
// "set-boss" lines of a saved game.

#include "Logic/AI/CAIScheme.h"
#include "Logic/AI/CAISchemeManager.h"
#include "Logic/AI/CActorAI.h"
#include "Logic/CEnemy.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/CPlayer.h"
#include "Logic/CPlayerManager.h"
#include "Logic/Quests/CBossManager.h"
#include "Logic/WorldFixture.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

class BossManagerTest : public WorldFixture
{
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        mBosses = CBossManager::GetSingleton();
        mPlayer = mPhysicals->CreatePlayer(L"player0");
        CPlayerManager::GetSingleton()->RegisterPlayer(mPlayer, 0);
        mPlayer->SetPosition(Vector2<float>(0.f, 0.f), true);
    }

    CEnemy* Enemy(const std::wstring& id, float x)
    {
        CEnemy* enemy = mPhysicals->CreateEnemy(id);
        enemy->SetPosition(Vector2<float>(x, 0.f), true);
        return enemy;
    }

    CBossManager* mBosses = nullptr;
    CPlayer* mPlayer = nullptr;
};

TEST_F(BossManagerTest, APlayerWithinTheRadiusStartsTheFirstFightAndTheBossDeathEndsIt)
{
    CEnemy* first = Enemy(L"chief", 5.f);
    CEnemy* second = Enemy(L"shaman", 5.f);
    mBosses->Trace(L"chief", "melee-chaser", 3.f, "");
    mBosses->Trace(L"shaman", "", 3.f, "");
    mBosses->FrameStarted(0.025f);
    EXPECT_EQ(mBosses->GetBoss(), nullptr);
    // Exactly at the radius: nothing; slightly inside both: the first traced one.
    mPlayer->SetPosition(Vector2<float>(2.f, 0.f), true);
    mBosses->FrameStarted(0.025f);
    EXPECT_EQ(mBosses->GetBoss(), nullptr);
    mPlayer->SetPosition(Vector2<float>(2.01f, 0.f), true);
    mBosses->FrameStarted(0.025f);
    EXPECT_EQ(mBosses->GetBoss(), first);
    ASSERT_NE(first->GetAI()->GetScheme(), nullptr);
    EXPECT_EQ(first->GetAI()->GetScheme(), CAISchemeManager::GetSingleton()->GetScheme(L"melee-chaser"));
    EXPECT_EQ(mBosses->SerializeLivingBosses(), "set-boss chief melee-chaser 3 \nset-boss shaman  3 \n");

    // The other traced boss dying changes nothing; the boss dying ends the fight and its trace.
    mBosses->EnemyDied(second);
    EXPECT_EQ(mBosses->GetBoss(), first);
    mBosses->EnemyDied(first);
    EXPECT_EQ(mBosses->GetBoss(), nullptr);
    EXPECT_EQ(mBosses->SerializeLivingBosses(), "set-boss shaman  3 \n");
    mBosses->FrameStarted(0.025f);
    EXPECT_EQ(mBosses->GetBoss(), second);
}

TEST_F(BossManagerTest, ABossDestroyedOtherwiseLeavesNoBoss)
{
    CEnemy* boss = Enemy(L"brute", 1.f);
    mBosses->StartBossFight(boss);
    EXPECT_EQ(mBosses->GetBoss(), boss);
    mPhysicals->DestroyPhysical(boss);
    EXPECT_EQ(mBosses->GetBoss(), nullptr);
    // A trace naming nothing is skipped; a map switch forgets every trace.
    mBosses->Trace(L"ghost", "", 10.f, "");
    mBosses->FrameStarted(0.025f);
    mBosses->FrameStarted(0.025f);
    EXPECT_EQ(mBosses->GetBoss(), nullptr);
    mBosses->Clear();
    EXPECT_TRUE(mBosses->GetTraced().empty());
}

TEST_F(BossManagerTest, RadiiAreWrittenAsAStreamWritesThem)
{
    mBosses->Clear();
    mBosses->Trace(L"a", "x", 3.25f, "data/music/boss.xml");
    mBosses->Trace(L"b", "x", 10.f, "");
    mBosses->Trace(L"c", "x", 1.234567f, "");
    EXPECT_EQ(mBosses->SerializeLivingBosses(),
              "set-boss a x 3.25 data/music/boss.xml\nset-boss b x 10 \nset-boss c x 1.23457 \n");
}

} // namespace
