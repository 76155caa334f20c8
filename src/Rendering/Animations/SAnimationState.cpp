/*
 * Advances a play position and finds the frame under it by comparing the time with the frames'
 * running end times.
 */
#include "Rendering/Animations/SAnimationState.h"

#include <algorithm>
#include <cmath>

void SAnimationState::AddTime(float dt)
{
    time += dt * speed;
    const float length = animation ? animation->TotalLength() : 0.f;
    if (loop) {
        if (length <= 0.f || !std::isfinite(time)) {
            time = 0.f;
            return;
        }
        // A huge step must not spin: wrap by division once the time is far beyond the end.
        if (time > length * 64.f)
            time -= length * std::floor(time / length - 1.f);
        // At length 2 and time 201 the division leaves 201 - 2 * 99 = 3, and this loop makes it 1.
        while (time > length)
            time -= length;
    } else if (time > length) {
        time = length;
    }
}

void SAnimationState::RewindTo(float fraction)
{
    fraction = std::clamp(fraction, 0.f, 1.f);
    time = fraction * (animation ? animation->TotalLength() : 0.f);
}

const SAnimationFrame* SAnimationState::GetCurrentFrame() const
{
    if (!animation || animation->frames.empty())
        return &gNullFrame;
    const auto& frames = animation->frames;
    // An end time still belongs to its own frame: with ends 1 and 3, time 1 shows frame 0.
    for (size_t i = frames.size() - 1; i > 0; --i)
        if (time > frames[i - 1].endTime)
            return &frames[i].frame;
    return &frames[0].frame;
}
