#pragma once
// On whose behalf a logical effect acts: an ability being cast, a bullet, a detector, an applied effect, an actor.
// A source has a primary and a secondary record, and sources chain: an object acting for a source it was given
// (a bullet, a detector, an applied effect, a target chooser) makes a source of its own whose primary record
// names itself and whose secondary record links to the given one, so the actor behind a bullet fired by an effect
// of an ability can still be found, to credit a kill or to turn a monster towards its attacker. When that object
// goes away its owner invalidates the own source and leaves the chain in place.
//
// Sources are shared through Memory::RefCntPtr, passed by value along every call of the effect engine and
// allocated one by one. A record holds its physical weakly: bullets fly and damage runs on after the actor, bullet
// or detector behind them is gone, and such a record then reads null and prints "(gone)". Abilities are resources
// that live until the end of the run and are held plainly.

#include "Logic/Effects/CAppliedEffect.h"
#include "Logic/Effects/IEffectOrigin.h"
#include "Utils/Memory/CRefPoolable.h"
#include "Utils/Memory/CSafePtr.h"
#include "Utils/Memory/RefCntPtr.h"

class CActor;
class CPhysical;

class CEffectSource : public Memory::CRefPoolable
{
public:
    enum EKind
    {
        KIND_NONE = 0,
        KIND_NEXT = 1,
        KIND_BULLET = 2,
        KIND_ABILITY = 3,
        KIND_DETECTOR = 4,
        KIND_APPLIED_EFFECT = 5,
        KIND_ACTOR = 6,
        KIND_DELAYING_ABILITY = 7,
        KIND_CASTING_ABILITY = 8,
        KIND_PHYSICAL = 9,
    };

    class CSource
    {
    public:
        // Each drops what the record held before.
        // An actor record (kind 6).
        void Set(CActor* actor);
        // Bullet (2), detector or explosion (4), actor (6) or generic physical (9).
        void Set(EKind kind, CPhysical* physical);
        // Ability (3), delaying ability (7) or casting ability (8); the ability may be null.
        void Set(EKind kind, const IEffectOrigin* ability);
        // Applied effect (5).
        void Set(Memory::RefCntPtr<CAppliedEffect> appliedEffect);
        // Next source (1); the next source may be null.
        void SetNext(Memory::RefCntPtr<CEffectSource> next);
        // None (0).
        void Clear();

        // The physical of a physical record, null for other kinds and once the physical is gone.
        CPhysical* GetPhysical() const { return mPhysical.Get(); }
        // The actor behind this record: its own for an actor record, else what a next source leads to.
        CPhysical* DetermineActor() const;
        // One line as in the debug print; a next-source record adds its source one level deeper.
        void PrintToStderr(int indent) const;

        int mKind = KIND_NONE;
        // Physical kinds.
        Memory::CSafePtr<CPhysical> mPhysical;
        // Ability kinds; not owned.
        const IEffectOrigin* mAbility = nullptr;
        // Applied-effect kind only.
        Memory::RefCntPtr<CAppliedEffect> mAppliedEffect;
        // Next-source kind only.
        Memory::RefCntPtr<CEffectSource> mNext;
    };

    CEffectSource() { ++InstancesCount; }
    // Primary: the ability (kind 3).
    explicit CEffectSource(const IEffectOrigin* ability);
    // Primary: a physical record of that kind (a bullet's, a detector's, an actor's, a generic physical's own).
    CEffectSource(EKind kind, CPhysical* physical);
    CEffectSource(const CEffectSource&) = delete;
    CEffectSource& operator=(const CEffectSource&) = delete;
    ~CEffectSource() override { --InstancesCount; }

    // For the owner of the object the primary record names, when that object goes away: the source reads invalid,
    // and its references to applied effects are dropped (an applied effect holds its own source, so the two would
    // otherwise keep each other alive). The chain behind it stays.
    void Invalidate();

    // The actor behind the source, or null: found through the primary record, else the secondary one; when both
    // lead to one, the secondary's wins, with a message.
    CPhysical* DeterminePhysicalSource() const;

    void PrintToStderr() const { PrintToStderr(0); }
    // Each record on its own line, the chain below one tab deeper.
    void PrintToStderr(int indent) const;

    bool mValid = true;
    CSource mPrimary;
    CSource mSecondary;

    static inline int InstancesCount = 0;
};
