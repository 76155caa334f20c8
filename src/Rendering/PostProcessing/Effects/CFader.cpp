/*
 * Turns elapsed time into the opacity of a rectangle drawn over the whole window. Apply advances
 * the clock, derives the alpha for the current fade, and drops to idle when the duration is
 * reached. Idle still draws the cover with its last alpha, which is how a finished fade out stays
 * dark.
 */
#include "Rendering/PostProcessing/Effects/CFader.h"

#include "Platform/IGameLoop.h"

#include <SFML/Graphics/RenderWindow.hpp>
#include <cmath>

namespace pfx::effect {

namespace {
constexpr float OPAQUE = 255.f;

// Values past 254 count as fully opaque, so that a fade's last steps are not lost to rounding.
float ClampAlpha(float alpha)
{
    if (alpha < 0.f)
        return 0.f;
    if (alpha > OPAQUE - 1.f)
        return OPAQUE;
    return alpha;
}
} // namespace

CFader::CFader(float duration, sf::Color color) : mDuration(duration), mColor(color) {}

void CFader::Init(PFX_TYPE::Type type)
{
    if (type != PFX_TYPE::SHADER && type != PFX_TYPE::SOFTWARE)
        return;
    mElapsed = 0.f;
    mColor.a = 0;
    mMode = MODE_IDLE;
}

void CFader::Apply(PFX_TYPE::Type type, float step)
{
    if (type != PFX_TYPE::SHADER && type != PFX_TYPE::SOFTWARE)
        return;
    // The clock runs on while idle, so a new fade must start with mElapsed at zero or it would end
    // at once.
    mElapsed += step;
    // A zero duration would divide by zero; it counts as finished instead.
    const float progress = mDuration > 0.f ? mElapsed / mDuration : 1.f;
    if (mMode == MODE_FADE_IN) {
        if (mElapsed >= mDuration) {
            mColor.a = 0;
            mMode = MODE_IDLE;
        } else {
            // With a duration of 2 s and 0.5 s elapsed, progress is 0.25 and the alpha is 191.25,
            // rounded up to 192. The fade out at the same moment gives 63.75, rounded down to 63.
            mColor.a = static_cast<sf::Uint8>(std::ceil(ClampAlpha(OPAQUE - OPAQUE * progress)));
        }
    } else if (mMode == MODE_FADE_OUT) {
        if (mElapsed >= mDuration) {
            mColor.a = static_cast<sf::Uint8>(OPAQUE);
            mMode = MODE_IDLE;
        } else {
            mColor.a = static_cast<sf::Uint8>(std::floor(ClampAlpha(OPAQUE * progress)));
        }
    }

    sf::RenderWindow* window = IGameLoop::Get().GetRenderWindow();
    if (!window)
        return;
    mCover.setPosition(0.f, 0.f);
    mCover.setSize(sf::Vector2f(window->getSize()));
    mCover.setFillColor(mColor);
    window->draw(mCover);
}

} // namespace pfx::effect
