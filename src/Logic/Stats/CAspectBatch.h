#pragma once
// One value per aspect (level, speed, hit-point maximum, resistances, ...), indexed by the aspect's bit, with a
// change counter. A flat value record: CStats holds two (current and base values), templates hold them in their
// statistics ranges, and every execution context of an ability keeps a copy of its caster's current batch, which
// it treats as stale once the live batch's counter has moved past the copy's.

#include "Logic/Stats/EAspect.h"

#include <cstdint>

class CAspectBatch
{
public:
    // Every value 0, then speed 5, maxhp 100, maxmana 100 and mass 1, each counted as a change.
    CAspectBatch();

    // The value of an aspect: the slot of its highest set bit; slot 0 for no aspect. Aspect values beyond the
    // last aspect are a programming error.
    const float& operator[](EAspect aspect) const;
    // Counts a change only when the value differs from the stored one (a NaN always does).
    void Set(EAspect aspect, float value);

    std::int32_t GetChangeCounter() const { return mChangeCounter; }

    static int Slot(EAspect aspect);

    std::int32_t mChangeCounter = 0;
    float mValues[Aspects::aspectCount];
};
