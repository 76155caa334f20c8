#include "Rendering/CHudSprite.h"

#include "Platform/IEngineSettings.h"
#include "Rendering/CScreenView.h"
#include "ResourceManager/OpaqueBounds.h"

#include <SFML/Graphics/RenderWindow.hpp>

#include <cmath>

void CHudSprite::Draw(sf::RenderWindow* window)
{
    // Blended with no opacity at all, the sprite would leave every pixel as it was: the interface keeps such
    // sprites for cross-fades (an image box's upper picture, the flared mana bar) and most of them rest there.
    if (!window || mSprite.getColor().a == 0)
        return;
    CScreenView screen(*window);
    mClipping.Begin(*window);
    if (!DrawColouredPart(*window))
        window->draw(mSprite);
    mClipping.End();
}

bool CHudSprite::DrawColouredPart(sf::RenderWindow& window) const
{
    const sf::Texture* texture = mSprite.getTexture();
    const sf::IntRect* coloured = texture ? OpaqueBounds::Find(texture) : nullptr;
    const sf::IntRect rect = mSprite.getTextureRect();
    if (!coloured || rect.width <= 0 || rect.height <= 0)
        return false;
    // Only where each pixel's middle falls on the middle of one texel does the part give exactly the pixels the
    // whole picture gives: an upright sprite at its picture's own size, at whole pixels, in a view that shows
    // the interface at its own size. A turning ring or a stretched picture is drawn whole.
    auto whole = [](sf::Vector2f v) { return v.x == std::floor(v.x) && v.y == std::floor(v.y); };
    const sf::View& view = window.getView();
    const sf::Vector2f windowSize(static_cast<float>(window.getSize().x), static_cast<float>(window.getSize().y));
    if (mSprite.getRotation() != 0.f || mSprite.getScale() != sf::Vector2f(1.f, 1.f) || view.getRotation() != 0.f ||
        view.getSize() != windowSize || !whole(view.getCenter() - view.getSize() / 2.f) ||
        !whole(mSprite.getPosition() - mSprite.getOrigin()))
        return false;
    // A texel beside the coloured part is taken in too: harmless, and safe should a pixel's filter reach it.
    const sf::IntRect padded(coloured->left - 1, coloured->top - 1, coloured->width + 2, coloured->height + 2);
    sf::IntRect part;
    if (coloured->width <= 0 || !padded.intersects(rect, part))
        return true; // nothing of colour under the sprite
    if (part == rect)
        return false;
    sf::Sprite trimmed(mSprite);
    trimmed.setTextureRect(part);
    trimmed.move(static_cast<float>(part.left - rect.left), static_cast<float>(part.top - rect.top));
    window.draw(trimmed);
    return true;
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
