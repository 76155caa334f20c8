#include "Logic/CGameRules.h"

#include "Utils/Maths.h"

#include <cmath>
#include <cstdio>

namespace World {

void CGameRules::SetDifficultyFactor(float factor)
{
    if (!std::isfinite(factor) || factor < MIN_DIFFICULTY || factor > MAX_DIFFICULTY) {
        fprintf(stderr, "WARNING: difficulty factor %g is not within %g to %g; it stays %g\n",
                static_cast<double>(factor), static_cast<double>(MIN_DIFFICULTY), static_cast<double>(MAX_DIFFICULTY),
                static_cast<double>(mDifficultyFactor));
        return;
    }
    mDifficultyFactor = factor;
}

void CGameRules::ScoreGained(unsigned points)
{
    // In single precision, as players add it up in their heads: 10 points at a factor of 0.7 are 7, not 6.
    const float gained = static_cast<float>(points) * mDifficultyFactor;
    mScore += Maths::SaturateToUnsigned(gained);
}

CGameRules& Rules()
{
    static CGameRules rules;
    return rules;
}

} // namespace World
