/*
 * Gives the linear effects their texture lookup, the OpenGL setup around their vertices and a
 * vector helper. A draw needs Begin first and goes on only if it returned true. SetStates and the
 * vertices follow in the context that Begin made current, and End comes last.
 */
#include "Rendering/Effects/LinearEffects/LinearEffectDrawing.h"

#include "ResourceManager/CImage.h"
#include "ResourceManager/CResourceManager.h"

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/OpenGL.hpp>
#include <cmath>
#include <cstdio>

namespace LinearEffectDrawing {

const sf::Texture* FindTexture(const char* image, const char* effect)
{
    System::Resource::CImage* found = System::Resource::CResourceManager::GetSingleton()->GetImage(image);
    if (!found) {
        fprintf(stderr, "warning: %s: unable to obtain image `%s', drawing it untextured\n", effect, image);
        return nullptr;
    }
    return &found->GetTexture();
}

bool Begin(sf::RenderWindow* window)
{
    if (!window || !window->setActive(true))
        return false;
    glMatrixMode(GL_PROJECTION);
    // SFML's view transform already maps world coordinates to the -1 to 1 range of OpenGL, so it
    // serves as the whole projection.
    glLoadMatrixf(window->getView().getTransform().getMatrix());
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    return true;
}

void End(sf::RenderWindow* window)
{
    window->resetGLStates();
}

void SetStates(const sf::Texture* texture)
{
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    if (texture) {
        glEnable(GL_TEXTURE_2D);
        sf::Texture::bind(texture, sf::Texture::Normalized);
        // Binding in normalised coordinates leaves the texture matrix as the last pixel-addressed drawing set it.
        glMatrixMode(GL_TEXTURE);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
    } else {
        glDisable(GL_TEXTURE_2D);
    }
}

Vector2<float> Normalized(const Vector2<float>& v)
{
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    // Dividing by a zero length would give NaN components; (3, 4) has length 5 and becomes (0.6,
    // 0.8).
    if (length == 0.f)
        return Vector2<float>();
    return v / length;
}

} // namespace LinearEffectDrawing
