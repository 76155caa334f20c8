#pragma once
// A straight textured beam from a source to a target point (lasers and straight lightning), fading out over its
// duration. Created, animated and deleted by the graphical effects; registers itself as a drawable at z-index 40
// and draws with direct OpenGL calls in world pixels through the current view. The texture, whose horizontal axis
// runs along the beam, is the image "data/effects/straight-lightning.png" of the resource registry; without it
// the beam is drawn untextured.

#include "Rendering/Effects/LinearEffects/ILinearEffect.h"
#include "Rendering/ZLayers.h"
#include "Utils/Vector2.h"

namespace sf {
class Texture;
}

class CStraightLightning : public ILinearEffect
{
public:
    static constexpr int Z_INDEX = ZLayers::EFFECTS;
    static constexpr const char* IMAGE = "data/effects/straight-lightning.png";

    CStraightLightning(Vector2<float> source, Vector2<float> target, float width, float duration, float r, float g,
                       float b);
    ~CStraightLightning() override;

    void Draw(sf::RenderWindow* window) override;
    void Animate(float dt) override;

    // The four corners of the beam in drawing order: target + h, source + h, source - h, target - h.
    void GetCorners(Vector2<float> corners[4]) const;
    float GetAlpha() const { return mAlpha; }
    void GetColor(float* r, float* g, float* b) const
    {
        *r = mR;
        *g = mG;
        *b = mB;
    }
    const sf::Texture* GetTexture() const { return mTexture; }

private:
    Vector2<float> mSource;
    Vector2<float> mTarget;
    const sf::Texture* mTexture = nullptr;
    float mWidth;
    float mDuration;
    float mR, mG, mB;
    float mAlpha = 1.f;
};
