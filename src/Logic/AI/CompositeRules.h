#pragma once
// How the composite schemes ("melee-chaser", "ranged-caster") switch between their part schemes: the actor stops
// where it stands when the part changes, the part's timer restarts, and an idling actor looks for a target again
// only after a second of idling.

#include "Logic/AI/CAIScheme.h"
#include "Logic/AI/CActorAIData.h"

namespace CompositeRules {

// An idling composite actor looks for a target at most this often.
constexpr float IDLE_AT_LEAST = 1.f;

// Move mode free, then a walk to where the record stands (arrived at once next step).
inline void StopInPlace(CActorAIData& ai)
{
    ai.mMoveMode = CActorAIData::MOVE_FREE;
    if (ai.mOwner)
        ai.MoveTo(ai.GetPosition(), ai.GetRadius());
    else
        ai.MoveTo(ai.GetPosition(), 0.f);
}

// Stops when the part changes; the part and its timer are set when it changed or when always is true.
inline void SwitchTo(CActorAIData& ai, CAIScheme* scheme, bool always)
{
    const bool changed = scheme != ai.mSubScheme;
    if (changed)
        StopInPlace(ai);
    if (changed || always) {
        ai.mSubScheme = scheme;
        ai.mSubSchemeTimer = 0.f;
    }
}

// True when the record still idles: idle movement ran and the step is over. Otherwise idling (if any) is left
// and the scheme goes on to look for a target.
inline bool KeepIdling(CActorAIData& ai, CAIScheme* idle, float dt)
{
    if (ai.mSubScheme != idle)
        return false;
    if (!(ai.mSubSchemeTimer > IDLE_AT_LEAST)) {
        if (idle)
            idle->UpdateAI(&ai, dt);
        return true;
    }
    StopInPlace(ai);
    ai.mSubScheme = nullptr;
    ai.mSubSchemeTimer = 0.f;
    return false;
}

} // namespace CompositeRules
