#pragma once
// A handle to one compiled logical effect. The ability, template, bullet, emitter, trigger-effect table, door or
// region that owns the effect keeps the handle; the resource registry never holds one. Each operation forwards the
// effect's offset to the effect manager.

#include "Logic/Effects/CEffectSource.h"
#include "Logic/Effects/CExecutionContext.h"
#include "ResourceManager/IResource.h"
#include "Utils/Vector2.h"

#include <ostream>

class CPhysical;

class CEffectHandle : public IResource
{
public:
    // The offset of the compiled effect; -1 for a handle of no effect.
    explicit CEffectHandle(int offset = -1) : mOffset(offset) {}

    std::string GetType() override { return "CEffect"; }
    bool Load(std::map<std::string, std::string>&) override { return true; }
    void Drop() override { delete this; }

    // Applies the effect to the target with its own duration (an effect that needs one lasts a second) and no
    // focus; the source and the context may be null.
    virtual void Apply(CPhysical* target, Memory::RefCntPtr<CEffectSource> source,
                       Memory::RefCntPtr<CExecutionContext> context);
    // The same for good: until something removes it (passive abilities, cast effects, what templates give).
    void ApplyPermanent(CPhysical* target, Memory::RefCntPtr<CEffectSource> source,
                        Memory::RefCntPtr<CExecutionContext> context);
    // Performs the effect at a point of the map, with no target (explosions, doors, regions).
    virtual void PerformAt(const Vector2<float>& point, Memory::RefCntPtr<CEffectSource> source,
                           Memory::RefCntPtr<CExecutionContext> context);

    int GetOffset() const { return mOffset; }
    // Writes the effect into a map file being saved (console effects in full, others as a comment).
    void Serialize(std::ostream& out, int indent);

private:
    int mOffset;
};
