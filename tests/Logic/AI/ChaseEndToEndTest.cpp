// Chasing in the real game under Xvfb, through the main loop: on a fixture map a goblin behind a wall, awake (it
// has noticed the player standing at the entry), walks round the wall and comes up to the player. Positions are read
// from the game's own objects; the limit is a generous minute of game time. Events come from the test's own source, not
// from the shared display: there a window opened by another test takes the keyboard focus, and the game stands
// still while it has none.

#include "CGame.h"
#include "Logic/AI/CActorAI.h"
#include "Logic/CEnemy.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/CPlayer.h"
#include "Logic/CPlayerManager.h"
#include "Map/CMapManager.h"
#include "RealLoopTest.h"
#include "TestSupport.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

float Distance(const CPhysical* a, const CPhysical* b)
{
    return std::hypot(a->GetPosition().x - b->GetPosition().x, a->GetPosition().y - b->GetPosition().y);
}

using ChaseEndToEndTest = TestSupport::RealLoopTest;

TEST_F(ChaseEndToEndTest, GoblinWalksRoundAWallToThePlayer)
{
    TestSupport::RunLine(L"start-new-game");
    ASSERT_TRUE(Map::CMapManager::GetSingleton()->SetMap("tests/fixtures/maps/chase.xml", true, "entry"));
    Steps(3);

    CPlayer* player = CPlayerManager::GetSingleton()->GetPlayerByNumber(0);
    ASSERT_NE(player, nullptr);
    CEnemy* goblin = nullptr;
    for (CPhysical* physical : CPhysicalManager::GetSingleton()->GetPhysicals())
        if (auto* enemy = dynamic_cast<CEnemy*>(physical))
            goblin = enemy;
    ASSERT_NE(goblin, nullptr);
    EXPECT_GT(Distance(goblin, player), 7.f);
    // Further than a goblin notices a player on its own: awake, as once it has seen him or been hurt, it chases him
    // from any distance.
    ASSERT_NE(goblin->GetAI(), nullptr);
    goblin->GetAI()->mData.mAwake = true;

    bool wentRound = false;
    const bool reached = WaitFor([&] {
        // The wall runs from the top of the map down to y 7: the way round passes below it.
        wentRound = wentRound || (goblin->GetPosition().y > 7.f && std::fabs(goblin->GetPosition().x - 7.5f) < 1.f);
        return Distance(goblin, player) <= 1.5f;
    });
    EXPECT_TRUE(reached) << "at " << goblin->GetPosition().x << "," << goblin->GetPosition().y;
    EXPECT_TRUE(wentRound);
    // The player stood still.
    EXPECT_NEAR(player->GetPosition().x, 3.5f, 0.5f);
}

} // namespace
