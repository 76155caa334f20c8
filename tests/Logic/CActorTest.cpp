// Actors, enemies and their controllers without a window: damage through the difficulty factor, death with and
// without a death animation (given once, and told to the quests at the kill), knock-back, healing, the wounded
// look, and the steering base.

#include "Logic/AI/CActorAI.h"
#include "Logic/Abilities/CAbility.h"
#include "Logic/Abilities/CAbilityPerformer.h"
#include "Logic/CActorController.h"
#include "Logic/CBestiary.h"
#include "Logic/CEnemy.h"
#include "Logic/CGameRules.h"
#include "Logic/CNPC.h"
#include "Logic/CPlayer.h"
#include "Logic/CPlayerManager.h"
#include "Logic/Factory/CEnemyTemplate.h"
#include "Logic/Items/CDropManager.h"
#include "Logic/Quests/CBossManager.h"
#include "Logic/Quests/CQuest.h"
#include "Logic/Quests/CQuestEvent.h"
#include "Logic/Quests/CQuestManager.h"
#include "Logic/Quests/DeathLog.h"
#include "Logic/Conditions/CCondition.h"
#include "Rendering/CDisplayable.h"
#include "Rendering/Effects/CGraphicalEffects.h"
#include "Rendering/Animations/CAnimSet.h"
#include "Rendering/Animations/SAnimation.h"
#include "TestSupport.h"
#include "WorldFixture.h"

#include <cmath>
#include <gtest/gtest.h>
#include <map>

namespace {

constexpr float MAX_HP = 100.f;

// An animation of one frame that lasts `length` seconds.
SAnimation* MakeAnimation(const std::string& name, float length)
{
    static std::vector<std::unique_ptr<SAnimation>> kept;
    kept.push_back(std::make_unique<SAnimation>());
    SAnimation* animation = kept.back().get();
    animation->name = name;
    animation->frames.push_back(STimedAnimationFrame{length, SAnimationFrame()});
    return animation;
}

class ActorTest : public WorldFixture
{
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        mRules.SetDifficultyFactor(1.f);
        mRules.SetScore(0);
    }

    // Full health, mass 1, no resistances.
    static void Prepare(CActor& actor)
    {
        actor.mStats.SetBaseAspect(Aspects::maxhp, MAX_HP);
        actor.mStats.SetBaseAspect(Aspects::mass, 1.f);
        actor.mStats.SetHP(MAX_HP);
    }

    // A set with idle and, when asked for, a death animation of that length.
    CAnimSet* MakeSet(float deathLength)
    {
        mSets.push_back(std::make_unique<CAnimSet>());
        CAnimSet* set = mSets.back().get();
        set->SetAnimation(CActor::CLASS_DEFAULT, MakeAnimation("idle", 1.f));
        if (deathLength > 0.f)
            set->SetAnimation(CActor::CLASS_DEATH, MakeAnimation("death", deathLength));
        return set;
    }

    World::CGameRules& mRules = World::Rules();
    std::vector<std::unique_ptr<CAnimSet>> mSets;
};

TEST_F(ActorTest, DifficultyHurtsPlayersMoreAndMonstersLess)
{
    const struct
    {
        bool mPlayer;
        float mDifficulty;
        float mDamage;
        float mLoss;
    } cases[] = {
        {true, 1.5f, 10.f, 15.f},
        {false, 1.5f, 10.f, 10.f / 1.5f},
        {false, 1.f, 10.f, 10.f},
        {true, 0.5f, 10.f, 5.f},
    };
    for (const auto& c : cases) {
        mRules.SetDifficultyFactor(c.mDifficulty);
        std::unique_ptr<CActor> actor(c.mPlayer ? static_cast<CActor*>(new CPlayer) : new CEnemy);
        Prepare(*actor);
        actor->DoDamage(c.mDamage, DamageTypes::dtVorpal, Memory::RefCntPtr<CEffectSource>());
        EXPECT_NEAR(actor->mStats.mHP, MAX_HP - c.mLoss, 1e-3f) << c.mPlayer << " " << c.mDifficulty;
    }
}

