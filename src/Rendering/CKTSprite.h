#pragma once
// The sprite of a world displayable: an sf::Sprite drawn as one quad the size of its texture rectangle, through
// the sprite's transform (position, centre point, scale, rotation) and in its colour. Unlike a plain sf::Sprite it
// still draws without a texture (an untextured quad in its colour), and it can mirror its picture horizontally,
// as mirrored animation frames ask. Owned by CDisplayable.

#include "Utils/Vector2.h"

#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Vertex.hpp>

class CKTSprite : public sf::Sprite
{
public:
    CKTSprite();

    // Scales the sprite so that its texture rectangle shows width × height pixels; nothing while the rectangle
    // has no extent.
    void Resize(float width, float height);
    // The shown size in pixels: the rectangle's size times the scale.
    Vector2<float> GetSize() const;

    // The quad the sprite draws as a triangle strip, with its positions through the sprite's transform and its
    // texture coordinates moved by offset (the place of its picture in a shared page).
    void GetWorldQuad(sf::Vertex (&quad)[4], const sf::Vector2f& offset) const;

    void SetMirror(bool mirror) { mMirror = mirror; }
    bool GetMirror() const { return mMirror; }

private:
    void GetLocalQuad(sf::Vertex (&quad)[4]) const;
    void draw(sf::RenderTarget& target, sf::RenderStates states) const override;

    bool mMirror = false;
};
