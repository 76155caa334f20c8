#pragma once
// The experimental normal-mapping light: treats the brightness of the picture as a relief and lights it from a
// light that circles over the screen once every 2 pi seconds ("data/effects/postfx/normalmapping.sfx"). Shaders
// only: in software it draws nothing. Owned by the post-processing manager under "nm".

#include "Rendering/PostProcessing/CPostFX.h"

#include <SFML/Graphics/Color.hpp>
#include <SFML/System/Vector3.hpp>
#include <memory>

namespace pfx::effect {

class CNormalMapping : public CPostFX
{
public:
    static constexpr const char* SHADER_FILE = "data/effects/postfx/normalmapping.sfx";
    // The light's height over the screen.
    static constexpr float LIGHT_HEIGHT = 5.1f;

    CNormalMapping(sf::Color lightColor, sf::Vector3f lightPosition);

    void Init(PFX_TYPE::Type type) override;
    void Apply(PFX_TYPE::Type type, float step) override;

    std::unique_ptr<sf::Shader> mShader;
    sf::Color mLightColor;
    sf::Vector3f mLightPosition;
    bool mShaderReady = false;
    bool mShaderFailed = false;

    // The time of the circling light, shared by every instance.
    static float msTime;
};

} // namespace pfx::effect
