#pragma once
// The light mask: darkens the picture toward its edges, as if a light shone on the middle of the screen. With
// shaders it runs the picture through "data/effects/postfx/darken.sfx"; in software it multiplies the picture by
// the image "data/effects/postfx/darken.png". Owned by the post-processing manager under "light".

#include "Rendering/PostProcessing/CPostFX.h"

#include <SFML/Graphics/Sprite.hpp>
#include <memory>

namespace pfx::effect {

class CLight : public CPostFX
{
public:
    static constexpr const char* SHADER_FILE = "data/effects/postfx/darken.sfx";
    static constexpr const char* MASK_FILE = "data/effects/postfx/darken.png";

    CLight() = default;

    void Init(PFX_TYPE::Type type) override;
    void Apply(PFX_TYPE::Type type, float step) override;

    bool mShaderReady = false;
    bool mSoftwareReady = false;
    // Set when the shader would not build: in shader mode the software mask stands in for it.
    bool mShaderFailed = false;
    std::unique_ptr<sf::Shader> mShader;
    sf::Sprite mSprite;

private:
    void InitSoftware();
    void ApplySoftware();
};

} // namespace pfx::effect
