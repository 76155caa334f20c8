#pragma once
// A sprite of the interface, drawn in screen pixels of the configured resolution (origin top-left) whatever the
// camera's position and zoom. Widgets, HUD screens and the console create it through CDrawableManager
// (CreateHudSprite, CloneHudSprite), own it, and place, size and colour it by working on the sf::Sprite directly.

#include "Rendering/IDrawable.h"
#include "Rendering/SClipping.h"
#include "Utils/Rect.h"

#include <SFML/Graphics/Sprite.hpp>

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

private:
    // Draws only the part of the picture that has colour when that gives the same pixels (fewer of them blended);
    // false when the sprite must be drawn whole.
    bool DrawColouredPart(sf::RenderWindow& window) const;

    sf::Sprite mSprite;
    SClipping mClipping;
};
