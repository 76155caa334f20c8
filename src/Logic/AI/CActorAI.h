#pragma once
// The controller of enemies and non-player characters, in the place the player controller takes for a player.
// Created by CEnemy and CNPC and owned by the actor, whose update runs it first. Each step it runs its AI scheme
// on its CActorAIData, carries out the movement the scheme ordered (turning to a facing, walking to a waypoint,
// slower while it still has to turn), and lets the actor try one of its ready abilities against each player.
// Schemes hold weak pointers to it (Memory::CSafePtr<CActorAI>); the enemy template and "set-ai-scheme" choose
// its scheme.

#include "Logic/AI/CActorAIData.h"
#include "Logic/CActorController.h"
#include "Utils/Memory/CSafePtrable.h"

#include <vector>

class CAIScheme;
class CAbility;
class CPlayer;

class CActorAI : public CActorController, public Memory::CSafePtrable<CActorAI>
{
public:
    explicit CActorAI(CActor* actor);
    ~CActorAI() override = default;

    void Update(float dt) override;
    // A hurt actor wakes (after what every controller does with a hurt), as one does when a player comes within
    // its notice radius; awake, it fights as its scheme has it, at any distance.
    void GotDamageFrom(float amount, Memory::RefCntPtr<CEffectSource> source) override;

    // Leaves the current scheme and joins this one; null leaves the controller without a scheme.
    void SetScheme(CAIScheme* scheme, float value);
    CAIScheme* GetScheme() const { return mScheme; }

    // Turns toward the record's target rotation by at most the actor's turn speed for dt, the shorter way.
    void UpdateRotation(float dt);
    // 1 facing the waypoint, 0.8 at a right angle, 0.6 facing away.
    static float CalculateSpeedModifier(float angle);
    // A random one of the available slots; -1 when there is none.
    int ChooseAbility() const;
    float GetTurnAngleLeft() const { return mTurnAngleLeft; }
    // Whether the actor stands nearer to the waypoint than its collision radius plus the waypoint's tolerance. The
    // step tests arrival itself, one step ahead; this asks where the actor is now.
    bool ReachedWaypoint() const;

    // Whether the actor would use the ability of the slot against the player now: its hint decides; one without a
    // hint is used in melee range only, the reach of the slot's own level.
    static bool WantsAbility(int slot, CAbility* ability, CActor* actor, CActor* player);

    CActorAIData mData{this};

private:
    // Whether a player stands within the record's notice radius.
    bool NoticesPlayer() const;
    void Walk(float dt);
    void UseAbilities();

    float mTurnAngleLeft = 0.f;
    CAIScheme* mScheme = nullptr;
    float mSchemeValue = 0.f;
    std::vector<int> mAvailableSlots;
};
