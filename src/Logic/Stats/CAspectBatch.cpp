#include "Logic/Stats/CAspectBatch.h"

#include <algorithm>
#include "Utils/Check.h"

CAspectBatch::CAspectBatch()
{
    std::fill(std::begin(mValues), std::end(mValues), 0.f);
    Set(Aspects::speed, 5.f);
    Set(Aspects::maxhp, 100.f);
    Set(Aspects::maxmana, 100.f);
    Set(Aspects::mass, 1.f);
}

int CAspectBatch::Slot(EAspect aspect)
{
    const int bits = static_cast<int>(aspect);
    if (bits <= 0)
        return 0;
    int l = 0;
    for (unsigned b = static_cast<unsigned>(bits); b != 0; b >>= 1)
        ++l;
    // No data path makes a value past the last aspect: one is a fault of the code, and stops it in every build.
    BRANNOC_CHECK(l < Aspects::aspectCount);
    return l;
}

const float& CAspectBatch::operator[](EAspect aspect) const
{
    return mValues[Slot(aspect)];
}

void CAspectBatch::Set(EAspect aspect, float value)
{
    float& stored = mValues[Slot(aspect)];
    // A NaN compares unequal to everything, itself included, so it always counts.
    if (!(stored == value))
        ++mChangeCounter;
    stored = value;
}
