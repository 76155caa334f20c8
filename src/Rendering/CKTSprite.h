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

    // Puts a corner of a quad at (x, y) of the sprite's own space through a transform's matrix with the window's own
    // arithmetic for it (sf::Transform::transformPoint's sums, written out: world sprites come here for every corner
    // of every frame), so that the corners a piece of the picture shares with the whole quad come out the same.
    static void PlaceCorner(sf::Vertex& vertex, const float* matrix, float x, float y, sf::Color color,
                            sf::Vector2f texCoords)
    {
        vertex.position.x = matrix[0] * x + matrix[4] * y + matrix[12];
        vertex.position.y = matrix[1] * x + matrix[5] * y + matrix[13];
        vertex.color = color;
        vertex.texCoords = texCoords;
    }

    void SetMirror(bool mirror) { mMirror = mirror; }
    bool GetMirror() const { return mMirror; }

private:
    // The quad's size and its picture's edges, left and right swapped for a mirrored sprite.
    struct SQuadFrame
    {
        float width, height, left, right, top, bottom;
    };
    SQuadFrame QuadFrame() const;
    void GetLocalQuad(sf::Vertex (&quad)[4]) const;
    void draw(sf::RenderTarget& target, sf::RenderStates states) const override;

    bool mMirror = false;
};
