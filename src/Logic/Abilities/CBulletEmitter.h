#pragma once
// Fires the bullets of an ability or of a "bullet" effect. Created by its owner (the effect compiler defers its load
// until the enclosing effect is compiled). Reading the emitter's element and firing come with the bullet emitters;
// until then loading only notes that it happened, and a shot fires nothing.

#include "Logic/Effects/CEffectSource.h"
#include "Logic/Effects/CExecutionContext.h"
#include "Logic/Effects/IDefferedLoadable.h"
#include "Utils/Vector2.h"

class CPhysical;

class CBulletEmitter : public IDefferedLoadable
{
public:
    void Load(CXml&, CXml::Node*) override { mLoaded = true; }

    // One shot from a point: the angle in whole degrees (0 up the screen), the radius the shooter's.
    void Shoot(const Vector2<float>&, int, float, Memory::RefCntPtr<CExecutionContext>,
               Memory::RefCntPtr<CEffectSource>)
    {
        ++mShots;
    }
    // One shot from a physical: its position, rotation and collision radius.
    void Shoot(CPhysical*, Memory::RefCntPtr<CExecutionContext>, Memory::RefCntPtr<CEffectSource>) { ++mShots; }

    bool mLoaded = false;
    // Shots asked for so far.
    int mShots = 0;
};
