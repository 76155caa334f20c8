#pragma once
// A physical that acts: players, enemies, non-player characters and lairs. It owns its steering controller, its
// statistics, the logical effects running on it, its bleeder, its ability instances and the casting state that
// performs them; it plays animations by class from its template's animation set, is knocked back, takes damage
// and healing, and dies with an optional death animation, giving experience and score once and telling the quests
// of its death at the kill.
//
// Created through the physical manager, filled by its actor template (CActorTemplate::Fill); the game-flow
// controller runs Update each step. Weak references (Memory::CSafePtr<CActor>) of effect contexts, summons and
// the current boss read null once the actor is destroyed.

#include "Logic/Abilities/CAbilityPerformer.h"
#include "Logic/Abilities/CSummonContainer.h"
#include "Logic/Abilities/SAbilityInstance.h"
#include "Logic/CCallbackDispatcher.h"
#include "Logic/CPhysical.h"
#include "Logic/Effects/CAppliedEffectContainer.h"
#include "Logic/Stats/CBleeder.h"
#include "Logic/Stats/CStats.h"
#include "Logic/Stats/DamageTypes.h"
#include "Utils/Memory/CSafePtrable.h"

#include <map>
#include <string>
#include <vector>

class CActorController;
class CAnimSet;
class CCondition;
class CLair;
class CPinnedAbilityBatch;

namespace System::Resource {
class CSound;
}

class CActor : public CPhysical, public Memory::CSafePtrable<CActor>
{
public:
    // mState values.
    enum EState
    {
        STATE_ACTIVE = 1,
        STATE_INACTIVE = 2,
        STATE_DYING = 3,
    };
    // mMoveAnimState values, written by the controller each step.
    enum EMoveAnim
    {
        ANIM_IDLE = 0,
        ANIM_WALK = 1,
        ANIM_TURN = 2,
        ANIM_STRAFE = 3,
    };
    // Animation classes of CAnimSet.
    enum EAnimClass
    {
        CLASS_DEFAULT = 0,
        CLASS_MOVE = 1,
        CLASS_ATTACK = 2,
        CLASS_DEATH = 3,
        CLASS_STRAFE = 4,
    };

    // The drawing layer of corpses.
    static constexpr int Z_CORPSE = 80;
    // A knock-back this strong (speed × factor) keeps the actor inactive.
    static constexpr float KNOCKBACK_INACTIVE = 0.5f;
    static constexpr float KNOCKBACK_DECAY = 4.f;
    static constexpr float KNOCKBACK_FACTOR_MIN = 0.85f;
    static constexpr float KNOCKBACK_FACTOR_MAX = 1.2f;
    static constexpr float KNOCKBACK_PUSH_MIN = 1e-8f;
    static constexpr float KNOCKBACK_PUSH_MAX = 10.f;

    using SoundList = std::vector<System::Resource::CSound*>;

    explicit CActor(const std::wstring& id = L"");
    ~CActor() override;

    void Update(float dt) override;
    void Kill() override;
    // Dying, or killed without a death animation and waiting for the manager's next step.
    bool IsDead() override;
    CStats* GetStats() override { return &mStats; }
    CAppliedEffectContainer* GetAppliedEffectContainer() override { return &mAppliedEffects; }
    CBleeder* GetBleeder() override { return &mBleeder; }

    // The exported ability levels the actor's execution contexts carry; only players have them.
    virtual CPinnedAbilityBatch* GetPinnedAbilityBatch() { return nullptr; }
    // Virtual so that a stand-in casting state can take the performer's place.
    virtual CAbilityPerformer* GetAbilityPerformer() { return &mAbilityPerformer; }
    std::vector<SAbilityInstance>& GetAbilities() { return mAbilities; }

    // Damage after resistances; the difficulty factor weighs it (players take more, others lose less). Sources
    // are weak: the attacker behind one may be gone.
    void DoDamage(float amount, DamageTypes::EDamageType type, Memory::RefCntPtr<CEffectSource> source);
    void DoHeal(float amount);
    // A push, divided by the mass; it fades within about a quarter of a second.
    void ApplyForce(const Vector2<float>& force);
    // Keeps the animation class playing and its play position.
    void SetAnimSet(CAnimSet* set);
    CAnimSet* GetAnimSet() const { return mAnimSet; }
    void UpdateAnimations(float dt);

    // The list of that name, inserted empty when missing.
    SoundList& GetSounds(const std::string& name) { return mSounds[name]; }
    SoundList& GetAttackSounds() { return GetSounds("attack"); }
    // Plays a random sound of the list at the actor; an empty list plays nothing.
    void PlaySound(const std::string& name);

    bool IsKilled() const { return mKilled; }

    // Owned; deleted with the actor.
    CActorController* mController = nullptr;
    float mAnimDuration = 0.f;
    // Seconds left of the timed animation in progress; 0 means none.
    float mAnimTimer = 0.f;
    float mXPValue = 0.f;
    int mMoveAnimState = ANIM_IDLE;
    int mState = STATE_ACTIVE;
    // Not owned: the placement's record keeps it.
    CCondition* mCondition = nullptr;
    int mStunCount = 0;
    int mHealthcastCount = 0;
    int mNextAbilityLevelBonus = 0;
    CStats mStats{this};
    CAppliedEffectContainer mAppliedEffects{this};
    CBleeder mBleeder{this};
    Vector2<float> mKnockback;
    float mKnockbackFactor = 0.f;
    SAnimation* mActionAnimation = nullptr;
    CAbilityPerformer mAbilityPerformer;
    // Indexed by ability slot.
    std::vector<SAbilityInstance> mAbilities;
    std::map<std::string, SoundList> mSounds;
    CCallbackDispatcher mDeathCallbacks{this};
    // The lair that spawned the actor; cleared when that lair goes.
    CLair* mHomeLair = nullptr;
    // What the actor summoned; they go when it goes.
    CSummonContainer mSummons{this};

protected:
    // Not owned: it belongs to the template.
    CAnimSet* mAnimSet = nullptr;
    // Set by the first Kill: from then on the actor takes no damage and gives nothing.
    bool mKilled = false;

private:
    // Whether the actor is a player, whose damage the difficulty raises and who gives no score.
    virtual bool IsPlayer() const { return false; }
    // Sets the animation of a class of the set in use; false when the set lacks it.
    bool SetAnimClass(int animClass);
};
