#pragma once
// An actor's statistics: the current aspects (base values with the running effects applied). Held by value in
// CActor and reached through CPhysical::GetStats; the player controller reads the speed and turn speed here.
// Hit points, mana, experience and the role-playing formulas come with the world model.

#include "Logic/Stats/CAspectBatch.h"

class CStats
{
public:
    const CAspectBatch& GetCurrAspects() const { return mCurrAspects; }
    void SetCurrAspect(EAspect aspect, float value) { mCurrAspects.Set(aspect, value); }

private:
    CAspectBatch mCurrAspects;
};
