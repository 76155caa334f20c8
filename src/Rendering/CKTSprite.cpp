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

void CKTSprite::GetLocalQuad(sf::Vertex (&quad)[4]) const
{
    const sf::IntRect rect = getTextureRect();
    const float w = std::abs(static_cast<float>(rect.width));
    const float h = std::abs(static_cast<float>(rect.height));
    float left = static_cast<float>(rect.left);
    float right = left + static_cast<float>(rect.width);
    const float top = static_cast<float>(rect.top);
    const float bottom = top + static_cast<float>(rect.height);
    if (mMirror)
        std::swap(left, right);
    const sf::Color color = getColor();
    quad[0] = sf::Vertex(sf::Vector2f(0.f, 0.f), color, sf::Vector2f(left, top));
    quad[1] = sf::Vertex(sf::Vector2f(0.f, h), color, sf::Vector2f(left, bottom));
    quad[2] = sf::Vertex(sf::Vector2f(w, 0.f), color, sf::Vector2f(right, top));
    quad[3] = sf::Vertex(sf::Vector2f(w, h), color, sf::Vector2f(right, bottom));
}

void CKTSprite::GetWorldQuad(sf::Vertex (&quad)[4], const sf::Vector2f& offset) const
{
    // The local quad and the window's own arithmetic for a quad of four vertices (which it transforms before
    // drawing), written out: every world sprite comes here every frame, and the library's calls for each corner
    // cost more than the sums themselves.
    const sf::IntRect rect = getTextureRect();
    const float w = std::abs(static_cast<float>(rect.width));
    const float h = std::abs(static_cast<float>(rect.height));
    float left = static_cast<float>(rect.left);
    float right = left + static_cast<float>(rect.width);
    const float top = static_cast<float>(rect.top);
    const float bottom = top + static_cast<float>(rect.height);
    if (mMirror)
        std::swap(left, right);
    const sf::Color color = getColor();
    const float* m = getTransform().getMatrix();
    const auto corner = [&](sf::Vertex& vertex, float x, float y, float u, float v) {
        vertex.position.x = m[0] * x + m[4] * y + m[12];
        vertex.position.y = m[1] * x + m[5] * y + m[13];
        vertex.color = color;
        vertex.texCoords.x = u + offset.x;
        vertex.texCoords.y = v + offset.y;
    };
    corner(quad[0], 0.f, 0.f, left, top);
    corner(quad[1], 0.f, h, left, bottom);
    corner(quad[2], w, 0.f, right, top);
    corner(quad[3], w, h, right, bottom);
}

void CKTSprite::draw(sf::RenderTarget& target, sf::RenderStates states) const
{
    sf::Vertex quad[4];
    GetLocalQuad(quad);
    states.transform *= getTransform();
    states.texture = getTexture();
    target.draw(quad, 4, sf::TriangleStrip, states);
}
