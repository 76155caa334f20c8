#pragma once
// An invisible physical that reacts to what it touches: hits with an effect, collects items, or opens the
// dialogue of a talk partner. Made by CPhysicalManager::CreateDetector; the player controller makes a one-step
// talk probe with it. Collision handling comes with the world model.

#include "Logic/CPhysical.h"
#include "Logic/Effects/CEffectSource.h"
#include "Logic/Effects/CExecutionContext.h"

class CDetector : public CPhysical
{
public:
    explicit CDetector(const std::wstring& id = L"") : CPhysical(id) {}

    // Behaviour bits.
    enum EBehaviour
    {
        BEHAVIOUR_HIT_ONCE = 1,
        BEHAVIOUR_COLLECT = 2,
        BEHAVIOUR_APPLY_EFFECT = 4,
        BEHAVIOUR_MELEE = 8,
        BEHAVIOUR_TALK = 16,
    };

    // The categories of physicals it reacts to.
    void SetCollidingPhysicals(int mask) { mCollidingPhysicals = mask; }
    void SetBehaviour(int bits) { mBehaviour = bits; }
    // The number of logic steps it lives; 1 is one step.
    void SetFramesToDeath(int frames) { mFramesToDeath = frames; }

    int mCollidingPhysicals = 0;
    int mBehaviour = 0;
    int mFramesToDeath = 0;

    // What behaviour 4 applies on contact: the compiled effect at that offset, with the context and a source of
    // the detector's own (a detector record chained to the given source). Set by the "area" effect.
    void SetEffectOffset(int offset) { mEffectOffset = offset; }
    void SetExecutionContext(Memory::RefCntPtr<CExecutionContext> context) { mContext = std::move(context); }
    void SetSource(Memory::RefCntPtr<CEffectSource> source)
    {
        mSource = new CEffectSource(CEffectSource::KIND_DETECTOR, this);
        mSource->mSecondary.SetNext(std::move(source));
    }

    int mEffectOffset = -1;
    Memory::RefCntPtr<CExecutionContext> mContext;
    Memory::RefCntPtr<CEffectSource> mSource;
};
