#pragma once
// Chooses the targets of a "retarget" effect. Created and loaded at once by the effect compiler, which owns it.
// Reading the chooser's element and choosing come with the target choosers; until then loading only notes that it
// happened, and performing chooses no target.

#include "Logic/Effects/CEffectSource.h"
#include "Logic/Effects/CExecutionContext.h"
#include "Utils/CXml.h"
#include "Utils/Memory/RefCntPtr.h"

class CPhysical;

class CTargetChooser
{
public:
    // A null element reads the document's root element.
    void Load(CXml&, CXml::Node*) { mLoaded = true; }

    // Runs the compiled effect at that offset (-1 for none) on the targets chosen around the emitter.
    void Perform(CPhysical*, int, Memory::RefCntPtr<CEffectSource>, Memory::RefCntPtr<CExecutionContext>)
    {
        ++mPerformed;
    }
    virtual ~CTargetChooser() = default;
    // The physical chosen near the emitter, or null. Chooses nothing until the target choosers are built.
    virtual CPhysical* Choose(CPhysical*, Memory::RefCntPtr<CExecutionContext>) { return nullptr; }

    bool mLoaded = false;
    // Performances asked for so far.
    int mPerformed = 0;
};
