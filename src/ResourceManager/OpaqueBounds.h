#pragma once
// The part of a picture that has any colour at all. Blended over the screen, a fully transparent pixel leaves the
// screen as it was, so a sprite may draw only that part and show the same picture with fewer pixels blended. The
// image resource measures its picture when it makes the texture and forgets the texture with it; the interface's
// sprites look their texture up when they draw. Main thread only.
//
// Besides the rectangle round the colour, a picture is cut into square cells, and the cells a smooth (linear)
// draw can take colour from are kept: a ring or a disc on a square picture then costs little more than its own
// pixels, even turned, where the rectangle alone would be the whole picture.

#include <SFML/Graphics/Rect.hpp>
#include <SFML/System/Vector2.hpp>

#include <vector>

namespace sf {
class Image;
class Texture;
} // namespace sf

namespace OpaqueBounds {

// The side of a cell in texels: small enough to follow a thin ring, large enough that a picture stays a few
// dozen quads.
constexpr int CELL = 16;

struct SColouredPart
{
    // The smallest rectangle holding every pixel whose alpha is not 0; empty for a picture with no such pixel.
    sf::IntRect mBounds;
    // The cells of the picture's grid (of CELL texels, from its top-left corner) that hold colour within one
    // texel of them (the reach of a linear filter), each cut to the bounds grown by one texel, in rows from the
    // top and left to right in a row. Neighbouring cells share their corners exactly, so they join without seams
    // however they are turned.
    std::vector<sf::IntRect> mCells;
    // A clear rectangle inside the colour (the middle of a ring): no texel within one of it has colour, so a
    // linear filter sampling anywhere in it reads only fully transparent texels. Grown from the largest block of
    // cells left out; empty when no cell is left out between coloured ones.
    sf::IntRect mHole;
    // Pieces already joined for a rectangle of the picture at a quad's cost: a sprite sheet's frames come round
    // again and again, and a picture's pieces depend on nothing else. Goes with the part.
    struct SKeptPieces
    {
        sf::IntRect mRect;
        float mQuadTexels = 0.f;
        std::vector<sf::IntRect> mPieces;
    };
    mutable std::vector<SKeptPieces> mKept;
};

// The smallest rectangle holding every pixel whose alpha is not 0; an empty one (0, 0, 0, 0) for a picture with
// no such pixel.
sf::IntRect Measure(const sf::Image& pixels);
// The rectangle and the cells.
SColouredPart MeasurePart(const sf::Image& pixels);
void Set(const sf::Texture* texture, SColouredPart part);
void Forget(const sf::Texture* texture);
// Null for a texture that was never measured (or was forgotten).
const SColouredPart* Find(const sf::Texture* texture);
// Counts every Set and Forget: while it stays, what Find answers for any texture stays as it was.
unsigned long long Changes();

// The pieces a draw of the picture's rectangle rect by its coloured cells covers: each cell cut to rect, in the
// cells' order, neighbours in a row joined into one piece when joinRows (only exact for an upright picture drawn
// at its own size). Answers their area in texels.
int CellPieces(const SColouredPart& part, const sf::IntRect& rect, bool joinRows, std::vector<sf::IntRect>& pieces);
// Joins pieces (in rows from the top, left to right in a row, as CellPieces gives them) into the rectangle round
// them wherever that rectangle adds no more than quadTexels texels: first neighbours along a row, then a row's only
// piece with the next row's only piece. The rectangles never overlap (what is joined lies in rows that hold
// nothing else) and hold every piece, inside the rectangle round them all.
void JoinPieces(std::vector<sf::IntRect>& pieces, float quadTexels);
// CellPieces (rows joined) then JoinPieces, kept with the part for the next draw of the same rectangle. The answer
// holds until the next call for the same part.
const std::vector<sf::IntRect>& JoinedPieces(const SColouredPart& part, const sf::IntRect& rect, float quadTexels);
// The coloured rectangle grown by the texel a linear filter reaches beyond it.
sf::IntRect FilterReach(const SColouredPart& part);
// The picture's rectangle rect with the hole cut out, as triangles (three corners each, in texels): the four
// corners of rect are kept as they are, so the outer edges are exactly those of the whole rectangle, and the new
// inner edges lie where every texel a filter reads is fully transparent. False (and nothing) when the hole does
// not lie inside rect with a texel to spare on every side.
bool AroundHole(const SColouredPart& part, const sf::IntRect& rect, std::vector<sf::Vector2f>& corners);

} // namespace OpaqueBounds
