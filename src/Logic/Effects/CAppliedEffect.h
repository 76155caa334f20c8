#pragma once
// One application of a compiled logical effect to a physical, kept in the target's applied-effect container while
// it lasts: how long it has left, when it acts next and how often, which effect it performs, on whose behalf
// (the source it was applied with, and the own source its container made for it, through which what it does is
// traced back to it), the context its values are evaluated with, the focus of the channelled cast it belongs to,
// and the graphical effect shown for it. Effect application fills a fresh one from Alloc; an effect that acts
// only once is performed and dropped without ever entering a container.
//
// Shared through Memory::RefCntPtr and pooled: combat makes and drops them at a high rate. Invalidate, which the
// container calls when it takes the effect out, breaks the loop between the effect and its own source, so the
// effect goes back to the pool once the last holder lets go.

#include "Utils/Memory/CPool.h"
#include "Utils/Memory/CRefPoolable.h"
#include "Utils/Memory/RefCntPtr.h"

#include <cstddef>

class CAppliedEffectContainer;
class CEffectSource;
class CExecutionContext;
class CFocusObject;
struct SDisplayableEffect;

class CAppliedEffect : public Memory::CRefPoolable
{
public:
    using Pool = Memory::CPool<CAppliedEffect, 1024>;

    CAppliedEffect();
    CAppliedEffect(const CAppliedEffect&) = delete;
    CAppliedEffect& operator=(const CAppliedEffect&) = delete;
    ~CAppliedEffect() override;

    // A fresh applied effect from the program-wide pool, not yet counted: wrap it in a Memory::RefCntPtr at once.
    static CAppliedEffect* Alloc();
    static Pool& GetPool();

    // For the container that takes the effect out: the effect and its own source read invalid, holders of the own
    // source still reach the source the effect was applied with, and the effect lets both sources go.
    void Invalidate();

    bool mValid = true;
    // Seconds; +infinity for a permanent effect, NaN for one never removed by time.
    float mTimeLeft = 0.f;
    // Seconds until the next performance.
    float mRecastLeft = 0.f;
    // Seconds; 0 or less acts at every step, +infinity only when applied.
    float mRecastPeriod = 0.f;
    // The node of the effect performed.
    int mEffectOffset = -1;
    Memory::RefCntPtr<CEffectSource> mSource;
    Memory::RefCntPtr<CEffectSource> mOwnSource;
    Memory::RefCntPtr<CExecutionContext> mContext;
    Memory::RefCntPtr<CFocusObject> mFocus;
    // Shown for the effect; null when none. Ended when the effect is unapplied.
    SDisplayableEffect* mGraphicalEffect = nullptr;

    // Where the effect sits: kept by its container, so that finding its entry costs nothing.
    CAppliedEffectContainer* mContainer = nullptr;
    std::size_t mIndex = 0;
    // Set once the effect was cut short for performing too often in one step, so it is reported once.
    bool mReportedTooOften = false;

    static inline int InstancesCount = 0;
};
