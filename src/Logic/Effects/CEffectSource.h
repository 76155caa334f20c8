#pragma once
// On whose behalf a logical effect acts: a primary and a secondary record, each naming a kind of origin (an
// ability being cast, a bullet, a detector, an actor, ...) and its object. Shared through Memory::RefCntPtr and
// passed by value along every call of the effect engine; the player controller keeps one of its own (kind 8,
// casting ability) for the effects of key-sequence feedback. The chaining and printing of sources come with the
// effect engine.

#include "Utils/Memory/CRefPoolable.h"
#include "Utils/Memory/RefCntPtr.h"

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
        int mKind = KIND_NONE;
        // Not counted.
        void* mObject = nullptr;
        // Kind 1 only.
        Memory::RefCntPtr<CEffectSource> mNext;
    };

    CEffectSource() { ++InstancesCount; }
    CEffectSource(const CEffectSource&) = delete;
    CEffectSource& operator=(const CEffectSource&) = delete;
    ~CEffectSource() override { --InstancesCount; }

    bool mValid = true;
    CSource mPrimary;
    CSource mSecondary;

    static inline int InstancesCount = 0;
};