TEST_F(ActorTest, ResistanceOfTheKindReducesTheDamage)
{
    // A resistance equal to the rules' normalisation factor (100) halves the damage of its kind only.
    CEnemy enemy;
    Prepare(enemy);
    enemy.mStats.SetBaseAspect(Aspects::fireresist, 100.f);
    enemy.DoDamage(20.f, DamageTypes::dtFire, Memory::RefCntPtr<CEffectSource>());
    EXPECT_NEAR(enemy.mStats.mHP, MAX_HP - 10.f, 1e-3f);
    enemy.DoDamage(20.f, DamageTypes::dtIce, Memory::RefCntPtr<CEffectSource>());
    EXPECT_NEAR(enemy.mStats.mHP, MAX_HP - 30.f, 1e-3f);
}

TEST_F(ActorTest, BleedingShowsBloodSizedByTheHitUnderTheVictim)
{
    CEnemy enemy;
    Prepare(enemy);
    enemy.SetPosition(Vector2<float>(3.f, 4.f), true);
    mRules.SetDifficultyFactor(2.f);
    // The number shown over a monster is the hit before the difficulty divides it.
    enemy.DoDamage(12.4f, DamageTypes::dtVorpal, Memory::RefCntPtr<CEffectSource>());
    EXPECT_NEAR(enemy.mStats.mHP, MAX_HP - 6.2f, 1e-3f);
    const SDisplayableEffect* splat = nullptr;
    for (const SDisplayableEffect* effect : CGraphicalEffects::GetEffects())
        if (effect->mParams.mName == "blood-splat")
            splat = effect;
    ASSERT_NE(splat, nullptr);
    EXPECT_FLOAT_EQ(splat->mParams.mIntensity, 12.4f);
    ASSERT_NE(splat->mDisplayable, nullptr);
    EXPECT_EQ(splat->mDisplayable->GetPosition(), Vector2<float>(3.f * 64.f, 4.f * 64.f));
}

TEST_F(ActorTest, DamageFromAGoneAttackerNeverReadsIt)
{
    // The source names an actor that no longer exists; damage and the controller's notice leave it alone (the
    // sanitizer build would report a read).
    auto* attacker = new CEnemy(L"attacker");
    Memory::RefCntPtr<CEffectSource> source(new CEffectSource);
    source->mPrimary.Set(attacker);
    Memory::CSafePtr<CActor> weak(attacker);
    delete attacker;
    EXPECT_EQ(weak.Get(), nullptr);
    EXPECT_EQ(source->mPrimary.GetPhysical(), nullptr);
    CEnemy victim;
    Prepare(victim);
    victim.DoDamage(10.f, DamageTypes::dtPhysical, source);
    EXPECT_NEAR(victim.mStats.mHP, MAX_HP - 10.f, 1e-3f);
}

TEST_F(ActorTest, ExactlyZeroHitPointsDoNotKillAndBelowZeroDoes)
{
    CActor actor;
    Prepare(actor);
    actor.DoDamage(MAX_HP, DamageTypes::dtPhysical, Memory::RefCntPtr<CEffectSource>());
    EXPECT_FLOAT_EQ(actor.mStats.mHP, 0.f);
    EXPECT_FALSE(actor.IsDead());
    actor.DoDamage(0.01f, DamageTypes::dtPhysical, Memory::RefCntPtr<CEffectSource>());
    EXPECT_TRUE(actor.IsDead());
}

