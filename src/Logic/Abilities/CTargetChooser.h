#pragma once
// Chooses the targets of a "retarget" effect. Created and loaded at once by the effect compiler, which owns it.
// Reading the chooser's element and choosing come with the target choosers; until then loading only notes that it
// happened.

#include "Logic/Effects/CExecutionContext.h"
#include "Utils/CXml.h"
#include "Utils/Memory/RefCntPtr.h"

class CPhysical;

class CTargetChooser
{
public:
    // A null element reads the document's root element.
    void Load(CXml&, CXml::Node*) { mLoaded = true; }

    virtual ~CTargetChooser() = default;
    // The physical chosen near the emitter, or null. Chooses nothing until the target choosers are built.
    virtual CPhysical* Choose(CPhysical*, Memory::RefCntPtr<CExecutionContext>) { return nullptr; }

    bool mLoaded = false;
};
