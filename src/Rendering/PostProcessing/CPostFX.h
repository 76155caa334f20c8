#pragma once
// The base of the full-screen post effects: an effect is prepared for one way of computing it (Init) and then,
// while switched on, applied once per drawn frame over the finished picture (Apply). The post-processing manager
// owns every effect and calls both; the "toggle-fx" console command switches effects on and off. The static
// helpers give the effects a copy of the picture and a sprite that covers it.

#include <SFML/Graphics/Shader.hpp>
#include <memory>
#include <string>

namespace sf {
class Sprite;
class Texture;
class RenderWindow;
} // namespace sf

namespace pfx {

namespace PFX_TYPE {
enum Type
{
    NONE = 0,
    SHADER = 1,
    SOFTWARE = 2,
};
}

class CPostFX
{
public:
    CPostFX() = default;
    CPostFX(const CPostFX&) = delete;
    CPostFX& operator=(const CPostFX&) = delete;

    virtual void Init(PFX_TYPE::Type type) = 0;
    virtual ~CPostFX() = default;
    // Advances the effect by step seconds and draws it over the game window (nothing without a window).
    virtual void Apply(PFX_TYPE::Type type, float step) = 0;

    // A copy of the game window's current picture in one program-wide texture, or null without a window. The
    // copy is only meaningful between drawing a frame and displaying it.
    static sf::Texture* GetScreen();
    // Frees the program-wide copy (at shutdown, while the window's context still exists).
    static void FreeScreen();
    // Makes the sprite cover the whole window: placed at the top-left corner and stretched to the window's
    // size. Effects draw inside the screen view the manager lends the window.
    static void SetSpriteToScreen(sf::Sprite& sprite);

    bool mEnabled = false;

protected:
    // Builds a fragment shader from a file. A shader that does not build is reported (once per effect and file)
    // and gives null: the effect then falls back to its software form or draws nothing.
    static std::unique_ptr<sf::Shader> LoadShader(const std::string& path, const char* effectName);
    // Replaces the picture with itself run through the shader, whose screen texture is the current texture.
    static void DrawScreenThrough(const sf::Shader& shader);

private:
    static sf::Texture* msScreen;
};

} // namespace pfx
