/*
 * Copies the window's picture into one shared texture and draws it back through a shader.
 * DrawScreenThrough joins the steps: GetScreen takes the copy, SetSpriteToScreen stretches a
 * sprite over the window, and the draw overwrites what was there. The copy is taken anew on each
 * call, so a later effect works on the result of the earlier ones.
 */
#include "Rendering/PostProcessing/CPostFX.h"

#include "Platform/IGameLoop.h"

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <cstdio>

namespace pfx {

sf::Texture* CPostFX::msScreen = nullptr;

sf::Texture* CPostFX::GetScreen()
{
    sf::RenderWindow* window = IGameLoop::Get().GetRenderWindow();
    if (!window)
        return nullptr;
    if (!msScreen)
        msScreen = new sf::Texture;
    const sf::Vector2u size = window->getSize();
    // A new texture measures 0 by 0, so storage is created on first use and again when the
    // window's size changes; otherwise it is reused.
    if (msScreen->getSize() != size && !msScreen->create(size.x, size.y))
        return nullptr;
    msScreen->setSmooth(false);
    // The back buffer, read before display(): afterwards its contents are undefined.
    msScreen->update(*window);
    return msScreen;
}

void CPostFX::FreeScreen()
{
    delete msScreen;
    // Null makes a second call harmless and lets GetScreen start over.
    msScreen = nullptr;
}

void CPostFX::SetSpriteToScreen(sf::Sprite& sprite)
{
    sf::RenderWindow* window = IGameLoop::Get().GetRenderWindow();
    if (!window)
        return;
    // The window's copy already comes the right way up, so unlike a raw OpenGL read it needs no flip.
    const sf::Vector2f size(window->getSize());
    const sf::FloatRect bounds = sprite.getLocalBounds();
    sprite.setPosition(0.f, 0.f);
    // A 400 by 300 sprite in an 800 by 600 window is scaled by 2 both ways; an empty one would
    // divide by zero.
    if (bounds.width > 0.f && bounds.height > 0.f)
        sprite.setScale(size.x / bounds.width, size.y / bounds.height);
}

std::unique_ptr<sf::Shader> CPostFX::LoadShader(const std::string& path, const char* effectName)
{
    auto shader = std::make_unique<sf::Shader>();
    if (!sf::Shader::isAvailable() || !shader->loadFromFile(path, sf::Shader::Fragment)) {
        fprintf(stderr, "Post effect %s: cannot build shader %s\n", effectName, path.c_str());
        return nullptr;
    }
    return shader;
}

void CPostFX::DrawScreenThrough(const sf::Shader& shader)
{
    sf::RenderWindow* window = IGameLoop::Get().GetRenderWindow();
    sf::Texture* screen = GetScreen();
    if (!window || !screen)
        return;
    sf::Sprite sprite(*screen);
    SetSpriteToScreen(sprite);
    window->draw(sprite, sf::RenderStates(sf::BlendNone, sf::Transform::Identity, nullptr, &shader));
}

} // namespace pfx
