#pragma once
// Measures real frames: total time, current and average frame rate; formats time stamps for file names.
// Updated by the main loop at the end of every pass.

#include "Utils/CSingleton.h"

#include <chrono>
#include <string>

class CClock : public CSingleton<CClock>
{
public:
    CClock();

    void Update();

    float GetAverageFPS() const { return mTotalTime > 0.f ? mFrameCount / mTotalTime : 0.f; }

    // Local time as "%Y%m%d%H%M%S" (14 digits).
    static std::string GenerateTimestamp();

    float mTotalTime = 0.f;
    float mFps = 0.f;
    unsigned mFrameCount = 0;
    std::chrono::steady_clock::time_point mLastUpdate;
};
