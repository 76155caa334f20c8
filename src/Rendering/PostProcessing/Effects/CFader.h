#pragma once
// The fader: covers the picture with its colour at an opacity that runs from opaque to clear (fade in) or from
// clear to opaque (fade out) over its duration, and keeps the cover where the fade ended. It draws the same with
// shaders and in software. Owned by the post-processing manager under "fade"; the "toggle-fx fade" words start
// the fades by setting the mode, the elapsed time and the opacity directly.

#include "Rendering/PostProcessing/CPostFX.h"

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/RectangleShape.hpp>

namespace pfx::effect {

class CFader : public CPostFX
{
public:
    enum EMode
    {
        MODE_IDLE = 0,
        MODE_FADE_IN = 1,
        MODE_FADE_OUT = 2,
    };

    CFader(float duration, sf::Color color);

    void Init(PFX_TYPE::Type type) override;
    void Apply(PFX_TYPE::Type type, float step) override;

    float mDuration;
    float mElapsed = 0.f;
    sf::Color mColor;
    int mMode = MODE_IDLE;

private:
    sf::RectangleShape mCover;
};

} // namespace pfx::effect
