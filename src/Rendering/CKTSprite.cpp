#include "Rendering/CKTSprite.h"

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Graphics/Vertex.hpp>
#include <cmath>
#include <utility>

CKTSprite::CKTSprite()
{
    // Without a texture the sprite is a one-pixel quad that Resize stretches, so an imageless displayable still
    // shows where it is.
    setTextureRect(sf::IntRect(0, 0, 1, 1));
}

void CKTSprite::Resize(float width, float height)
{
    const sf::IntRect rect = getTextureRect();
    if (rect.width == 0 || rect.height == 0)
        return;
    // An animated sprite is sized again at every draw, mostly to the scale it has: setting it would make the
    // transform be worked out anew (a sine and a cosine) for the same result.
    const sf::Vector2f scale(width / std::abs(static_cast<float>(rect.width)),
                             height / std::abs(static_cast<float>(rect.height)));
    if (scale != getScale())
        setScale(scale);
}

Vector2<float> CKTSprite::GetSize() const
{
    const sf::IntRect rect = getTextureRect();
    return Vector2<float>(std::abs(static_cast<float>(rect.width)) * getScale().x,
                          std::abs(static_cast<float>(rect.height)) * getScale().y);
}

CKTSprite::SQuadFrame CKTSprite::QuadFrame() const
{
    const sf::IntRect rect = getTextureRect();
    SQuadFrame frame;
    frame.width = std::abs(static_cast<float>(rect.width));
    frame.height = std::abs(static_cast<float>(rect.height));
    frame.left = static_cast<float>(rect.left);
    frame.right = frame.left + static_cast<float>(rect.width);
    frame.top = static_cast<float>(rect.top);
    frame.bottom = frame.top + static_cast<float>(rect.height);
    if (mMirror)
        std::swap(frame.left, frame.right);
    return frame;
}

void CKTSprite::GetLocalQuad(sf::Vertex (&quad)[4]) const
{
    const SQuadFrame f = QuadFrame();
    const sf::Color color = getColor();
    quad[0] = sf::Vertex(sf::Vector2f(0.f, 0.f), color, sf::Vector2f(f.left, f.top));
    quad[1] = sf::Vertex(sf::Vector2f(0.f, f.height), color, sf::Vector2f(f.left, f.bottom));
    quad[2] = sf::Vertex(sf::Vector2f(f.width, 0.f), color, sf::Vector2f(f.right, f.top));
    quad[3] = sf::Vertex(sf::Vector2f(f.width, f.height), color, sf::Vector2f(f.right, f.bottom));
}

void CKTSprite::GetWorldQuad(sf::Vertex (&quad)[4], const sf::Vector2f& offset) const
{
    // The local quad through the window's own arithmetic for a quad of four vertices (which it transforms before
    // drawing), without the library's calls for each corner.
    const SQuadFrame f = QuadFrame();
    const sf::Color color = getColor();
    const float* m = getTransform().getMatrix();
    PlaceCorner(quad[0], m, 0.f, 0.f, color, sf::Vector2f(f.left, f.top) + offset);
    PlaceCorner(quad[1], m, 0.f, f.height, color, sf::Vector2f(f.left, f.bottom) + offset);
    PlaceCorner(quad[2], m, f.width, 0.f, color, sf::Vector2f(f.right, f.top) + offset);
    PlaceCorner(quad[3], m, f.width, f.height, color, sf::Vector2f(f.right, f.bottom) + offset);
}

void CKTSprite::draw(sf::RenderTarget& target, sf::RenderStates states) const
{
    sf::Vertex quad[4];
    GetLocalQuad(quad);
    states.transform *= getTransform();
    states.texture = getTexture();
    target.draw(quad, 4, sf::TriangleStrip, states);
}
