#pragma once
// The visible and audible answer to damage: blood on and under the victim, the amount as a red number floating
// over it and its "damaged" sound. Every actor holds one bound to itself (CActor::mBleeder) and runs it from
// DoDamage; the applied-effect container runs it for collected damage over time.

#include "Logic/Effects/CEffectSource.h"

class CPhysical;

class CBleeder
{
public:
    // The bleeding physical; never null.
    explicit CBleeder(CPhysical* attached);
    CBleeder(const CBleeder&) = delete;
    CBleeder& operator=(const CBleeder&) = delete;

    // Every call shows both blood effects and the number, whatever the amount; the source is not read.
    virtual void Bleed(float amount, Memory::RefCntPtr<CEffectSource> source);

private:
    CPhysical* mAttached;
};
