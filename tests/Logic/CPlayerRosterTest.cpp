#include "TestSupport.h"

#include "Logic/CPlayer.h"
#include "Logic/CPlayerRoster.h"

#include <memory>
#include <string>

namespace {

// The roster on its own, without the player-manager singleton.
TEST(CPlayerRosterTest, PlayersByNumberWithReplacementAndLeaving)
{
    CPlayerRoster roster;
    auto first = std::make_unique<CPlayer>();
    auto second = std::make_unique<CPlayer>();
    auto third = std::make_unique<CPlayer>();
    const std::string notFound = "warning: CPlayerManager::UnregisterPlayer(CPlayer*) - player not found in mPlayer\n";
    // Each number's first registration finds nobody to replace and says so.
    testing::internal::CaptureStderr();
    roster.RegisterPlayer(first.get(), 0);
    roster.RegisterPlayer(second.get(), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), notFound + notFound);
    EXPECT_EQ(roster.GetPlayerByNumber(0), first.get());
    EXPECT_EQ(roster.GetPlayerByNumber(1), second.get());
    EXPECT_EQ(roster.GetPlayerByNumber(2), nullptr);
    EXPECT_EQ(roster.GetPlayerCount(), 2u);

    // A taken number passes to the newcomer; the one replaced is nobody's player any more.
    testing::internal::CaptureStderr();
    roster.RegisterPlayer(third.get(), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(roster.GetPlayerByNumber(0), third.get());
    EXPECT_EQ(first->mNumber, -1);
    EXPECT_EQ(roster.MovePlayersToFirstPlayer(), 2);

    EXPECT_TRUE(roster.IsRegistered(third.get()));
    EXPECT_FALSE(roster.IsRegistered(first.get()));
    EXPECT_FALSE(roster.IsRegistered(nullptr));

    roster.UnregisterPlayer(second.get());
    EXPECT_EQ(second->mNumber, -1);
    EXPECT_EQ(roster.GetPlayerByNumber(1), nullptr);
    EXPECT_FALSE(roster.IsRegistered(second.get()));

    testing::internal::CaptureStderr();
    roster.UnregisterPlayer(first.get());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), notFound);
    EXPECT_EQ(roster.GetPlayerCount(), 1u);
    roster.UnregisterPlayer(third.get());
}

TEST(CPlayerRosterTest, OthersGatherAtPlayerZeroAndShareGodMode)
{
    CPlayerRoster roster;
    auto one = std::make_unique<CPlayer>();
    auto zero = std::make_unique<CPlayer>();
    one->SetPosition(Vector2<float>(40.f, 40.f));
    zero->SetPosition(Vector2<float>(3.f, 4.f));
    roster.RegisterPlayer(one.get(), 1);
    // Without player 0 nobody moves.
    EXPECT_EQ(roster.MovePlayersToFirstPlayer(), 1);
    EXPECT_EQ(one->GetPosition(), Vector2<float>(40.f, 40.f));
    // Registered first, player 1 lands exactly on player 0.
    roster.RegisterPlayer(zero.get(), 0);
    EXPECT_EQ(roster.MovePlayersToFirstPlayer(), 2);
    EXPECT_EQ(one->GetPosition(), Vector2<float>(3.f, 4.f));
    EXPECT_EQ(zero->GetPosition(), Vector2<float>(3.f, 4.f));

    roster.SetGodMode(true);
    EXPECT_TRUE(one->IsGodMode());
    EXPECT_TRUE(zero->IsGodMode());
    roster.UnregisterPlayer(one.get());
    roster.UnregisterPlayer(zero.get());
}

// The check stays on in every build, Release included.
TEST(CPlayerRosterDeathTest, NullPlayerStopsTheProgram)
{
    EXPECT_DEATH(CPlayerRoster().RegisterPlayer(nullptr, 0), "check failed: player != nullptr");
}

} // namespace
