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
    // Without a picture it draws nothing either (the console's background until it first comes down), nor
    // wholly off the screen (the console's while it is up).
    if (!window || mSprite.getColor().a == 0 || !mSprite.getTexture() || !CScreenView::Shows(mSprite.getGlobalBounds()))
        return;
    CScreenView screen(*window);
    if (DrawColouredPart(*window))
        return;
    SClipping clipping = mClipping;
    if (clipping.planeEnabled) {
        const EPlaneSide side = SideOfPlane();
        if (side == EPlaneSide::CUT)
            return;
        clipping.planeEnabled = side != EPlaneSide::KEPT;
    }
    clipping.Begin(*window);
    window->draw(mSprite);
    clipping.End();
}

namespace {

// How far from the clip plane, in its pixels, a corner must lie to count as on one side of it: well past the
// rounding of the driver's own test.
constexpr double PLANE_MARGIN = 0.01;

// Tells the side of the clip plane points lie on.
class CPlaneSide
{
public:
    explicit CPlaneSide(const double (&plane)[4])
        : mPlane(plane), mMargin(PLANE_MARGIN * std::hypot(plane[0], plane[1]))
    {
    }

    // -1 for a point on the side the plane cuts away, 1 on the side it keeps, 0 too near it to tell.
    int operator()(sf::Vector2f point) const
    {
        const double distance = mPlane[0] * point.x + mPlane[1] * point.y + mPlane[3];
        return distance > mMargin ? 1 : distance < -mMargin ? -1 : 0;
    }

private:
    const double (&mPlane)[4];
    double mMargin;
};

// Past this many cells a turned picture is drawn whole: a quad is cheaper than that many small ones.
constexpr size_t MOST_TURNED_CELLS = 256;

} // namespace

CHudSprite::EPlaneSide CHudSprite::SideOfPlane() const
{
    const sf::FloatRect local = mSprite.getLocalBounds();
    const sf::Transform& transform = mSprite.getTransform();
    const CPlaneSide side(mClipping.plane);
    int sides = 0;
    for (const sf::Vector2f corner :
         {sf::Vector2f(local.left, local.top), sf::Vector2f(local.left + local.width, local.top),
          sf::Vector2f(local.left, local.top + local.height),
          sf::Vector2f(local.left + local.width, local.top + local.height)})
        sides += side(transform.transformPoint(corner));
    return sides == 4 ? EPlaneSide::KEPT : sides == -4 ? EPlaneSide::CUT : EPlaneSide::ACROSS;
}

void CHudSprite::DrawTriangles(sf::RenderWindow& window, std::vector<sf::Vertex>& vertices,
                               const sf::RenderStates& states) const
{
    // A radial bar's fill is cut by a plane through the badge. Its cells wholly on the side cut away would draw
    // nothing, and where all that is left lies on the side kept the plane would cut nothing: the plane's test
    // (a different vertex program in the driver) is then left off. An empty bar draws nothing at all.
    SClipping clipping = mClipping;
    if (clipping.planeEnabled) {
        const CPlaneSide side(clipping.plane);
        bool across = false;
        size_t kept = 0;
        for (size_t i = 0; i + 2 < vertices.size(); i += 3) {
            const int sides =
                side(vertices[i].position) + side(vertices[i + 1].position) + side(vertices[i + 2].position);
            if (sides == -3)
                continue;
            across = across || sides != 3;
            for (size_t k = 0; k < 3; ++k)
                vertices[kept++] = vertices[i + k];
        }
        vertices.resize(kept);
        clipping.planeEnabled = across;
    }
    if (vertices.empty())
        return;
    clipping.Begin(window);
    window.draw(vertices.data(), vertices.size(), sf::Triangles, states);
    clipping.End();
}

bool CHudSprite::DrawColouredPart(sf::RenderWindow& window) const
{
    // The cells come out the same while the picture, its measure, the sprite's place and colour and the view
    // stay: the interface's pictures mostly rest from frame to frame, and a turning ring keeps its cells.
    const sf::Texture* texture = mSprite.getTexture();
    const sf::View& view = window.getView();
    SCellsKey key;
    key.texture = texture;
    key.changes = OpaqueBounds::Changes();
    key.rect = mSprite.getTextureRect();
    key.position = mSprite.getPosition();
    key.origin = mSprite.getOrigin();
    key.scale = mSprite.getScale();
    key.rotation = mSprite.getRotation();
    key.color = mSprite.getColor();
    key.viewCenter = view.getCenter();
    key.viewSize = view.getSize();
    key.viewRotation = view.getRotation();
    key.windowSize = window.getSize();
    if (!mCells.valid || !(key == mCells.key)) {
        mCells.valid = true;
        mCells.key = key;
        mCells.outcome = WorkOutCells(window);
    }
    if (mCells.outcome != ECellsOutcome::CELLS)
        return mCells.outcome == ECellsOutcome::NOTHING;
    sf::RenderStates states(sf::BlendAlpha);
    states.texture = texture;
    if (!mClipping.planeEnabled) {
        DrawTriangles(window, mCells.vertices, states);
        return true;
    }
    // The plane leaves out cells: they stay kept for the next draw.
    static std::vector<sf::Vertex> cut;
    cut.assign(mCells.vertices.begin(), mCells.vertices.end());
    DrawTriangles(window, cut, states);
    return true;
}

