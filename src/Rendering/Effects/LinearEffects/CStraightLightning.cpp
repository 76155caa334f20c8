/*
 * Draws a straight textured beam between two fixed points as a single quad that fades evenly over
 * its duration. Animate lowers the alpha, and Draw takes the quad from GetCorners and paints it
 * with that alpha.
 */
#include "Rendering/Effects/LinearEffects/CStraightLightning.h"

#include "Rendering/CDrawableManager.h"
#include "Rendering/Effects/LinearEffects/LinearEffectDrawing.h"

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/OpenGL.hpp>
#include <algorithm>

CStraightLightning::CStraightLightning(Vector2<float> source, Vector2<float> target, float width, float duration,
                                       float r, float g, float b)
    : mSource(source), mTarget(target), mWidth(width), mDuration(duration), mR(r), mG(g), mB(b)
{
    CDrawableManager::GetSingleton()->RegisterDrawable(this, Z_INDEX);
    mTexture = LinearEffectDrawing::FindTexture(IMAGE, "CStraightLightning");
}

// The drawable leaves its layer in IDrawable's destructor.
CStraightLightning::~CStraightLightning() = default;

void CStraightLightning::Animate(float dt)
{
    // With a duration of 2 seconds, a step of 0.5 takes 0.25 off the alpha; a duration of zero or
    // less makes it 0 without dividing.
    mAlpha = mDuration > 0.f ? std::clamp(mAlpha - dt / mDuration, 0.f, 1.f) : 0.f;
}

// Source (0, 0), target (100, 0) and width 20 give the corners (100, 10), (0, 10), (0, -10), (100,
// -10). Draw's texture table relies on this order.
void CStraightLightning::GetCorners(Vector2<float> corners[4]) const
{
    const Vector2<float> n = LinearEffectDrawing::Normalized(mTarget - mSource);
    const Vector2<float> h = Vector2<float>(-n.y, n.x) * (mWidth * 0.5f);
    corners[0] = mTarget + h;
    corners[1] = mSource + h;
    corners[2] = mSource - h;
    corners[3] = mTarget - h;
}

void CStraightLightning::Draw(sf::RenderWindow* window)
{
    if (!LinearEffectDrawing::Begin(window))
        return;
    LinearEffectDrawing::SetStates(mTexture);
    glColor4f(mR, mG, mB, mAlpha);
    Vector2<float> c[4];
    GetCorners(c);
    // Texture x runs along the beam (0 at the source), y across it.
    const float tex[4][2] = {{1.f, 0.f}, {0.f, 0.f}, {0.f, 1.f}, {1.f, 1.f}};
    glBegin(GL_QUADS);
    for (int i = 0; i < 4; ++i) {
        glTexCoord2f(tex[i][0], tex[i][1]);
        glVertex3f(c[i].x, c[i].y, 0.f);
    }
    glEnd();
    LinearEffectDrawing::End(window);
}
