#pragma once
// The tint: colours the whole picture. With shaders it runs the picture through
// "data/effects/postfx/colorize.sfx" (parameter "color"); in software it draws a copy of the picture multiplied
// by the tint colour over the picture. Owned by the post-processing manager under "colorize".

#include "Rendering/PostProcessing/CPostFX.h"

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <memory>

namespace pfx::effect {

class CColorize : public CPostFX
{
public:
    static constexpr const char* SHADER_FILE = "data/effects/postfx/colorize.sfx";

    explicit CColorize(sf::Color color);

    void Init(PFX_TYPE::Type type) override;
    void Apply(PFX_TYPE::Type type, float step) override;

    std::unique_ptr<sf::Shader> mShader;
    sf::Sprite mSprite;
    sf::Color mColor;
    bool mShaderReady = false;
    // Set when the shader would not build: in shader mode the software tint stands in for it.
    bool mShaderFailed = false;

private:
    void ApplySoftware();
};

} // namespace pfx::effect
