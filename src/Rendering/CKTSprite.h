#pragma once
// The sprite of a world displayable: an sf::Sprite drawn as one quad the size of its texture rectangle, through
// the sprite's transform (position, centre point, scale, rotation) and in its colour. Unlike a plain sf::Sprite it
// still draws without a texture (an untextured quad in its colour), and it can mirror its picture horizontally,
// as mirrored animation frames ask. Owned by CDisplayable.

#include "Utils/Vector2.h"

#include <SFML/Graphics/Sprite.hpp>

class CKTSprite : public sf::Sprite
{
public:
    CKTSprite();

    // Scales the sprite so that its texture rectangle shows width × height pixels; nothing while the rectangle
    // has no extent.
    void Resize(float width, float height);
    // The shown size in pixels: the rectangle's size times the scale.
    Vector2<float> GetSize() const;

    void SetMirror(bool mirror) { mMirror = mirror; }
    bool GetMirror() const { return mMirror; }

private:
    void draw(sf::RenderTarget& target, sf::RenderStates states) const override;

    bool mMirror = false;
};
