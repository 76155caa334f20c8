#include "Logic/Stats/CAspectBatch.h"

#include <algorithm>

CAspectBatch::CAspectBatch()
{
    std::fill(std::begin(mValues), std::end(mValues), 0.f);
}

int CAspectBatch::Slot(EAspect aspect)
{
    const unsigned bit = static_cast<unsigned>(aspect);
    // Slot k holds the aspect 1 << (k - 1); slot 0 (no aspect, or more than one bit) stays 0.
    if (bit == 0 || (bit & (bit - 1)) != 0)
        return 0;
    int slot = 1;
    for (unsigned b = bit; b > 1; b >>= 1)
        ++slot;
    return slot < Aspects::aspectCount ? slot : 0;
}

float CAspectBatch::operator[](EAspect aspect) const
{
    return mValues[Slot(aspect)];
}

void CAspectBatch::Set(EAspect aspect, float value)
{
    if (const int slot = Slot(aspect))
        mValues[slot] = value;
}
