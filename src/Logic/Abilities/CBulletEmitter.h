#pragma once
// Fires the bullets of an ability or of a "bullet" effect. Created by its owner (the effect compiler defers its load
// until the enclosing effect is compiled). Reading the emitter's element and firing come with the bullet emitters;
// until then loading only notes that it happened.

#include "Logic/Effects/IDefferedLoadable.h"

class CBulletEmitter : public IDefferedLoadable
{
public:
    void Load(CXml&, CXml::Node*) override { mLoaded = true; }

    bool mLoaded = false;
};
