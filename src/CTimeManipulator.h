#pragma once
// Scales the frame time before the main loop cuts it into fixed steps: slow motion, fast motion (also the
// arcade mode) and reverse, which stops the world. Set by the "time" console command and the arcade switch.

#include "Utils/CSingleton.h"

class CTimeManipulator : public CSingleton<CTimeManipulator>
{
public:
    enum EMode
    {
        MODE_REVERSE = -1,
        MODE_NORMAL = 0,
        MODE_SLOWER = 1,
        MODE_FASTER = 2,
    };

    CTimeManipulator();

    // The logic time to add to the main loop's accumulator for a frame of frameTime seconds.
    float ProcessTime(float frameTime);

    float mMinFactor = 0.25f;
    float mMaxFactor = 1.5f;
    float mRate = 0.1f;
    float mLastFrameTime = 0.f;
    float mFactor = 1.f;
    float mMaxStep = 0.1f;
    int mMode = MODE_NORMAL;
};
