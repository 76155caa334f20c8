#pragma once
// A physical that acts: players, enemies, non-player characters. It owns its steering controller, its
// statistics, the logical effects running on it, its ability instances and the casting state that performs them.
// Created through the physical manager. This is the part the player controller and the input handler drive;
// damage, death, animation sets and the AI come with the world model.

#include "Logic/Abilities/CAbilityPerformer.h"
#include "Logic/Abilities/SAbilityInstance.h"
#include "Logic/CPhysical.h"
#include "Logic/Effects/CAppliedEffectContainer.h"
#include "Logic/Stats/CStats.h"

#include <vector>

class CActorController;

class CActor : public CPhysical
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

    explicit CActor(const std::wstring& id = L"");
    ~CActor() override;

    void Update(float dt) override;
    CStats* GetStats() override { return &mStats; }
    CAppliedEffectContainer* GetAppliedEffectContainer() override { return &mAppliedEffects; }

    // Virtual so that a stand-in casting state can take the performer's place.
    virtual CAbilityPerformer* GetAbilityPerformer() { return &mAbilityPerformer; }
    std::vector<SAbilityInstance>& GetAbilities() { return mAbilities; }

    // Owned; deleted with the actor.
    CActorController* mController = nullptr;
    int mMoveAnimState = ANIM_IDLE;
    int mState = STATE_ACTIVE;
    CStats mStats{this};
    CAppliedEffectContainer mAppliedEffects;
    CAbilityPerformer mAbilityPerformer;
    // Indexed by ability slot.
    std::vector<SAbilityInstance> mAbilities;
};
