#pragma once
// The monotonic clock the game's loop measures its frame time with: Restart gives the seconds since the last
// restart (or since it was made) and starts counting again. A plain value; its owner calls it.

#include <chrono>

namespace Platform {

class CStopwatch
{
public:
    float Restart()
    {
        const Clock::time_point now = Clock::now();
        const std::chrono::duration<float> passed = now - mStart;
        mStart = now;
        return passed.count();
    }

private:
    using Clock = std::chrono::steady_clock;
    Clock::time_point mStart = Clock::now();
};

} // namespace Platform
