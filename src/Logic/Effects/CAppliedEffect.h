#pragma once
// One application of a compiled logical effect to a physical, kept in the target's applied-effect container while
// it lasts. Shared through Memory::RefCntPtr: the container holds it, and so does the effect source that names it
// as the origin of what it does (a source record of kind "applied effect"). For now it carries only the offset of
// the effect it performs; its timing, sources, context, focus and pool come with the effect runtime.

#include "Utils/Memory/CRefPoolable.h"

class CAppliedEffect : public Memory::CRefPoolable
{
public:
    CAppliedEffect() { ++InstancesCount; }
    CAppliedEffect(const CAppliedEffect&) = delete;
    CAppliedEffect& operator=(const CAppliedEffect&) = delete;
    ~CAppliedEffect() override { --InstancesCount; }

    // The node of the effect performed.
    int mEffectOffset = -1;

    static inline int InstancesCount = 0;
};
