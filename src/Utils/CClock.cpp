#include "Utils/CClock.h"

#include <ctime>

CClock::CClock() : mLastUpdate(std::chrono::steady_clock::now()) {}

void CClock::Update()
{
    const auto now = std::chrono::steady_clock::now();
    float e = std::chrono::duration<float>(now - mLastUpdate).count();
    mLastUpdate = now;
    mTotalTime += e;
    // Two passes within the clock's resolution would divide by zero; keep the last rate then.
    if (e > 0.f)
        mFps = 1.f / e;
    ++mFrameCount;
}

std::string CClock::GenerateTimestamp()
{
    char buffer[32];
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    size_t n = std::strftime(buffer, sizeof(buffer), "%Y%m%d%H%M%S", &local);
    return std::string(buffer, n);
}
