#pragma once
// One value per aspect of an actor's statistics (speed, turn speed, resistances, ...), indexed by the aspect's
// bit. Held by value in CStats (current and base values) and copied into execution contexts; the player
// controller reads "speed" and "turnspeed" from the current batch. The role-playing formulas that fill it come
// with the statistics.

#include "Logic/Stats/EAspect.h"

class CAspectBatch
{
public:
    CAspectBatch();

    // The value of one aspect (a single bit); 0 for anything else.
    float operator[](EAspect aspect) const;
    void Set(EAspect aspect, float value);

private:
    static int Slot(EAspect aspect);

    float mValues[Aspects::aspectCount];
};
