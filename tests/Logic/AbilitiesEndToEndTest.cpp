// Casting in the real game in this process under Xvfb, through the main loop, with the ability keys fed through the
// game's own event source: player 0 on our first map is given a melee, a bullet and a self ability with
// "set-ability", casts each through its key sequence, and a goblin in front of it takes the blows and dies. Every
// wait is on the game's state with a generous limit; shots show the strike and the kill.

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
#include "ResourceManager/CResourceManager.h"
#include "TestSupport.h"
#include "Utils/Maths.h"
#include "Utils/Memory/CSafePtr.h"

#include <gtest/gtest.h>

namespace {

class AbilitiesEndToEnd : public TestSupport::RealLoopTest
{
protected:
    void SetUp() override
    {
        mShotPrefix = "abilities-";
        RealLoopTest::SetUp();
    }

    static void Face(CPlayer* player, CActor* target)
    {
        player->SetRotation(RotationFromVector(target->GetPosition() - player->GetPosition()));
    }
};

TEST_F(AbilitiesEndToEnd, KeySequencesCastAMeleeABulletAndASelfAbilityAndAGoblinDies)
{
    ASSERT_NO_FATAL_FAILURE(StartNewGame());
    EmptyFirstSlot();
    CCommands* commands = CCommands::GetSingleton();
    CPlayer* player = CPlayerManager::GetSingleton()->GetPlayerByNumber(0);
    ASSERT_NE(player, nullptr);

    commands->ParseCommand(L"set-ability player0 data/player/flaming-hands.xml aa");
    commands->ParseCommand(L"set-ability player0 data/player/firearrow.xml ab");
    commands->ParseCommand(L"set-ability player0 data/player/healself.xml cc");
    // The trees give the fire arrow and the healing at the start; the lines above put them on these sequences and
    // add the flaming hands.
    ASSERT_EQ(player->GetAbilities().size(), 3u);
    const Vector2<float> at = player->GetPosition();
    commands->ParseCommand(L"spawn-physical-rot data/physicals/monsters/goblin.xml victim " + std::to_wstring(at.x) +
                           L" " + std::to_wstring(at.y - 1.f) + L" 180");
    // Weak: the corpse goes once its death animation has played.
    Memory::CSafePtr<CActor> goblin(
        dynamic_cast<CActor*>(CPhysicalManager::GetSingleton()->GetPhysicalById(L"victim")));
    ASSERT_TRUE(goblin);
    const auto dead = [&] { return !goblin || goblin->IsDead(); };
    // Held still, so that every strike finds it where the player faces.
    goblin->Stun();
    Steps(5);
    CAbilityPerformer* performer = player->GetAbilityPerformer();

    // The bullet: its price is paid and its slot cools down.
    Face(player, goblin.Get());
    const float mana = player->mStats.mMana;
    Enter({0, 1});
    EXPECT_EQ(player->GetController()->GetLastResult(), CAbilityPerformer::RESULT_PERFORMED);
    EXPECT_LT(player->mStats.mMana, mana);
    const int arrowSlot = performer->FindAbilityIndex(
        System::Resource::CResourceManager::GetSingleton()->GetAbility("data/player/firearrow.xml"));
    ASSERT_GE(arrowSlot, 0);
    EXPECT_GT(performer->GetSlotData(arrowSlot)->mCooldownLeft, 0.f);
    Steps(30);

    // The self ability closes the player's wounds after its cast time.
    player->mStats.SetHP(40.f);
    Enter({2, 2});
    EXPECT_EQ(player->GetController()->GetLastResult(), CAbilityPerformer::RESULT_PERFORMED);
    ASSERT_TRUE(WaitFor([&] { return player->mStats.mHP > 60.f; }));
    Steps(10);

    // The melee strike, again and again until the goblin falls.
    const float goblinHP = goblin->mStats.mHP;
    bool shot = false;
    for (int cast = 0; cast < 30 && !dead(); ++cast) {
        player->mStats.mMana = player->mStats.GetCurrAspects()[Aspects::maxmana];
        Face(player, goblin.Get());
        Enter({0, 0});
        Steps(30);
        if (!shot && !dead()) {
            EXPECT_LT(goblin->mStats.mHP, goblinHP) << "the first strike hurts";
            Shot("struck");
            shot = true;
        }
    }
    EXPECT_TRUE(dead());
    Shot("killed");
}

} // namespace
