#include "Rendering/CHudSprite.h"

#include "Platform/IEngineSettings.h"
#include "Rendering/CScreenView.h"

#include <SFML/Graphics/RenderWindow.hpp>

void CHudSprite::Draw(sf::RenderWindow* window)
{
    // Blended with no opacity at all, the sprite would leave every pixel as it was: the interface keeps such
    // sprites for cross-fades (an image box's upper picture, the flared mana bar) and most of them rest there.
    if (!window || mSprite.getColor().a == 0)
        return;
    CScreenView screen(*window);
    mClipping.Begin(*window);
    window->draw(mSprite);
    mClipping.End();
}

void CHudSprite::SetClipPlane(double a, double b, double c, double d)
{
    mClipping.SetClipPlane(a, b, c, d);
}

void CHudSprite::SetClipRect(int left, int top, int right, int bottom)
{
    mClipping.SetClipRect(left, top, right, bottom, static_cast<int>(IEngineSettings::Get().GetScreenHeight()));
}

void CHudSprite::SetClipRect(const Rect<float>& rect)
{
    SetClipRect(static_cast<int>(rect.Left), static_cast<int>(rect.Top), static_cast<int>(rect.Right),
                static_cast<int>(rect.Bottom));
}
