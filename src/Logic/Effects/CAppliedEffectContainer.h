#pragma once
// The logical effects running on one physical. Every actor, bullet and hook holds one by value and calls Update
// once per logic step: each applied effect is performed at its recast period (or at every step, in proportion to
// the step, when its period is 0 or less), its time counts down, and it is taken out and unapplied once its time
// runs out or its channelled cast lost focus. Damage that an applied effect deals is collected per effect and
// shown at most once a second (bleeding). Effects are also taken out on request: every effect applied with a
// given source (the ability performer, the player controller), or every effect compiled from a stretch of the
// effect array ("non-cumulative").
//
// Entries are removed by moving the last one into the gap, so their order means nothing. Effects performed during
// Update may add entries (visited in the same walk) and may remove entries by source; removal by offset range is
// refused while the container updates. Each applied effect knows its own place in the list, so finding the entry
// that collects an effect's damage costs nothing however many effects run.

#include "Logic/Effects/CAppliedEffect.h"
#include "Logic/Effects/CEffectSource.h"

#include <vector>

class CEffectHandle;
class CPhysical;

class CAppliedEffectContainer
{
public:
    struct SAppliedEffectData
    {
        Memory::RefCntPtr<CAppliedEffect> mEffect;
        float mUnbledDamage = 0.f;
        float mBleedTimer = 1.f;
        // The walk of Update that last handled the entry.
        unsigned mWalk = 0;
    };

    // Bound to its owner; never null.
    explicit CAppliedEffectContainer(CPhysical* attached);
    // Bound to its owner by the first effect applied to it (effect application passes the owner).
    CAppliedEffectContainer() = default;
    // Invalidates every held effect without unapplying it: the owner is going away.
    ~CAppliedEffectContainer();
    CAppliedEffectContainer(const CAppliedEffectContainer&) = delete;
    CAppliedEffectContainer& operator=(const CAppliedEffectContainer&) = delete;

    // For a container made without its owner.
    void Bind(CPhysical* attached);

    // Keeps the effect and makes its own source, chained to the source it was applied with.
    void AddEffect(Memory::RefCntPtr<CAppliedEffect> effect);
    // Applies the handle's effect to the owner for good, with that source.
    void AddEffect(CEffectHandle* effect, Memory::RefCntPtr<CEffectSource> source);
    // One logic step of dt seconds.
    void Update(float dt);
    // Removes every effect applied with that very source; also while updating.
    void RemoveEffects(Memory::RefCntPtr<CEffectSource> source);
    // Removes every effect whose offset lies from first to last, both included; while the container updates it
    // removes nothing and answers false when such an effect runs. True when the walk completed.
    bool RemoveEffects(int first, int last);
    // Adds damage dealt by that applied effect to what its entry shows at the next bleeding; false when the
    // container does not hold the effect (the caller then shows the damage at once).
    bool TryCumulateUnbledDamage(float damage, Memory::RefCntPtr<CAppliedEffect> effect);
    // Shows, at most once a second per effect, the damage each effect collected.
    void BleedFromAppliedEffects(float dt);

    const std::vector<SAppliedEffectData>& GetEffects() const { return mEffects; }

    // How often one applied effect may be performed in one step; a shorter period is cut short, with a warning.
    static constexpr int MAX_PERFORMANCES_PER_STEP = 40;

private:
    // Whether the effect's entry is in this container.
    bool Holds(const CAppliedEffect* effect) const;
    // Moves the last entry into the place, then unapplies and invalidates the effect that was there.
    void RemoveAt(std::size_t index);
    // The performances due in this step.
    void PerformDue(const Memory::RefCntPtr<CAppliedEffect>& effect, float dt);

    CPhysical* mAttached = nullptr;
    std::vector<SAppliedEffectData> mEffects;
    bool mUpdating = false;
    unsigned mWalk = 0;
};
