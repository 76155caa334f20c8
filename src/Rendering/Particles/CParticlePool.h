#pragma once
// Counts the particle slot arrays of all systems, for the console's particle information: slots allocated now,
// the most at one time, arrays made and arrays freed. Particle systems allocate and free their arrays through it.
// A singleton created on first use.

#include "Utils/CSingleton.h"

namespace part {

struct CParticle;

class CParticlePool : public CSingleton<CParticlePool>
{
public:
    // A new array of n slots, all dead.
    CParticle* Allocate(unsigned n);
    // Frees an array of n slots (it must not be null).
    void Release(CParticle* slots, unsigned n);

    unsigned mCurrent = 0;
    unsigned mPeak = 0;
    unsigned mCreated = 0;
    unsigned mReleased = 0;
};

} // namespace part
