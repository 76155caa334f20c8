#pragma once
// An emitter definition as read from the particle file: how fast slots are filled and the ranges from which a
// respawned particle draws its place, life, size, rotation, colour, picture and rates. The particle manager owns
// the templates; every live emitter keeps its own copy.

#include "Utils/Vector2.h"

#include <SFML/Graphics/Color.hpp>

namespace part::emiter {

// Bounds of the per-particle rates drawn at respawn.
struct SEmiterMods
{
    float mRotation = 0.f; // rotation speed, degrees per second
    float mSize = 0.f;     // size change per second
    float mLife = 0.f;     // life lost per second
    // The initial velocity, pixels per second.
    Vector2<float> mForce;
};

struct SEmiterTemplate
{
    // Seconds of emission time per new slot; always positive in a loaded template.
    float mSpeed = 0.01f;
    bool mCircle = false;
    float mAngleMin = 0.f, mAngleMax = 0.f;   // radians
    float mRadiusMin = 0.f, mRadiusMax = 0.f; // tiles
    float mLifeMin = 0.f, mLifeMax = 0.f;
    float mRotationMin = 0.f, mRotationMax = 0.f; // degrees
    float mSizeMin = 0.f, mSizeMax = 0.f;
    sf::Color mColorMin = sf::Color::White;
    sf::Color mColorMax = sf::Color::White;
    int mTextureStart = 0, mTextureEnd = 0;
    SEmiterMods mModsMin;
    SEmiterMods mModsMax;
};

} // namespace part::emiter
