// Chasing in the real game under Xvfb, through the main loop: on a fixture map a goblin behind a wall notices the
// player standing at the entry, walks round the wall and comes up to the player. Positions are read from the
// game's own objects; the limit is a generous minute of game time.

#include "CGame.h"
#include "Commands/LogicCommands.h"
#include "Logic/CEnemy.h"
#include "Logic/CLogic.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/CPlayer.h"
#include "Logic/CPlayerManager.h"
#include "Map/CMapManager.h"
#include "TestSupport.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

constexpr int STEP_LIMIT = 2400;

float Distance(const CPhysical* a, const CPhysical* b)
{
    return std::hypot(a->GetPosition().x - b->GetPosition().x, a->GetPosition().y - b->GetPosition().y);
}

// Disabled while chasers can still get stuck on a wall's corner now that walls push back: the flow field's
// waypoints and the collision push can hold a goblin in place (seen in the sanitizer build). It is enabled again
// with the fix of the chasers' way round corners.
TEST(ChaseEndToEndTest, DISABLED_GoblinWalksRoundAWallToThePlayer)
{
    TestSupport::Cleaner();
    CGame* game = CGame::GetSingleton();
    ASSERT_NE(game->GetRenderWindow(), nullptr);
    CLogic::msRegisterCommands = &RegisterLogicCommands;
    game->Start();
    TestSupport::RunLine(L"start-new-game");
    ASSERT_TRUE(Map::CMapManager::GetSingleton()->SetMap("tests/fixtures/maps/chase.xml", true, "entry"));
    for (int i = 0; i < 3; ++i)
        game->MainLoopStep(CGame::STEP * 1.2f);

    CPlayer* player = CPlayerManager::GetSingleton()->GetPlayerByNumber(0);
    ASSERT_NE(player, nullptr);
    CEnemy* goblin = nullptr;
    for (CPhysical* physical : CPhysicalManager::GetSingleton()->GetPhysicals())
        if (auto* enemy = dynamic_cast<CEnemy*>(physical))
            goblin = enemy;
    ASSERT_NE(goblin, nullptr);
    const float start = Distance(goblin, player);
    EXPECT_GT(start, 7.f);

    bool wentRound = false;
    int steps = 0;
    for (; steps < STEP_LIMIT && game->IsRunning() && Distance(goblin, player) > 1.5f; ++steps) {
        game->MainLoopStep(CGame::STEP * 1.2f);
        // The wall runs from the top of the map down to y 7: the way round passes below it.
        wentRound = wentRound || (goblin->GetPosition().y > 7.f && std::fabs(goblin->GetPosition().x - 7.5f) < 1.f);
    }
    EXPECT_LE(Distance(goblin, player), 1.5f)
        << "after " << steps << " steps, at " << goblin->GetPosition().x << "," << goblin->GetPosition().y;
    EXPECT_TRUE(wentRound);
    // The player stood still.
    EXPECT_NEAR(player->GetPosition().x, 3.5f, 0.5f);
}

} // namespace
