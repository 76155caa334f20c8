#pragma once
// A jagged, branching lightning bolt from a source to a target point, built once by recursive midpoint
// displacement and drawn as textured bands with a thin core line. Two bolts are generated: the main one fades
// out over the duration, the second stays opaque until the effect is deleted. Created, animated and deleted by
// the graphical effects; registers itself as a drawable at z-index 40 and draws with direct OpenGL calls in world
// pixels through the current view. The texture is the image "data/effects/lightning.png" of the resource
// registry; without it the bolt is drawn untextured.

#include "Rendering/Effects/LinearEffects/ILinearEffect.h"
#include "Rendering/ZLayers.h"
#include "Utils/Vector2.h"

#include <list>

namespace sf {
class Texture;
}

class CLightning : public ILinearEffect
{
public:
    // One segment of a bolt, in world pixels.
    struct line
    {
        Vector2<float> mStart;
        Vector2<float> mEnd;
    };

    static constexpr int Z_INDEX = ZLayers::EFFECTS;
    static constexpr const char* IMAGE = "data/effects/lightning.png";

    CLightning(Vector2<float> source, Vector2<float> target, float duration, float r, float g, float b);
    ~CLightning() override;

    void Draw(sf::RenderWindow* window) override;
    void Animate(float dt) override;

    // Fills the list with a new bolt from the source to the target.
    void GenerateBolts(std::list<line>& bolt);

    const std::list<line>& GetMainBolt() const { return mMainBolt; }
    const std::list<line>& GetSecondBolt() const { return mSecondBolt; }
    float GetAlpha() const { return mAlpha; }
    void GetColor(float* r, float* g, float* b) const
    {
        *r = mR;
        *g = mG;
        *b = mB;
    }
    const sf::Texture* GetTexture() const { return mTexture; }

    // How many halving passes and what first offset a bolt between points this far apart gets.
    static int PassesForLength(float length);
    static float OffsetForLength(float length);

private:
    void DrawBolt(const std::list<line>& bolt, float alpha);

    Vector2<float> mSource;
    Vector2<float> mTarget;
    std::list<line> mMainBolt;
    std::list<line> mSecondBolt;
    float mDuration;
    const sf::Texture* mTexture = nullptr;
    float mR, mG, mB;
    float mAlpha = 1.f;
};
