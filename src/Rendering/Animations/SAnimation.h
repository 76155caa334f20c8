#pragma once
// A named frame animation as read from "data/physicals/all.anims": its frames in order, each shown until its end
// time (seconds from the start, the running sum of the frame durations). Animations belong to CAnimationManager
// and never change after loading; displayables and animation sets hold plain pointers to them and play them
// through an SAnimationState.

#include "Utils/Rect.h"
#include "Utils/Vector2.h"

#include <string>
#include <vector>

// One picture of an animation.
struct SAnimationFrame
{
    SAnimationFrame() = default;
    // The centre comes in image coordinates and is kept relative to the rectangle (mirrored within it for a
    // mirrored frame), unless either coordinate is 0: then it stays as given.
    SAnimationFrame(const std::string& image, const Rect<int>& rect, const Vector2<float>& centre, bool mirror,
                    const Vector2<int>& size);

    std::string imageName;
    // Image pixels; all zero means the whole image.
    Rect<int> rect;
    // Relative to the rectangle's top-left corner; (0, 0) means the middle of the rectangle.
    Vector2<float> centre;
    // Display factors in 64ths of the frame's pixel size; (0, 0) means none.
    Vector2<int> size;
    bool mirror = false;
};

// The current frame of an animation without frames.
extern const SAnimationFrame gNullFrame;

struct STimedAnimationFrame
{
    float endTime = 0.f;
    SAnimationFrame frame;
};

struct SAnimation
{
    // The end time of the last frame; 0 without frames.
    float TotalLength() const { return frames.empty() ? 0.f : frames.back().endTime; }

    std::vector<STimedAnimationFrame> frames;
    std::string name;
};
