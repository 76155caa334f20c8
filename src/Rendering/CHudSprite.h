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
    enum class ECellsOutcome
    {
        WHOLE,   // the sprite must be drawn whole
        NOTHING, // nothing of colour to draw
        CELLS    // the vertices kept hold the cells
    };
    // Works out how the sprite draws in the window and keeps the cells' vertices.
    ECellsOutcome WorkOutCells(const sf::RenderWindow& window) const;
    // Draws the triangles (in the screen's pixels) with the sprite's clipping, leaving out those the clip plane
    // would cut away whole.
    void DrawTriangles(sf::RenderWindow& window, std::vector<sf::Vertex>& vertices,
                       const sf::RenderStates& states) const;

    sf::Sprite mSprite;
    SClipping mClipping;

    // Everything the coloured cells' vertices follow from.
    struct SCellsKey
    {
        const sf::Texture* texture = nullptr;
        unsigned long long changes = 0;
        sf::IntRect rect;
        sf::Vector2f position, origin, scale;
        float rotation = 0.f;
        sf::Color color;
        sf::Vector2f viewCenter, viewSize;
        float viewRotation = 0.f;
        sf::Vector2u windowSize;
        bool operator==(const SCellsKey&) const = default;
    };
    // The cells as last worked out, kept from draw to draw (drawing is the main thread's only).
    struct SCells
    {
        bool valid = false;
        SCellsKey key;
        ECellsOutcome outcome = ECellsOutcome::WHOLE;
        std::vector<sf::Vertex> vertices;
        // The pieces of the picture, which stay while the sprite only moves or turns.
        struct SPiecesOf
        {
            const sf::Texture* texture = nullptr;
            unsigned long long changes = 0;
            sf::IntRect rect;
            bool upright = false;
            bool operator==(const SPiecesOf&) const = default;
        };
        bool piecesValid = false;
        SPiecesOf piecesOf;
        std::vector<sf::IntRect> pieces;
        int area = 0;
    };
    mutable SCells mCells;
};
