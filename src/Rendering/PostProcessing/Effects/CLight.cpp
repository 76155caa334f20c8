/*
 * Darkens the picture through a shader or by multiplying it with a mask image. Init prepares the
 * shader, and the mask as well if software is chosen or the shader failed; Apply then picks the
 * path from the same flags. A path that was not prepared draws nothing.
 */
#include "Rendering/PostProcessing/Effects/CLight.h"

#include "Platform/IGameLoop.h"
#include "ResourceManager/CImage.h"
#include "ResourceManager/CResourceManager.h"

#include <SFML/Graphics/RenderWindow.hpp>

namespace pfx::effect {

void CLight::Init(PFX_TYPE::Type type)
{
    if (type == PFX_TYPE::SHADER && !mShaderReady && !mShaderFailed) {
        mShader = LoadShader(SHADER_FILE, "light");
        if (mShader) {
            mShader->setUniform("framebuffer", sf::Shader::CurrentTexture);
            mShaderReady = true;
        } else {
            mShaderFailed = true;
        }
    }
    // This must follow the shader attempt, because a failure just recorded above is what calls for
    // the mask in shader mode.
    if (type == PFX_TYPE::SOFTWARE || (type == PFX_TYPE::SHADER && mShaderFailed))
        InitSoftware();
}

void CLight::InitSoftware()
{
    if (mSoftwareReady)
        return;
    System::Resource::CImage* image = System::Resource::CResourceManager::GetSingleton()->GetImage(MASK_FILE);
    if (!image)
        return;
    mSprite.setTexture(image->GetTexture(), true);
    // Left false when the image is missing, so the next Init looks for it again.
    mSoftwareReady = true;
}

void CLight::Apply(PFX_TYPE::Type type, float)
{
    if (type == PFX_TYPE::SHADER) {
        if (mShaderReady)
            DrawScreenThrough(*mShader);
        else if (mShaderFailed)
            ApplySoftware();
    } else if (type == PFX_TYPE::SOFTWARE) {
        ApplySoftware();
    }
}

void CLight::ApplySoftware()
{
    sf::RenderWindow* window = IGameLoop::Get().GetRenderWindow();
    if (!mSoftwareReady || !window)
        return;
    SetSpriteToScreen(mSprite);
    // Multiplying works directly on the window's pixels, so no screen copy is needed: white in the
    // mask leaves a pixel alone, and 128 turns 200 into about 100.
    window->draw(mSprite, sf::BlendMultiply);
}

} // namespace pfx::effect
