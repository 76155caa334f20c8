#pragma once
// Shared by the two linear effects: finding their texture in the resource registry and bracketing their direct
// OpenGL drawing so that the window library's own drawing finds its states as it expects them afterwards.

#include "Utils/Vector2.h"

namespace sf {
class RenderWindow;
class Texture;
} // namespace sf

namespace LinearEffectDrawing {

// The texture of the registry's image; null, with a warning naming the effect, when the image cannot be had.
const sf::Texture* FindTexture(const char* image, const char* effect);

// Makes the window's context current and loads its view into the projection with an identity model-view, so
// that the vertices that follow are world pixels. False when there is nothing to draw into.
bool Begin(sf::RenderWindow* window);
// Hands the context back to the window library, which sets every state of its own again.
void End(sf::RenderWindow* window);

// Blending, depth test off, the texture bound (texturing off without one).
void SetStates(const sf::Texture* texture);

// The vector of length one in the direction of v, or the zero vector.
Vector2<float> Normalized(const Vector2<float>& v);

} // namespace LinearEffectDrawing
