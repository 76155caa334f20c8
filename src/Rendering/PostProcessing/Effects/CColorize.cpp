/*
 * Tints the picture either through a shader or by redrawing a coloured copy of it. Init builds the
 * shader and records success or failure; Apply reads those flags to choose the path. Until Init
 * has run for shaders neither flag is set, and Apply in shader mode draws nothing.
 */
#include "Rendering/PostProcessing/Effects/CColorize.h"

#include "Platform/IGameLoop.h"

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Texture.hpp>

namespace pfx::effect {

namespace {
constexpr float CHANNEL_MAX = 255.f;
}

CColorize::CColorize(sf::Color color) : mColor(color) {}

void CColorize::Init(PFX_TYPE::Type type)
{
    // Either flag ends the matter, so a shader that failed is not built or reported again.
    if (type != PFX_TYPE::SHADER || mShaderReady || mShaderFailed)
        return;
    mShader = LoadShader(SHADER_FILE, "colorize");
    if (mShader) {
        mShader->setUniform("framebuffer", sf::Shader::CurrentTexture);
        mShaderReady = true;
    } else {
        mShaderFailed = true;
    }
}

void CColorize::Apply(PFX_TYPE::Type type, float)
{
    if (type == PFX_TYPE::SHADER && mShaderReady) {
        // Sent on each call, so a change to mColor shows in the next frame.
        mShader->setUniform("color",
                            sf::Glsl::Vec3(mColor.r / CHANNEL_MAX, mColor.g / CHANNEL_MAX, mColor.b / CHANNEL_MAX));
        DrawScreenThrough(*mShader);
    } else if (type == PFX_TYPE::SOFTWARE || (type == PFX_TYPE::SHADER && mShaderFailed)) {
        ApplySoftware();
    }
}

void CColorize::ApplySoftware()
{
    sf::RenderWindow* window = IGameLoop::Get().GetRenderWindow();
    sf::Texture* screen = GetScreen();
    if (!window || !screen)
        return;
    mSprite.setTexture(*screen, true);
    SetSpriteToScreen(mSprite);
    // The sprite colour multiplies each channel: a picture value of 200 under a tint of 128
    // becomes about 100.
    mSprite.setColor(mColor);
    // The copy replaces the picture: whatever alpha the back buffer holds must not thin the tint out.
    window->draw(mSprite, sf::BlendNone);
}

} // namespace pfx::effect