TEST_F(ActorTest, KilledWithoutDeathAnimationIsGoneAndGivesEverythingOnce)
{
    CPlayer player;
    CPlayerManager::GetSingleton()->RegisterPlayer(&player, 0);
    CDropManager* drops = CDropManager::GetSingleton();
    CBossManager* bosses = CBossManager::GetSingleton();
    const unsigned dropsBefore = drops->mDropRequests, reportsBefore = bosses->mReportCount;

    CEnemy enemy(L"wolf");
    Prepare(enemy);
    enemy.SetAnimSet(MakeSet(0.f));
    enemy.SetXPValue(30.f);
    enemy.DoDamage(150.f, DamageTypes::dtPhysical, Memory::RefCntPtr<CEffectSource>());
    EXPECT_TRUE(enemy.IsMarkedForDelete());
    EXPECT_TRUE(enemy.IsDead());
    // A second hit before the manager's next step, and a kill from the console: nothing more is given.
    enemy.DoDamage(150.f, DamageTypes::dtPhysical, Memory::RefCntPtr<CEffectSource>());
    enemy.Kill();
    EXPECT_FLOAT_EQ(player.GetXP(), 30.f);
    EXPECT_EQ(mRules.GetScore(), 30u);
    EXPECT_EQ(drops->mDropRequests, dropsBefore + 1);
    // The dead take no damage, but a kill from the console reaches the boss manager and the bestiary again.
    EXPECT_EQ(bosses->mReportCount, reportsBefore + 2);
    CPlayerManager::GetSingleton()->UnregisterPlayer(&player);
}

TEST_F(ActorTest, DeathAnimationLeavesACorpseForItsLength)
{
    CEnemy enemy;
    Prepare(enemy);
    enemy.SetAnimSet(MakeSet(0.5f));
    enemy.SetXPValue(12.9f);
    enemy.Kill();
    EXPECT_EQ(enemy.GetState(), CActor::STATE_DYING);
    EXPECT_EQ(enemy.GetZIndex(), CActor::Z_CORPSE);
    EXPECT_TRUE(enemy.IsDead());
    EXPECT_FALSE(enemy.IsMarkedForDelete());
    enemy.Kill();
    EXPECT_EQ(mRules.GetScore(), 12u);
    // Damage to the corpse is ignored; its hit points stay at 0.
    enemy.DoDamage(-50.f, DamageTypes::dtVorpal, Memory::RefCntPtr<CEffectSource>());
    float time = 0.f;
    while (!enemy.IsMarkedForDelete() && time < 2.f) {
        enemy.Update(0.025f);
        time += 0.025f;
        EXPECT_FLOAT_EQ(enemy.mStats.mHP, 0.f);
    }
    EXPECT_TRUE(enemy.IsMarkedForDelete());
    EXPECT_NEAR(time, 0.5f + 0.025f, 0.03f);
}

// The attack animation plays over the cast's delay plus cast time (0.8 s of 25 ms steps), then the idle one returns.
TEST_F(ActorTest, ACastPlaysTheAttackAnimationOverItsDelayAndCastTime)
{
    const std::string path = TestSupport::MakeTempDir() + "/swing.xml";
    TestSupport::WriteFile(path, "<root type=\"ability\" class=\"self\"><casttime value=\"0.5\"/>"
                                 "<delay value=\"0.3\"/><effect type=\"heal\"><amount value=\"1\"/></effect></root>");
    CAbility swing;
    std::map<std::string, std::string> params{{"name", path}};
    ASSERT_TRUE(swing.Load(params));
    CActor actor;
    Prepare(actor);
    CAnimSet* set = MakeSet(0.f);
    SAnimation* attack = MakeAnimation("attack", 2.f);
    set->SetAnimation(CActor::CLASS_ATTACK, attack);
    actor.SetAnimSet(set);
    SAbilityInstance instance;
    instance.mLevel = 1;
    instance.mAbility = &swing;
    CAbilityPerformer* performer = actor.GetAbilityPerformer();
    const int slot = performer->AddAbility(instance, -1);
    ASSERT_EQ(performer->PerformAbility(slot, 0.f), CAbilityPerformer::RESULT_PERFORMED);
    int attacking = 0;
    for (int step = 0; step < 80; ++step) {
        actor.Update(0.025f);
        attacking += actor.GetAnimation() == attack;
    }
    EXPECT_EQ(attacking, 33);
    EXPECT_EQ(actor.GetAnimationName(), "idle");
}

