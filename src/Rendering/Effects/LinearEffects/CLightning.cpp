/*
 * Builds two independent jagged bolts between the same two points and draws them segment by
 * segment. The constructor does all the random work, so the shapes stay fixed; afterwards Animate
 * only lowers the alpha and Draw only reads the lists. Generation starts from one straight segment
 * and splits it repeatedly, with the bolt's length deciding the number of passes and the first
 * sideways offset. The lists hold loose segments, so a fork is just one more entry.
 */
#include "Rendering/Effects/LinearEffects/CLightning.h"

#include "Rendering/CDrawableManager.h"
#include "Rendering/Effects/LinearEffects/LinearEffectDrawing.h"
#include "Utils/CRandomGenerator.h"

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/OpenGL.hpp>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {
constexpr float OFFSET_SHARE = 0.2f;
constexpr int OFFSET_MIN = 32;
constexpr int OFFSET_MAX = 256;
// One halving pass per doubling of the bolt's length in steps of this many pixels.
constexpr float PIXELS_PER_PASS_UNIT = 5.f;
// Length of a fork relative to the half segment it grows from: 0.85 in the first pass, then 0.68,
// then 0.544.
constexpr float FORK_FACTOR_START = 0.85f;
constexpr float FORK_FACTOR_DECAY = 0.8f;
constexpr int FORK_CHANCE = 3;
constexpr int FORK_ANGLE_SPREAD = 23;
constexpr int FORK_ANGLE_MIN = 2;
constexpr float DEGREES_TO_RADIANS = 2.f * 3.14159265358979f / 360.f;
// Half the width of a segment's textured band, in pixels.
constexpr float BAND_HALF_WIDTH = 5.f;
} // namespace

CLightning::CLightning(Vector2<float> source, Vector2<float> target, float duration, float r, float g, float b)
    : mSource(source), mTarget(target), mDuration(duration), mR(r), mG(g), mB(b)
{
    GenerateBolts(mMainBolt);
    GenerateBolts(mSecondBolt);
    CDrawableManager::GetSingleton()->RegisterDrawable(this, Z_INDEX);
    mTexture = LinearEffectDrawing::FindTexture(IMAGE, "CLightning");
}

CLightning::~CLightning()
{
    mMainBolt.clear();
    mSecondBolt.clear();
}

void CLightning::Animate(float dt)
{
    // A bolt without a lifetime is gone at once.
    mAlpha = mDuration > 0.f ? std::clamp(mAlpha - dt / mDuration, 0.f, 1.f) : 0.f;
}

// Counts how often the length, in units of 5 pixels, can be halved before it reaches 1: 400 pixels
// give 80, then 40, 20, 10, 5, 2, 1, so six passes. Below 10 pixels the bolt stays one straight
// segment.
int CLightning::PassesForLength(float length)
{
    const int n = static_cast<int>(length / PIXELS_PER_PASS_UNIT);
    if (n < 2)
        return 0;
    int passes = 0;
    for (int v = n; v > 1; v >>= 1)
        ++passes;
    return passes;
}

// A fifth of the length in whole pixels, held between 32 and 256: 400 pixels give 80, while 100
// give 20 and are raised to 32.
float CLightning::OffsetForLength(float length)
{
    const int m = std::abs(static_cast<int>(length * OFFSET_SHARE));
    return static_cast<float>(std::clamp(m, OFFSET_MIN, OFFSET_MAX));
}

void CLightning::GenerateBolts(std::list<line>& bolt)
{
    bolt.clear();
    const Vector2<float> d = mSource - mTarget;
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    float offset = OffsetForLength(length);
    const int passes = PassesForLength(length);

    bolt.push_back(line{mSource, mTarget});
    float fork = FORK_FACTOR_START;
    CRandomGenerator& random = CRandomGenerator::Shared();
    for (int pass = 0; pass < passes; ++pass) {
        // Collecting into a separate list keeps this pass from splitting the pieces it has just
        // made.
        std::list<line> next;
        for (const line& segment : bolt) {
            const Vector2<float>& a = segment.mStart;
            const Vector2<float>& b = segment.mEnd;
            Vector2<float> mid = (a + b) * 0.5f;
            const Vector2<float> p = a - b;
            const Vector2<float> perpendicular = LinearEffectDrawing::Normalized(Vector2<float>(p.y, -p.x));
            mid += perpendicular * random.Uniform(-offset, offset);
            next.push_back(line{a, mid});
            // Both halves are stored pointing at the midpoint, so a fork made from this half in
            // the next pass grows away from b.
            next.push_back(line{b, mid});
            if (random.Below(FORK_CHANCE) == 1) {
                const Vector2<float> dir = mid - a;
                // A draw of 0 gives -2 degrees and one of 22 gives -24, so a fork leaves the line
                // from a to mid at a small angle.
                const float angle =
                    static_cast<float>(-random.Below(FORK_ANGLE_SPREAD) - FORK_ANGLE_MIN) * DEGREES_TO_RADIANS;
                const float c = std::cos(angle), s = std::sin(angle);
                const Vector2<float> rotated(dir.x * c - dir.y * s, dir.x * s + dir.y * c);
                next.push_back(line{mid + rotated * fork, mid});
            }
        }
        fork *= FORK_FACTOR_DECAY;
        bolt.swap(next);
        if (pass + 1 < passes)
            offset *= 0.5f;
    }
}

void CLightning::DrawBolt(const std::list<line>& bolt, float alpha)
{
    glColor4f(mR, mG, mB, alpha);
    for (const line& segment : bolt) {
        const Vector2<float>& a = segment.mStart;
        const Vector2<float>& b = segment.mEnd;
        const Vector2<float> n = LinearEffectDrawing::Normalized(a - b);
        const Vector2<float> w = Vector2<float>(-n.y, n.x) * BAND_HALF_WIDTH;

        // Set again for each segment because the core line below switches texturing off.
        LinearEffectDrawing::SetStates(mTexture);
        glBegin(GL_QUADS);
        glTexCoord2f(1.f, 1.f);
        glVertex3f(a.x + w.x, a.y + w.y, 0.f);
        glTexCoord2f(1.f, 0.f);
        glVertex3f(a.x - w.x, a.y - w.y, 0.f);
        glTexCoord2f(0.f, 0.f);
        glVertex3f(b.x - w.x, b.y - w.y, 0.f);
        glTexCoord2f(0.f, 1.f);
        glVertex3f(b.x + w.x, b.y + w.y, 0.f);
        glEnd();

        glDisable(GL_TEXTURE_2D);
        glBegin(GL_LINES);
        glVertex3f(a.x, a.y, 0.f);
        glVertex3f(b.x, b.y, 0.f);
        glEnd();
    }
}

void CLightning::Draw(sf::RenderWindow* window)
{
    if (!LinearEffectDrawing::Begin(window))
        return;
    DrawBolt(mMainBolt, mAlpha);
    DrawBolt(mSecondBolt, 1.f);
    LinearEffectDrawing::End(window);
}
