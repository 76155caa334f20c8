// Ability trees in the real game in this process under Xvfb, through the main loop: player 0 on our first map is
// given skill points and a few levels, buys its way down the special tree with "buy-ability" to the seeker bolt
// and the wisp summoning, calls the wisps through their key sequence, then fires the seeker bolt straight ahead at
// a goblin held still off to the side: only a bolt that turns towards it can hurt it. Every wait is on the game's
// state with a generous limit; shots show the wisps and the hit.

#include "Commands/CCommands.h"
#include "Input/CBindManager.h"
#include "Logic/CPlayerController.h"
#include "Logic/Abilities/CAbilityPerformer.h"
#include "Logic/CActor.h"
#include "Logic/CLogic.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/CPlayer.h"
#include "Logic/CPlayerManager.h"
#include "RealLoopTest.h"
#include "TestSupport.h"
#include "Utils/Maths.h"
#include "Utils/Memory/CSafePtr.h"

#include <gtest/gtest.h>

namespace {

class AbilityTreesEndToEnd : public TestSupport::RealLoopTest
{
protected:
    void SetUp() override
    {
        mShotPrefix = "ability-trees-";
        RealLoopTest::SetUp();
    }

    static bool Owns(CPlayer* player, const char* node)
    {
        const int tree = player->FindAbilityTree("special");
        return player->FindOwnedInstance(player->GetTreeNode(tree, player->FindAbilityInTree(tree, node))) >= 0;
    }

    static int LivingSummons(CPlayer* player)
    {
        int living = 0;
        for (const CSummonContainer::SSummonedActor& summon : player->mSummons.mSummoned)
            if (summon.mActor && !summon.mActor->IsDead())
                ++living;
        return living;
    }
};

TEST_F(AbilityTreesEndToEnd, BoughtWispsAreSummonedAndTheSeekerBoltTurnsOntoAGoblinAside)
{
    ASSERT_NO_FATAL_FAILURE(StartNewGame());
    CCommands* commands = CCommands::GetSingleton();
    CPlayer* player = CPlayerManager::GetSingleton()->GetPlayerByNumber(0);
    ASSERT_NE(player, nullptr);

    // Without the player level the seeker bolt stays locked even with points to spare.
    commands->ParseCommand(L"add-skill-points player0 5");
    commands->ParseCommand(L"buy-ability player0 special quickshot");
    commands->ParseCommand(L"buy-ability player0 special seeker-bolt");
    EXPECT_FALSE(Owns(player, "seeker-bolt"));
    for (int guard = 0; guard < 10 && player->GetLevel() < 3; ++guard)
        commands->ParseCommand(L"add-xp " + std::to_wstring(player->XPRequired() - player->GetXP() + 1.f) +
                               L" ignore-skill-points silent");
    ASSERT_GE(player->GetLevel(), 3);
    for (const wchar_t* node : {L"seeker-bolt", L"summon-wisps"})
        commands->ParseCommand(std::wstring(L"buy-ability player0 special ") + node);
    ASSERT_TRUE(Owns(player, "quickshot"));
    ASSERT_TRUE(Owns(player, "seeker-bolt"));
    ASSERT_TRUE(Owns(player, "summon-wisps"));
    EXPECT_EQ(player->mSkillPoints, 2);
    Steps(5);

    // The wisps, through the summoning's key sequence.
    player->mStats.mMana = player->mStats.GetCurrAspects()[Aspects::maxmana];
    Enter({3, 2});
    EXPECT_EQ(player->GetController()->GetLastResult(), CAbilityPerformer::RESULT_PERFORMED);
    ASSERT_TRUE(WaitFor([&] { return LivingSummons(player) > 0; }));
    Steps(10);
    Shot("wisps");

    // A goblin ahead and to the right of the player, held still; the player faces straight ahead, so that the
    // bolt flies off past the goblin unless it turns.
    player->SetRotation(RotationFromVector(Vector2<float>(0.f, -1.f)));
    const Vector2<float> at = player->GetPosition();
    commands->ParseCommand(L"spawn-physical-rot data/physicals/monsters/goblin.xml victim " +
                           std::to_wstring(at.x + 1.5f) + L" " + std::to_wstring(at.y - 3.5f) + L" 180");
    Memory::CSafePtr<CActor> goblin(
        dynamic_cast<CActor*>(CPhysicalManager::GetSingleton()->GetPhysicalById(L"victim")));
    ASSERT_TRUE(goblin);
    goblin->Stun();
    Steps(5);
    player->SetRotation(RotationFromVector(Vector2<float>(0.f, -1.f)));
    const float goblinHP = goblin->mStats.mHP;
    player->mStats.mMana = player->mStats.GetCurrAspects()[Aspects::maxmana];
    Enter({3, 3});
    EXPECT_EQ(player->GetController()->GetLastResult(), CAbilityPerformer::RESULT_PERFORMED);
    EXPECT_TRUE(WaitFor([&] { return !goblin || goblin->IsDead() || goblin->mStats.mHP < goblinHP; }))
        << "the seeker bolt never reached the goblin";
    Shot("seeker-hit");
}

} // namespace
