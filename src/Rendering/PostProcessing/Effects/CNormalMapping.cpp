/*
 * Runs the picture through a lighting shader whose light circles with time. Init builds the shader
 * once and sets the values that stay fixed; Apply moves the light and passes the window's size
 * before drawing. There is no software form, so without a working shader nothing is drawn.
 */
#include "Rendering/PostProcessing/Effects/CNormalMapping.h"

#include "Platform/IGameLoop.h"

#include <SFML/Graphics/RenderWindow.hpp>
#include <cmath>

namespace pfx::effect {

namespace {
constexpr float CHANNEL_MAX = 255.f;
}

// Shared by all instances, so their lights move in step.
float CNormalMapping::msTime = 0.f;

CNormalMapping::CNormalMapping(sf::Color lightColor, sf::Vector3f lightPosition)
    : mLightColor(lightColor), mLightPosition(lightPosition)
{
}

void CNormalMapping::Init(PFX_TYPE::Type type)
{
    if (type != PFX_TYPE::SHADER || mShaderReady || mShaderFailed)
        return;
    mShader = LoadShader(SHADER_FILE, "nm");
    if (!mShader) {
        mShaderFailed = true;
        return;
    }
    mShader->setUniform("image", sf::Shader::CurrentTexture);
    mShader->setUniform("lcolor", sf::Glsl::Vec4(mLightColor.r / CHANNEL_MAX, mLightColor.g / CHANNEL_MAX,
                                                 mLightColor.b / CHANNEL_MAX, 1.f));
    // This position holds only until the first drawn Apply replaces it.
    mShader->setUniform("lpos", sf::Glsl::Vec3(mLightPosition.x, mLightPosition.y, LIGHT_HEIGHT));
    mShaderReady = true;
}

void CNormalMapping::Apply(PFX_TYPE::Type type, float step)
{
    // Time advances before the checks, so it also counts in calls that draw nothing.
    msTime += step;
    if (type != PFX_TYPE::SHADER || !mShaderReady)
        return;
    sf::RenderWindow* window = IGameLoop::Get().GetRenderWindow();
    if (!window)
        return;
    // Sine and cosine trace a circle of radius 1, starting at (0, 1) and closing after about 6.28
    // s.
    mShader->setUniform("lpos", sf::Glsl::Vec3(std::sin(msTime), std::cos(msTime), LIGHT_HEIGHT));
    mShader->setUniform("tSize", sf::Glsl::Vec2(window->getSize()));
    DrawScreenThrough(*mShader);
}

} // namespace pfx::effect
