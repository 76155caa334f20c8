#pragma once
// A sprite of the interface, drawn in screen pixels of the configured resolution (origin top-left) whatever the
// camera's position and zoom. Widgets, HUD screens and the console create it through CDrawableManager
// (CreateHudSprite, CloneHudSprite), own it, and place, size and colour it by working on the sf::Sprite directly.

#include "Rendering/IDrawable.h"
#include "Rendering/SClipping.h"
#include "Utils/Rect.h"

#include <SFML/Graphics/RenderStates.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Vertex.hpp>
#include <vector>

class CHudSprite : public IDrawable
{
public:
    CHudSprite() = default;

    void Draw(sf::RenderWindow* window) override;

    sf::Sprite* GetSFSprite() { return &mSprite; }

    void SetClipPlane(double a, double b, double c, double d);
    // A scissor from a rectangle in screen pixels from the top-left.
    void SetClipRect(int left, int top, int right, int bottom);
    void SetClipRect(const Rect<float>& rect);
    const SClipping& GetClipping() const { return mClipping; }
    bool SetsClipPlaneFirst() const override { return mClipping.planeEnabled; }

private:
    enum class EPlaneSide
    {
        KEPT,
        CUT,
        ACROSS
    };
    // Where the sprite's quad lies against its clip plane (in the screen's pixels, where the plane is given).
    EPlaneSide SideOfPlane() const;
    // Draws only the part of the picture that has colour when that gives the same pixels (fewer of them blended);
    // false when the sprite must be drawn whole.
    bool DrawColouredPart(sf::RenderWindow& window) const;
    // Draws the triangles (in the screen's pixels) with the sprite's clipping, leaving out those the clip plane
    // would cut away whole.
    void DrawTriangles(sf::RenderWindow& window, std::vector<sf::Vertex>& vertices,
                       const sf::RenderStates& states) const;

    sf::Sprite mSprite;
    SClipping mClipping;
};
