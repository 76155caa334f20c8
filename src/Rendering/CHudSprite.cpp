#include "Rendering/CHudSprite.h"

#include "Platform/IEngineSettings.h"
#include "Rendering/CScreenView.h"
#include "ResourceManager/OpaqueBounds.h"

#include <SFML/Graphics/RenderWindow.hpp>

#include <cmath>
#include <vector>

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
    const OpaqueBounds::SColouredPart* coloured = texture ? OpaqueBounds::Find(texture) : nullptr;
    const sf::IntRect rect = mSprite.getTextureRect();
    if (!coloured || rect.width <= 0 || rect.height <= 0)
        return false;
    if (coloured->mBounds.width <= 0)
        return true; // nothing of colour under the sprite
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
    // The cells of a row join into one quad. Kept from draw to draw: the interface draws on the main thread only.
    static std::vector<sf::IntRect> pieces;
    pieces.clear();
    int area = 0;
    for (const sf::IntRect& cell : coloured->mCells) {
        sf::IntRect piece;
        if (!cell.intersects(rect, piece))
            continue;
        area += piece.width * piece.height;
        sf::IntRect* last = pieces.empty() ? nullptr : &pieces.back();
        if (last && last->top == piece.top && last->height == piece.height && last->left + last->width == piece.left)
            last->width += piece.width;
        else
            pieces.push_back(piece);
    }
    if (pieces.empty())
        return true;
    // A picture coloured nearly all over gains nothing from its cells: its coloured rectangle (and a texel beside
    // it, which a filter might reach) is one quad.
    const sf::IntRect padded(coloured->mBounds.left - 1, coloured->mBounds.top - 1, coloured->mBounds.width + 2,
                             coloured->mBounds.height + 2);
    sf::IntRect trimmed;
    if (padded.intersects(rect, trimmed) && area * 4 > trimmed.width * trimmed.height * 3)
        pieces.assign(1, trimmed);
    if (pieces.size() == 1 && pieces.front() == rect)
        return false;
    static std::vector<sf::Vertex> vertices;
    vertices.clear();
    const sf::Transform& transform = mSprite.getTransform();
    const sf::Color color = mSprite.getColor();
    const sf::Vector2f origin(static_cast<float>(rect.left), static_cast<float>(rect.top));
    for (const sf::IntRect& piece : pieces) {
        const float left = static_cast<float>(piece.left), top = static_cast<float>(piece.top);
        const float right = static_cast<float>(piece.left + piece.width);
        const float bottom = static_cast<float>(piece.top + piece.height);
        const sf::Vector2f corners[] = {{left, top}, {left, bottom}, {right, top}, {right, bottom}};
        for (int i : {0, 1, 2, 1, 2, 3})
            vertices.emplace_back(transform.transformPoint(corners[i] - origin), color, corners[i]);
    }
    sf::RenderStates states(sf::BlendAlpha);
    states.texture = texture;
    window.draw(vertices.data(), vertices.size(), sf::Triangles, states);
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