TEST_F(ActorTest, QuestsHearOfADeathAtTheKillOnceWhileTheCorpseStillLies)
{
    std::vector<std::wstring> log;
    Quests::CQuestManager::GetSingleton()->AddQuest(std::make_unique<TestSupport::CDeathLog>(&log));
    const std::vector<std::wstring> death{L"id:greyfang", L"genre:wolf"};
    {
        // Nothing steps the world after the kill: the death animation never runs out, as in a paused game.
        CEnemy enemy(L"greyfang");
        Prepare(enemy);
        enemy.SetGenre(L"wolf");
        enemy.SetAnimSet(MakeSet(0.5f));
        enemy.Kill();
        EXPECT_FALSE(enemy.IsMarkedForDelete());
        EXPECT_EQ(log, death);
        enemy.Kill();
        enemy.DoDamage(500.f, DamageTypes::dtPhysical, Memory::RefCntPtr<CEffectSource>());
    }
    // Neither a second blow nor the corpse going tells it again.
    EXPECT_EQ(log, death);
    {
        // One removed without dying is told when it goes, as every other physical is.
        CEnemy enemy(L"bystander");
        Prepare(enemy);
        EXPECT_EQ(log, death);
    }
    EXPECT_EQ(log.size(), 3u);
    EXPECT_EQ(log.back(), L"id:bystander");
}

TEST_F(ActorTest, WoundedSetOnceBelowHalfHealth)
{
    CEnemyTemplate monster;
    monster.mAnimSets.push_back(std::make_unique<CAnimSet>());
    monster.mAnimSets.push_back(std::make_unique<CAnimSet>());
    CEnemy enemy;
    Prepare(enemy);
    enemy.mTemplate = &monster;
    enemy.SetAnimSet(monster.mAnimSets[0].get());
    enemy.DoDamage(40.f, DamageTypes::dtVorpal, Memory::RefCntPtr<CEffectSource>());
    EXPECT_EQ(enemy.GetAnimSet(), monster.mAnimSets[0].get());
    enemy.DoDamage(20.f, DamageTypes::dtVorpal, Memory::RefCntPtr<CEffectSource>());
    EXPECT_EQ(enemy.GetAnimSet(), monster.mAnimSets[1].get());
    enemy.DoHeal(100.f);
    EXPECT_FLOAT_EQ(enemy.mStats.mHP, MAX_HP);
    enemy.DoDamage(60.f, DamageTypes::dtVorpal, Memory::RefCntPtr<CEffectSource>());
    EXPECT_EQ(enemy.GetAnimSet(), monster.mAnimSets[1].get());

    // A blow that kills at once from full health still leaves the corpse in the wounded look: its death animation.
    CEnemyTemplate dying;
    dying.mAnimSets.push_back(std::make_unique<CAnimSet>());
    dying.mAnimSets.push_back(std::make_unique<CAnimSet>());
    SAnimation* wholeDeath = MakeAnimation("death", 0.5f);
    SAnimation* woundedDeath = MakeAnimation("wounded-death", 0.5f);
    dying.mAnimSets[0]->SetAnimation(CActor::CLASS_DEATH, wholeDeath);
    dying.mAnimSets[1]->SetAnimation(CActor::CLASS_DEATH, woundedDeath);
    CEnemy victim;
    Prepare(victim);
    victim.mTemplate = &dying;
    victim.SetAnimSet(dying.mAnimSets[0].get());
    victim.DoDamage(150.f, DamageTypes::dtVorpal, Memory::RefCntPtr<CEffectSource>());
    EXPECT_TRUE(victim.IsDead());
    EXPECT_EQ(victim.GetAnimSet(), dying.mAnimSets[1].get());
    victim.Update(0.025f);
    EXPECT_EQ(victim.GetAnimation(), woundedDeath);
}

