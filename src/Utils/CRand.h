#pragma once
// Holds the seed of the C library's random generator (seeded once per run by CGame::Run) and draws random
// values clustered around a mean for the target chooser.

#include "Utils/CSingleton.h"

class CRand : public CSingleton<CRand>
{
public:
    CRand();

    // A value in [0.00001, 0.99999] whose distribution peaks at the mean.
    float Rndf(float mean);

    // Seeds the C library's generator and remembers the seed.
    void Seed(int seed);

    int mSeed = 1;
};
