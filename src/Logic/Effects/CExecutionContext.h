#pragma once
// What the computed values of a logical effect are evaluated against: the caster, a copy of the caster's aspects
// with the level of the ability being used, and the caster's pinned ability batch (players only). The copy is
// taken once, so every later evaluation reads it without touching the caster, and it does not follow later changes
// of the caster's statistics; the ability performer asks StillValidFor to know when a slot needs a new context.
//
// Shared through Memory::RefCntPtr and pooled: contexts are made and dropped at a high rate in combat. A null
// context is allowed wherever the effect engine takes one (the player controller applies its key-sequence
// feedback without one). Bullets and applied effects carry contexts long after the cast, so the caster, the
// physical and the batch are all held weakly: each reads null once its object is gone.

#include "Logic/Stats/CAspectBatch.h"
#include "Utils/Memory/CPool.h"
#include "Utils/Memory/CRefPoolable.h"
#include "Utils/Memory/CSafePtr.h"
#include "Utils/Memory/RefCntPtr.h"

#include <cstdint>

class CActor;
class CPhysical;
class CPinnedAbilityBatch;
struct SAbilityInstance;

class CExecutionContext : public Memory::CRefPoolable
{
public:
    using Pool = Memory::CPool<CExecutionContext, 1024>;

    CExecutionContext() { ++InstancesCount; }
    CExecutionContext(const CExecutionContext&) = delete;
    CExecutionContext& operator=(const CExecutionContext&) = delete;
    ~CExecutionContext() override { --InstancesCount; }

    // Contexts from the program-wide pool, not yet counted: wrap them in a Memory::RefCntPtr at once. The
    // instance may be null. The second form sets the copy's level to the given one ("inject" runs an effect at the
    // level of an exported ability).
    static CExecutionContext* Alloc(CActor* caster, CPhysical* physical, SAbilityInstance* instance,
                                    CPinnedAbilityBatch* batch);
    static CExecutionContext* Alloc(CActor* caster, CPhysical* physical, int level, CPinnedAbilityBatch* batch);
    // The program-wide pool, made with its first block on first use.
    static Pool& GetPool();

    // Links the caster, copies the physical's current aspects (defaults for one without statistics) and sets the
    // copy's level to the instance's.
    void Init(CActor* caster, CPhysical* physical, SAbilityInstance* instance, CPinnedAbilityBatch* batch);
    // False once the physical's aspects changed after the copy, or when the instance's level is not the copy's.
    bool StillValidFor(CPhysical* physical, SAbilityInstance* instance) const;

    // Null once the actor is destroyed.
    CActor* GetCaster() const;
    CPhysical* GetPhysical() const { return mPhysical.Get(); }
    // Null for actors that are not players and once the batch is destroyed, even when a new batch now sits at
    // the same address.
    CPinnedAbilityBatch* GetPinnedBatch() const;
    void SetPinnedBatch(CPinnedAbilityBatch* batch);

    CAspectBatch mAspects;

    static inline int InstancesCount = 0;

private:
    // Always an actor; held through its physical base, whose destruction nulls it.
    Memory::CSafePtr<CPhysical> mCaster;
    Memory::CSafePtr<CPhysical> mPhysical;
    CPinnedAbilityBatch* mPinnedBatch = nullptr;
    std::uint64_t mPinnedGeneration = 0;
};
