#pragma once
// A handle to one compiled logical effect. The ability, template, trigger-effect table or region that owns the
// effect keeps the handle; the resource registry never holds one. The player controller applies the effect of a
// key-sequence feedback entry to its player through it. Compiling and performing effects come with the effect
// engine; until then applying only records the effect in the target's container.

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
    bool Load(std::map<std::string, std::string>&) override { return false; }
    void Drop() override { delete this; }

    // Applies the effect to the target with its own duration; the context may be null.
    virtual void Apply(CPhysical* target, Memory::RefCntPtr<CEffectSource> source,
                       Memory::RefCntPtr<CExecutionContext> context);
    // Performs the effect at a point of the map (explosions, doors opening, regions entered); null source and
    // context are allowed. Does nothing until the effect engine performs effects.
    virtual void PerformAt(const Vector2<float>&, Memory::RefCntPtr<CEffectSource>,
                           Memory::RefCntPtr<CExecutionContext>)
    {
    }

    int GetOffset() const { return mOffset; }
    // Writes the effect into a map file being saved (console effects in full, others as a comment).
    void Serialize(std::ostream& out, int indent);

private:
    int mOffset;
};