TEST_F(ActorTest, KnockBackPushesAndHoldsTheActor)
{
    CEnemy enemy;
    Prepare(enemy);
    enemy.ApplyForce(Vector2<float>(4.f, 0.f));
    EXPECT_EQ(enemy.mKnockback, Vector2<float>(4.f, 0.f));
    EXPECT_FLOAT_EQ(enemy.GetKnockbackFactor(), 1.2f);
    enemy.Update(0.025f);
    EXPECT_EQ(enemy.GetState(), CActor::STATE_INACTIVE);
    EXPECT_NEAR(enemy.GetVelocity().x, std::sqrt(1.2f) * 4.f, 1e-3f);
    // The push fades within about 0.3 s; the controller then stops the actor and it is active again.
    for (int i = 0; i < 20; ++i)
        enemy.Update(0.025f);
    EXPECT_LE(enemy.GetKnockbackFactor(), 0.f);
    EXPECT_EQ(enemy.GetState(), CActor::STATE_ACTIVE);
    EXPECT_FLOAT_EQ(enemy.GetVelocity().x, 0.f);
}

TEST_F(ActorTest, StunAndConditionHoldTheActor)
{
    struct SNever : CCondition
    {
        bool SpecificCheck() override { return false; }
    } never;
    CEnemy enemy;
    Prepare(enemy);
    enemy.Stun();
    enemy.Update(0.025f);
    EXPECT_EQ(enemy.GetState(), CActor::STATE_INACTIVE);
    enemy.Unstun();
    enemy.SetCondition(&never);
    enemy.Update(0.025f);
    EXPECT_EQ(enemy.GetState(), CActor::STATE_INACTIVE);
    enemy.SetCondition(nullptr);
    enemy.Update(0.025f);
    EXPECT_EQ(enemy.GetState(), CActor::STATE_ACTIVE);
}

TEST_F(ActorTest, NonPlayerCharacterDiesWithoutDropOrReport)
{
    const unsigned dropsBefore = CDropManager::GetSingleton()->mDropRequests;
    const unsigned reportsBefore = CBossManager::GetSingleton()->mReportCount;
    CNPC npc;
    Prepare(npc);
    EXPECT_TRUE(static_cast<CActorAI*>(npc.GetController())->mData.mPassive);
    npc.Kill();
    EXPECT_TRUE(npc.IsDead());
    EXPECT_EQ(CDropManager::GetSingleton()->mDropRequests, dropsBefore);
    EXPECT_EQ(CBossManager::GetSingleton()->mReportCount, reportsBefore);
}

TEST_F(ActorTest, ControllerTurnsWithinAFullTurnAndSteers)
{
    CEnemy enemy;
    CActorController controller(&enemy);
    controller.TurnBy(10.f);
    controller.TurnBy(-30.f);
    EXPECT_FLOAT_EQ(controller.GetTrueRot(), 340.f);
    EXPECT_EQ(enemy.GetRotation(), 340);
    controller.TurnBy(-330.f);
    controller.TurnBy(350.f);
    EXPECT_FLOAT_EQ(controller.GetTrueRot(), 360.f);
    EXPECT_EQ(enemy.GetRotation(), 360);

    controller.Update(0.025f);
    controller.TurnBy(0.0005f);
    EXPECT_EQ(enemy.GetMoveAnim(), CActor::ANIM_IDLE);
    enemy.SetRotation(0);
    controller.SetMove(1);
    controller.SetStrafe(1);
    controller.SetSpeed(5.f);
    EXPECT_NEAR(enemy.GetVelocity().x, 5.f / std::sqrt(2.f), 1e-4f);
    EXPECT_NEAR(enemy.GetVelocity().y, -5.f / std::sqrt(2.f), 1e-4f);
    EXPECT_EQ(enemy.GetMoveAnim(), CActor::ANIM_WALK);
    // No wish keeps the velocity; an inactive actor is stopped and not steered.
    controller.Update(0.025f);
    controller.SetSpeed(5.f);
    EXPECT_NEAR(enemy.GetVelocity().x, 5.f / std::sqrt(2.f), 1e-4f);
    enemy.Deactivate();
    controller.Update(0.025f);
    controller.SetMove(1);
    controller.SetSpeed(5.f);
    controller.TurnBy(20.f);
    EXPECT_EQ(enemy.GetVelocity(), Vector2<float>(0.f, 0.f));
    EXPECT_EQ(enemy.GetRotation(), 0);
}

} // namespace
