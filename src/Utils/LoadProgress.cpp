/*
 * Tracks the running load in file-level state and gives the installed answers a turn from inside
 * its loops. Begin resets that state at the outermost level, Tick thins its calls down to Poll,
 * and Poll offers new heap for huge pages before it looks at the clock. Each Begin needs its End,
 * since the nesting depth decides whether ticks and progress reports do anything.
 */
#include "Utils/LoadProgress.h"

#include "Utils/CInstalled.h"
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
// Kept as a bare pointer, so the text behind it must outlive the load; a string literal does.
const char* work = nullptr;
unsigned stage = 0;
unsigned stages = 1;
float part = 0.f;

// Nobody answers: a load runs through as fast as it can.
class CNoAnswers final : public IAnswers
{
public:
    void KeepAnswering() override {}
    void Finished() override {}
};

CNoAnswers noAnswers;
constinit CInstalled<IAnswers> answers(noAnswers);

} // namespace

IAnswers* IAnswers::Install(IAnswers* installed)
{
    return answers.Install(installed);
}

void Begin()
{
    if (depth++ > 0)
        return;
    ticks = 0;
    kept = false;
    last = std::chrono::steady_clock::now();
    began = last;
    work = nullptr;
    stage = 0;
    stages = 1;
    part = 0.f;
    HeapPages::BeginLoad();
}

void Tick()
{
    if (depth == 0 || ++ticks % TICKS_PER_LOOK != 0)
        return;
    Poll();
}

void Poll()
{
    if (depth == 0)
        return;
    HeapPages::Advise();
    const auto now = std::chrono::steady_clock::now();
    if (now - last < msInterval)
        return;
    kept = true;
    answers.Get().KeepAnswering();
    // Read again so that the time spent answering does not count: the full interval lies between
    // one answer's end and the next one's start.
    last = std::chrono::steady_clock::now();
}

void End()
{
    // The depth is already 0 when Finished runs, so Fraction gives 0 and WorkText null from there.
    if (depth == 0 || --depth > 0)
        return;
    HeapPages::EndLoad();
    if (std::chrono::steady_clock::now() - began >= TRIM_AFTER)
        HeapPages::Trim();
    if (kept)
        answers.Get().Finished();
    kept = false;
    work = nullptr;
}

void SetWork(const char* textKey)
{
    if (depth > 0)
        work = textKey;
}

void Stage(unsigned index, unsigned count)
{
    if (depth == 0 || count == 0)
        return;
    stages = count;
    stage = index < count ? index : count;
    part = 0.f;
}

void Part(size_t done, size_t total)
{
    if (depth == 0 || total == 0)
        return;
    part = done >= total ? 1.f : static_cast<float>(done) / static_cast<float>(total);
}

float Fraction()
{
    if (depth == 0)
        return 0.f;
    // Half way through stage 1 of 4 gives (1 + 0.5) / 4 = 0.375. Stage refuses a count of 0, so
    // stages never falls below 1.
    const float whole = (static_cast<float>(stage) + part) / static_cast<float>(stages);
    return whole < 1.f ? whole : 1.f;
}

const char* WorkText()
{
    return depth > 0 ? work : nullptr;
}

} // namespace LoadProgress
