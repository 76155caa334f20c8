#pragma once
// The logical effects running on one physical, each with the source it was applied for. Held by value in CActor
// and reached through CPhysical::GetAppliedEffectContainer; effect handles add to it, and the player controller
// takes its key-sequence feedback off again by source. Durations, stacking and unapplying come with the effect
// engine.

#include "Logic/Effects/CEffectSource.h"

#include <vector>

class CEffectHandle;

class CAppliedEffectContainer
{
public:
    struct SAppliedEffectData
    {
        CEffectHandle* mEffect = nullptr;
        Memory::RefCntPtr<CEffectSource> mSource;
    };

    void AddEffect(CEffectHandle* effect, Memory::RefCntPtr<CEffectSource> source);
    // Removes every effect applied for that source.
    void RemoveEffects(Memory::RefCntPtr<CEffectSource> source);

    const std::vector<SAppliedEffectData>& GetEffects() const { return mEffects; }

private:
    std::vector<SAppliedEffectData> mEffects;
};
