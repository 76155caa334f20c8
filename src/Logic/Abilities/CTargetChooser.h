#pragma once
// Chooses the targets of a "retarget" effect. Created and loaded at once by the effect compiler, which owns it.
// Reading the chooser's element and choosing come with the target choosers; until then loading only notes that it
// happened.

#include "Utils/CXml.h"

class CTargetChooser
{
public:
    // A null element reads the document's root element.
    void Load(CXml&, CXml::Node*) { mLoaded = true; }

    bool mLoaded = false;
};
