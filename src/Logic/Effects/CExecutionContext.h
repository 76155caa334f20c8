#pragma once
// What the computed values of a logical effect are evaluated against: the caster, a copy of its aspects and the
// caster's pinned ability batch (players only).
// Shared through Memory::RefCntPtr; a null context is allowed wherever the effect engine takes one (the player
// controller applies its key-sequence feedback without one). The pooled allocation and the caster's data come
// with the effect engine.

#include "Logic/Stats/CAspectBatch.h"
#include "Utils/Memory/CRefPoolable.h"
#include "Utils/Memory/RefCntPtr.h"

class CPinnedAbilityBatch;

class CExecutionContext : public Memory::CRefPoolable
{
public:
    CExecutionContext() { ++InstancesCount; }
    CExecutionContext(const CExecutionContext&) = delete;
    CExecutionContext& operator=(const CExecutionContext&) = delete;
    ~CExecutionContext() override { --InstancesCount; }

    CAspectBatch mAspects;
    // Not owned; null for actors that are not players.
    CPinnedAbilityBatch* mPinnedBatch = nullptr;

    static inline int InstancesCount = 0;
};
