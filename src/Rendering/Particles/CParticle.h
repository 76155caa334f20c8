#pragma once
// One particle slot of a live particle system. A system allocates all its slots at once and the emitter
// respawns dead ones in place, so slots are plain values without behaviour; the system integrates them, the
// affectors change them and the sprite renderer draws the living ones. Positions and velocities are in world
// pixels (TILE_SIZE per tile).

#include "Utils/Vector2.h"

#include <SFML/Graphics/Color.hpp>

namespace part {

struct CParticle
{
    Vector2<float> mPosition;
    // The alpha follows the life.
    sf::Color mColor = sf::Color(255, 255, 255, 255);
    // 1 is full life; the particle lives while this is above 0.
    float mLife = -1.f;
    // Degrees.
    float mRotation = 0.f;
    // Factor on the size of the renderer's sub-rectangle.
    float mSize = 1.f;
    // Index of the renderer's sub-rectangle.
    unsigned mTexture = 0;
    float mRotationSpeed = 0.f;
    float mSizeSpeed = 0.f;
    float mLifeDecay = 0.f;
    // Pixels per second.
    Vector2<float> mVelocity;

    bool IsAlive() const { return mLife > 0.f; }
    // Alpha as 255 times the life, clamped and truncated.
    void UpdateAlphaFromLife()
    {
        float a = 255.f * mLife;
        mColor.a = static_cast<sf::Uint8>(a < 0.f ? 0.f : (a > 255.f ? 255.f : a));
    }
};

} // namespace part
