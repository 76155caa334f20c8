// Players made by the player manager from the game's player files, replaced by number through "new-player", and
// their experience and levels through the game's level table (level 2 after 100, 3 after 350, 4 after 720; one
// skill point each).

#include "Commands/CCommands.h"
#include "Commands/LogicCommands.h"
#include "Console/CConsole.h"
#include "GUI/Messages/CMessageSystem.h"
#include "Logic/CLogic.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/CPlayer.h"
#include "Logic/CPlayerManager.h"
#include "Logic/WorldFixture.h"
#include "TestSupport.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

// Over a world (the world fixture) or, for the console commands, the game.
template <typename Base> class PlayerManagerFixture : public Base
{
protected:
    void SetUp() override
    {
        Base::SetUp();
        mPlayers = CPlayerManager::GetSingleton();
        mPhysicals = CPhysicalManager::GetSingleton();
    }

    std::wstring Run(const std::wstring& line) { return TestSupport::RunLine(line); }

    size_t Messages() const
    {
        CMessageSystem* messages = CMessageSystem::GetSingleton();
        return messages->mMessages.size() + messages->mPending.size();
    }

    CPlayerManager* mPlayers = nullptr;
    CPhysicalManager* mPhysicals = nullptr;
};

using PlayerManagerTest = PlayerManagerFixture<WorldFixture>;

// "new-player" and "add-xp" run in the game's command interpreter, with the console and the logic controller.
class GameWithConsole : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TestSupport::HeadlessGame();
        CLogic::GetSingleton();
        CConsole::GetSingleton();
        RegisterLogicCommands();
    }
};
using PlayerManagerCommandsTest = PlayerManagerFixture<GameWithConsole>;

TEST_F(PlayerManagerCommandsTest, NewPlayerReplacesThePlayerOfItsNumberUnderItsId)
{
    EXPECT_EQ(Run(L"new-player"), L"");
    CPlayer* first = mPlayers->GetPlayerByNumber(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetUniqueId(), L"player0");
    EXPECT_EQ(mPhysicals->GetPhysicalById(L"player0"), first);
    EXPECT_EQ(mPlayers->GetPlayerByNumber(1), nullptr);

    // Again: the old one is gone and the new one answers to "player0". The number changes hands once, so the
    // roster's "not found" warning comes once, not for the old player and again for the new one.
    testing::internal::CaptureStderr();
    EXPECT_EQ(Run(L"new-player 0"), L"");
    const std::string said = testing::internal::GetCapturedStderr();
    const std::string notFound = "player not found in mPlayer\n";
    const size_t once = said.find(notFound);
    EXPECT_NE(once, std::string::npos) << said;
    EXPECT_EQ(said.find(notFound, once + 1), std::string::npos) << said;
    CPlayer* second = mPlayers->GetPlayerByNumber(0);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetUniqueId(), L"player0");
    EXPECT_EQ(mPhysicals->GetPhysicalById(L"player0"), second);
    EXPECT_EQ(mPlayers->GetPlayerCount(), 1u);
    size_t players = 0;
    for (CPhysical* physical : mPhysicals->GetPhysicals())
        players += dynamic_cast<CPlayer*>(physical) != nullptr;
    EXPECT_EQ(players, 1u);

    EXPECT_EQ(Run(L"new-player 1"), L"");
    ASSERT_NE(mPlayers->GetPlayerByNumber(1), nullptr);
    EXPECT_EQ(mPlayers->GetPlayerByNumber(1)->GetUniqueId(), L"player1");
    EXPECT_NE(mPlayers->GetPlayerByNumber(1)->GetGenre(), second->GetGenre());

    for (const wchar_t* line : {L"new-player 2", L"new-player -1", L"new-player one", L"new-player 4294967296"}) {
        SCOPED_TRACE(line);
        EXPECT_EQ(Run(line), L"usage: new-player [0|1]");
        EXPECT_EQ(mPlayers->GetPlayerCount(), 2u);
    }
    EXPECT_EQ(mPlayers->LoadPlayer(2), nullptr);
}

TEST_F(PlayerManagerTest, ReplacingInsideAWorldPassFreesTheIdAtOnce)
{
    CPlayer* first = mPlayers->LoadPlayer(0);
    ASSERT_NE(first, nullptr);
    CPlayer* second = nullptr;
    {
        CPhysicalRegistry::SPass pass(mPhysicals->GetRegistry());
        second = mPlayers->LoadPlayer(0);
        ASSERT_NE(second, nullptr);
        EXPECT_TRUE(first->IsMarkedForDelete());
        // The one replaced still lives until the step, but it is no player of the game any more.
        EXPECT_TRUE(mPlayers->VerifyKnownPhysical(second));
        EXPECT_FALSE(mPlayers->VerifyKnownPhysical(first));
        EXPECT_FALSE(mPlayers->VerifyKnownPhysical(mPhysicals->CreatePhysical(L"player1")));
        EXPECT_FALSE(mPlayers->VerifyKnownPhysical(nullptr));
    }
    EXPECT_EQ(second->GetUniqueId(), L"player0");
    EXPECT_EQ(mPhysicals->GetPhysicalById(L"player0"), second);
    mPhysicals->FrameStarted(0.025f);
    EXPECT_EQ(mPlayers->GetPlayerByNumber(0), second);
}

