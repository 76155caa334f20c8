#pragma once
// The part of a picture that has any colour at all. Blended over the screen, a fully transparent pixel leaves the
// screen as it was, so a sprite may draw only that part and show the same picture with fewer pixels blended. The
// image resource measures its picture when it makes the texture and forgets the texture with it; the interface's
// sprites look their texture up when they draw. Main thread only.

#include <SFML/Graphics/Rect.hpp>

namespace sf {
class Image;
class Texture;
} // namespace sf

namespace OpaqueBounds {

// The smallest rectangle holding every pixel whose alpha is not 0; an empty one (0, 0, 0, 0) for a picture with
// no such pixel.
sf::IntRect Measure(const sf::Image& pixels);
void Set(const sf::Texture* texture, const sf::IntRect& bounds);
void Forget(const sf::Texture* texture);
// Null for a texture that was never measured (or was forgotten).
const sf::IntRect* Find(const sf::Texture* texture);

} // namespace OpaqueBounds
