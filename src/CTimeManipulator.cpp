/*
 * Turns a frame's real length into logic time, multiplied by a factor that some modes move a
 * little on each call.
 */
#include "CTimeManipulator.h"

#include <algorithm>
#include <cstdio>

namespace {
// Within this distance of 1 the factor snaps back to exactly 1 in normal mode.
constexpr float SNAP = 0.01f;
} // namespace

CTimeManipulator::CTimeManipulator()
{
    fprintf(stderr, "CTimeManipulator::CTimeManipulator()\n");
}

float CTimeManipulator::ProcessTime(float f)
{
    mLastFrameTime = f;
    float result;
    switch (mMode) {
    case MODE_NORMAL: {
        // The factor drifts back by f * mRate a call: from 1.5 at the default rate of 0.1, that
        // takes about five seconds.
        float d = mFactor - 1.f;
        if (d > SNAP)
            mFactor -= f * mRate;
        else if (d >= -SNAP)
            mFactor = 1.f;
        else
            mFactor += f * mRate;
        result = f * mFactor;
        break;
    }
    case MODE_SLOWER:
        if (mFactor > mMinFactor)
            mFactor -= f * mRate;
        result = f * mFactor;
        break;
    case MODE_FASTER:
        if (mFactor < mMaxFactor)
            mFactor += f * mRate;
        result = f * mFactor;
        break;
    case MODE_REVERSE:
        result = -f;
        break;
    default:
        result = f;
        break;
    }
    // By default a 0.5 second frame yields at most 0.1; mMaxStep must not be negative.
    return std::clamp(result, -mMaxStep, mMaxStep);
}
