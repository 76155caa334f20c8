#pragma once
// The "hole": once it has run for a short delay, it covers the picture with black except for a round opening in
// the middle, the view through a keyhole or a spyglass ("data/effects/postfx/hole.png"). It draws the same with
// shaders and in software. Owned by the post-processing manager under "hole".

#include "Rendering/PostProcessing/CPostFX.h"

#include <memory>

class CHudSprite;

namespace pfx::effect {

class CHole : public CPostFX
{
public:
    static constexpr const char* IMAGE_FILE = "data/effects/postfx/hole.png";

    explicit CHole(float delay);
    ~CHole() override;

    void Init(PFX_TYPE::Type type) override;
    void Apply(PFX_TYPE::Type type, float step) override;

    // Owned, never registered with the drawable manager: it is drawn only here.
    std::unique_ptr<CHudSprite> mSprite;
    float mElapsed = 0.f;
    float mDelay;
    // How many times the sprite was drawn; lets a test see the delay at work without reading pixels.
    unsigned mDrawCount = 0;

private:
    bool mImageSet = false;
};

} // namespace pfx::effect
