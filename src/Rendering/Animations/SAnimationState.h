#pragma once
// A play position in one animation: time, speed, loop and stop flags. Made and given back through
// CAnimationManager, which advances every live state each logic step; the displayable that plays the animation
// owns the state in between and draws its current frame. Other code writes the public fields directly.

#include "Rendering/Animations/SAnimation.h"

struct SAnimationState
{
    explicit SAnimationState(SAnimation* anim) : animation(anim) {}

    void Play() { stopped = false; }
    void Stop() { stopped = true; }

    // Moves the time on by dt × speed, wrapping a looping animation into (0, length] and holding a non-looping
    // one at its end.
    void AddTime(float dt);
    // Sets the time to the fraction (clamped to 0..1) of the length.
    void RewindTo(float fraction);
    const SAnimationFrame* GetCurrentFrame() const;

    float time = 0.f;
    float speed = 1.f;
    bool loop = true;
    bool stopped = false;
    SAnimation* animation;
};
