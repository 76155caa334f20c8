#include "Utils/LoadProgress.h"

#include "Utils/HeapPages.h"

namespace LoadProgress {

namespace {

// Calls of Tick between two looks at the clock.
constexpr unsigned TICKS_PER_LOOK = 256;
// A load this long has likely freed much on its way: the free pages go back to the system after it.
constexpr auto TRIM_AFTER = std::chrono::milliseconds(250);

int depth = 0;
unsigned ticks = 0;
bool kept = false;
std::chrono::steady_clock::time_point last;
std::chrono::steady_clock::time_point began;

} // namespace

void Begin()
{
    if (depth++ > 0)
        return;
    ticks = 0;
    kept = false;
    last = std::chrono::steady_clock::now();
    began = last;
    HeapPages::BeginLoad();
}

void Tick()
{
    if (depth == 0 || ++ticks % TICKS_PER_LOOK != 0)
        return;
    HeapPages::Advise();
    if (!msKeepAlive)
        return;
    const auto now = std::chrono::steady_clock::now();
    if (now - last < msInterval)
        return;
    kept = true;
    msKeepAlive();
    last = std::chrono::steady_clock::now();
}

void End()
{
    if (depth == 0 || --depth > 0)
        return;
    HeapPages::EndLoad();
    if (std::chrono::steady_clock::now() - began >= TRIM_AFTER)
        HeapPages::Trim();
    if (kept && msFinished)
        msFinished();
    kept = false;
}

} // namespace LoadProgress