TEST_F(PlayerManagerTest, ExperienceRaisesLevelsThroughTheTable)
{
    CPlayer* player = mPlayers->LoadPlayer(0);
    ASSERT_NE(player, nullptr);
    const float maxhp = player->mStats.mBase[Aspects::maxhp];
    const size_t messages = Messages();

    // Exactly the requirement is not enough.
    player->XPGained(100.f, false, true);
    EXPECT_EQ(player->GetLevel(), 1);
    EXPECT_FLOAT_EQ(player->XPRequired(), 100.f);
    player->XPGained(1.f, false, true);
    EXPECT_EQ(player->GetLevel(), 2);
    EXPECT_FLOAT_EQ(player->mStats.mBase[Aspects::maxhp], maxhp + 5.f);
    EXPECT_EQ(player->mSkillPoints, 1);
    EXPECT_EQ(Messages(), messages + 2);
    EXPECT_FLOAT_EQ(player->XPPreviouslyRequired(), 100.f);
    EXPECT_FLOAT_EQ(player->XPRequired(), 350.f);

    // Two levels at once, each with its messages and points.
    player->XPGained(620.f, false, true);
    EXPECT_EQ(player->GetLevel(), 4);
    EXPECT_EQ(player->mSkillPoints, 3);
    EXPECT_EQ(Messages(), messages + 6);
    EXPECT_FLOAT_EQ(player->mStats.mBase[Aspects::maxhp], maxhp + 15.f);

    // Restored experience: levels and hit points without messages or points.
    player->XPGained(1000.f, true, true);
    EXPECT_GT(player->GetLevel(), 4);
    EXPECT_EQ(player->mSkillPoints, 3);
    EXPECT_EQ(Messages(), messages + 6);
}

TEST_F(PlayerManagerTest, ExperienceSaturates)
{
    CPlayer* player = mPlayers->LoadPlayer(0);
    ASSERT_NE(player, nullptr);
    player->XPGained(std::numeric_limits<float>::quiet_NaN(), true, true);
    EXPECT_EQ(player->GetXP(), 0.f);
    EXPECT_EQ(player->GetLevel(), 1);
    player->XPGained(-50.f, true, true);
    EXPECT_EQ(player->GetXP(), 0.f);
    // Beyond every level of the table, and the loop ends at the last one.
    player->XPGained(std::numeric_limits<float>::infinity(), true, true);
    EXPECT_TRUE(std::isfinite(player->GetXP()));
    const int last = player->GetLevel();
    EXPECT_GT(last, 4);
    player->XPGained(1e30f, true, true);
    EXPECT_EQ(player->GetLevel(), last);
}

TEST_F(PlayerManagerTest, ExperienceIsSharedUnlessSkillPointsAreIgnored)
{
    CPlayer* first = mPlayers->LoadPlayer(0);
    CPlayer* second = mPlayers->LoadPlayer(1);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    mPlayers->XPGained(100.f, false, true);
    EXPECT_FLOAT_EQ(first->GetXP(), 50.f);
    EXPECT_FLOAT_EQ(second->GetXP(), 50.f);
    mPlayers->XPGained(100.f, true, true);
    EXPECT_FLOAT_EQ(first->GetXP(), 150.f);
    EXPECT_FLOAT_EQ(second->GetXP(), 150.f);
}

TEST_F(PlayerManagerCommandsTest, AddXPReadsItsValueAndFlags)
{
    CPlayer* first = mPlayers->LoadPlayer(0);
    CPlayer* second = mPlayers->LoadPlayer(1);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    const struct
    {
        const wchar_t* mLine;
        const wchar_t* mPrinted;
        float mEach; // each player's total after the line
    } cases[] = {
        {L"add-xp", L"usage: add-xp value [ignore-skill-points] [silent]", 0.f},
        {L"add-xp lots", L"failed to parse value: lots", 0.f},
        {L"add-xp nan", L"failed to parse value: nan", 0.f},
        {L"add-xp 40", L"", 20.f},
        {L"add-xp 30 silent ignore-skill-points", L"", 50.f},
        {L"add-xp 10 other words", L"", 55.f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mLine);
        EXPECT_EQ(Run(c.mLine), c.mPrinted);
        EXPECT_FLOAT_EQ(first->GetXP(), c.mEach);
        EXPECT_FLOAT_EQ(second->GetXP(), c.mEach);
    }
    // Saved experience comes back without points.
    Run(L"add-xp 250 ignore-skill-points silent");
    EXPECT_EQ(first->GetLevel(), 2);
    EXPECT_EQ(first->mSkillPoints, 0);
}

TEST_F(PlayerManagerTest, GodModeKeepsThePlayerAliveAndRegenerates)
{
    CPlayer* player = mPlayers->LoadPlayer(0);
    ASSERT_NE(player, nullptr);
    mPlayers->SetGodMode(true);
    player->mStats.DoDamage(player->mStats.mHP + 50.f);
    EXPECT_EQ(player->mStats.mHP, 0.f);
    EXPECT_FALSE(player->IsKilled());
    EXPECT_EQ(mPlayers->GetPlayerByNumber(0), player);
    player->Update(0.5f);
    EXPECT_NEAR(player->mStats.mHP, 10.f, 1e-3f);

    // Without it the same blow kills.
    mPlayers->SetGodMode(false);
    player->mStats.DoDamage(player->mStats.mHP + 50.f);
    EXPECT_TRUE(player->IsKilled());
}

} // namespace