CHudSprite::ECellsOutcome CHudSprite::WorkOutCells(const sf::RenderWindow& window) const
{
    std::vector<sf::Vertex>& vertices = mCells.vertices;
    vertices.clear();
    const sf::Texture* texture = mSprite.getTexture();
    const OpaqueBounds::SColouredPart* coloured = texture ? OpaqueBounds::Find(texture) : nullptr;
    const sf::IntRect rect = mSprite.getTextureRect();
    if (!coloured || rect.width <= 0 || rect.height <= 0)
        return ECellsOutcome::WHOLE;
    if (coloured->mBounds.width <= 0)
        return ECellsOutcome::NOTHING; // nothing of colour under the sprite
    // Where each pixel's middle falls on the middle of one texel (an upright sprite at its picture's own size, at
    // whole pixels, in a view that shows the interface at its own size), the cells of a row join into one quad
    // whose corners lie on whole pixels, and the pixels come out exactly as the whole picture's.
    auto whole = [](sf::Vector2f v) { return v.x == std::floor(v.x) && v.y == std::floor(v.y); };
    const sf::View& view = window.getView();
    const sf::Vector2f windowSize(static_cast<float>(window.getSize().x), static_cast<float>(window.getSize().y));
    const bool upright = mSprite.getRotation() == 0.f && mSprite.getScale() == sf::Vector2f(1.f, 1.f) &&
                         view.getRotation() == 0.f && view.getSize() == windowSize &&
                         whole(view.getCenter() - view.getSize() / 2.f) &&
                         whole(mSprite.getPosition() - mSprite.getOrigin());
    // The pieces themselves do not depend on where the sprite is, nor on how it is turned.
    const SCells::SPiecesOf of{texture, mCells.key.changes, rect, upright};
    std::vector<sf::IntRect>& pieces = mCells.pieces;
    if (!mCells.piecesValid || !(of == mCells.piecesOf)) {
        mCells.area = OpaqueBounds::CellPieces(*coloured, rect, upright, pieces);
        mCells.piecesOf = of;
        mCells.piecesValid = true;
    }
    if (pieces.empty())
        return ECellsOutcome::NOTHING;
    // A picture coloured nearly all over gains nothing from its cells: its coloured rectangle (and a texel beside
    // it, which a filter might reach) is one quad.
    const sf::IntRect padded = OpaqueBounds::FilterReach(*coloured);
    sf::IntRect trimmed;
    std::vector<sf::IntRect> one;
    const std::vector<sf::IntRect>* drawn = &pieces;
    if (padded.intersects(rect, trimmed) && mCells.area * 4 > trimmed.width * trimmed.height * 3) {
        if (!upright)
            return ECellsOutcome::WHOLE;
        one.assign(1, trimmed);
        drawn = &one;
    }
    // A turning ring or a stretched picture keeps its cells apart, so that neighbours share their corners and
    // join without a seam. A pixel then samples the picture where the whole sprite's would, but its place in
    // the picture is worked out from other corners: the filter's weights may round the other way, which moves a
    // few pixels of the ring's soft edge by a step or two of 255 (the two halves of the whole quad already
    // differ from each other so). Past the cells nothing is drawn: every texel the filter could reach there is
    // fully transparent and leaves the screen as it was.
    // Where the colour comes within a texel of the sprite's own edge, the cells' outer edges would run through it,
    // and their corners, worked out afresh, may take in or leave out a pixel on that edge: such a sprite is drawn
    // whole, but for the clear middle of a ring, cut out round the picture's own four corners (the outer edges
    // stay those of the whole quad, the inner ones run through transparent texels).
    const sf::Transform& transform = mSprite.getTransform();
    const sf::Color color = mSprite.getColor();
    const sf::Vector2f origin(static_cast<float>(rect.left), static_cast<float>(rect.top));
    if (!upright &&
        (drawn->size() > MOST_TURNED_CELLS || padded.left < rect.left || padded.top < rect.top ||
         padded.left + padded.width > rect.left + rect.width || padded.top + padded.height > rect.top + rect.height)) {
        static std::vector<sf::Vector2f> corners;
        if (!OpaqueBounds::AroundHole(*coloured, rect, corners))
            return ECellsOutcome::WHOLE;
        for (const sf::Vector2f& corner : corners)
            vertices.emplace_back(transform.transformPoint(corner - origin), color, corner);
        return ECellsOutcome::CELLS;
    }
    if (drawn->size() == 1 && drawn->front() == rect)
        return ECellsOutcome::WHOLE;
    for (const sf::IntRect& piece : *drawn) {
        const float left = static_cast<float>(piece.left), top = static_cast<float>(piece.top);
        const float right = static_cast<float>(piece.left + piece.width);
        const float bottom = static_cast<float>(piece.top + piece.height);
        const sf::Vector2f corners[] = {{left, top}, {left, bottom}, {right, top}, {right, bottom}};
        for (int i : {0, 1, 2, 1, 2, 3})
            vertices.emplace_back(transform.transformPoint(corners[i] - origin), color, corners[i]);
    }
    return ECellsOutcome::CELLS;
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
