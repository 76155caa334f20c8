#pragma once
// The logical effect engine: compiles effect definitions, applies them to physicals and keeps the current values
// of statistics in step with the "modify" effects running on their owners. Created on first use. This is the
// part the statistics rely on; compiling and performing effects come with the effect engine.

#include "Logic/Stats/EAspect.h"
#include "Utils/CSingleton.h"

class CPhysical;

class CEffectManager : public CSingleton<CEffectManager>
{
public:
    // Fills the derived tables of the effect vocabulary, which every compiled effect relies on.
    CEffectManager();

    // Only for an owner with statistics and running effects: the current value becomes the base value times the
    // amounts of the owner's running "modify" effects on that aspect (none run yet, so the base value itself).
    void RecalculateModifier(CPhysical* owner, EAspect aspect);
};
