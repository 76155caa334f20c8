#include "ResourceManager/OpaqueBounds.h"

#include <SFML/Graphics/Image.hpp>

#include <algorithm>
#include <unordered_map>
#include <utility>

namespace OpaqueBounds {

namespace {

std::unordered_map<const sf::Texture*, SColouredPart>& Registry()
{
    static std::unordered_map<const sf::Texture*, SColouredPart> registry;
    return registry;
}

// The largest rectangle (in cells) of cells not blocked, by the histogram of free cells above each cell of a row.
sf::IntRect LargestFreeBlock(const std::vector<char>& blocked, int columns, int rows)
{
    std::vector<int> height(size_t(columns), 0);
    sf::IntRect best;
    for (int cy = 0; cy < rows; ++cy) {
        for (int cx = 0; cx < columns; ++cx)
            height[size_t(cx)] = blocked[size_t(cy) * size_t(columns) + size_t(cx)] ? 0 : height[size_t(cx)] + 1;
        for (int cx = 0; cx < columns; ++cx) {
            int lowest = height[size_t(cx)];
            for (int right = cx; right < columns && lowest > 0; ++right) {
                lowest = std::min(lowest, height[size_t(right)]);
                if (lowest * (right - cx + 1) > best.width * best.height)
                    best = sf::IntRect(cx, cy - lowest + 1, right - cx + 1, lowest);
            }
        }
    }
    return best;
}

// The hole grown texel by texel from the free block of cells (whose texels and the ring of texels round them are
// all transparent), one side after another while the line of texels a filter would newly read is transparent.
sf::IntRect GrowHole(const sf::Image& pixels, sf::IntRect hole)
{
    const int width = static_cast<int>(pixels.getSize().x);
    const int height = static_cast<int>(pixels.getSize().y);
    const sf::Uint8* rgba = pixels.getPixelsPtr();
    auto clear = [&](int left, int top, int right, int bottom) { // inclusive texel bounds
        if (left < 0 || top < 0 || right >= width || bottom >= height)
            return false;
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x)
                if (rgba[(size_t(y) * size_t(width) + size_t(x)) * 4 + 3])
                    return false;
        return true;
    };
    for (bool grown = true; grown;) {
        grown = false;
        const int left = hole.left, top = hole.top, right = hole.left + hole.width, bottom = hole.top + hole.height;
        if (clear(left - 2, top - 1, left - 2, bottom)) {
            --hole.left;
            ++hole.width;
            grown = true;
        }
        if (clear(right + 1, top - 1, right + 1, bottom)) {
            ++hole.width;
            grown = true;
        }
        if (clear(hole.left - 1, top - 2, hole.left + hole.width, top - 2)) {
            --hole.top;
            ++hole.height;
            grown = true;
        }
        if (clear(hole.left - 1, bottom + 1, hole.left + hole.width, bottom + 1)) {
            ++hole.height;
            grown = true;
        }
    }
    return hole;
}

sf::IntRect Around(const sf::IntRect& a, const sf::IntRect& b)
{
    const int left = std::min(a.left, b.left), top = std::min(a.top, b.top);
    const int right = std::max(a.left + a.width, b.left + b.width);
    const int bottom = std::max(a.top + a.height, b.top + b.height);
    return sf::IntRect(left, top, right - left, bottom - top);
}

} // namespace

sf::IntRect Measure(const sf::Image& pixels)
{
    const int width = static_cast<int>(pixels.getSize().x);
    const int height = static_cast<int>(pixels.getSize().y);
    const sf::Uint8* rgba = pixels.getPixelsPtr();
    if (width == 0 || height == 0 || !rgba)
        return sf::IntRect();
    auto alpha = [rgba, width](int x, int y) { return rgba[(size_t(y) * size_t(width) + size_t(x)) * 4 + 3]; };
    auto rowHas = [&](int y, int left, int right) {
        for (int x = left; x < right; ++x)
            if (alpha(x, y))
                return true;
        return false;
    };
    auto columnHas = [&](int x, int top, int bottom) {
        for (int y = top; y < bottom; ++y)
            if (alpha(x, y))
                return true;
        return false;
    };
    // Each edge moves in only past empty lines, so a picture with no margin costs four pixels.
    int top = 0;
    while (top < height && !rowHas(top, 0, width))
        ++top;
    if (top == height)
        return sf::IntRect();
    int bottom = height;
    while (!rowHas(bottom - 1, 0, width))
        --bottom;
    int left = 0;
    while (!columnHas(left, top, bottom))
        ++left;
    int right = width;
    while (!columnHas(right - 1, top, bottom))
        --right;
    return sf::IntRect(left, top, right - left, bottom - top);
}

SColouredPart MeasurePart(const sf::Image& pixels)
{
    SColouredPart part;
    part.mBounds = Measure(pixels);
    if (part.mBounds.width <= 0)
        return part;
    const int width = static_cast<int>(pixels.getSize().x);
    const int height = static_cast<int>(pixels.getSize().y);
    const sf::Uint8* rgba = pixels.getPixelsPtr();
    const int columns = (width + CELL - 1) / CELL, rows = (height + CELL - 1) / CELL;
    // A linear filter reads the texels within one of the point it samples, so colour reaches a cell from its
    // neighbours' edge texels too: a row marks a cell's column when a texel of that column or the one beside it
    // has colour, and a cell is kept when a row of it or the one beside it marks its column. Each search stops at
    // the first coloured texel, so an opaque picture costs one texel a cell and row.
    std::vector<char> marked(size_t(columns) * size_t(height), 0);
    for (int y = part.mBounds.top; y < part.mBounds.top + part.mBounds.height; ++y) {
        const sf::Uint8* row = rgba + size_t(y) * size_t(width) * 4;
        for (int cx = 0; cx < columns; ++cx) {
            const int last = std::min(cx * CELL + CELL, width - 1);
            for (int x = std::max(cx * CELL - 1, 0); x <= last; ++x)
                if (row[size_t(x) * 4 + 3]) {
                    marked[size_t(y) * size_t(columns) + size_t(cx)] = 1;
                    break;
                }
        }
    }
    std::vector<char> kept(size_t(columns) * size_t(rows), 0);
    for (int y = part.mBounds.top; y < part.mBounds.top + part.mBounds.height; ++y) {
        const int firstRow = std::max(y - 1, 0) / CELL, lastRow = std::min(y + 1, height - 1) / CELL;
        for (int cx = 0; cx < columns; ++cx)
            if (marked[size_t(y) * size_t(columns) + size_t(cx)])
                for (int cy = firstRow; cy <= lastRow; ++cy)
                    kept[size_t(cy) * size_t(columns) + size_t(cx)] = 1;
    }
    const sf::IntRect grown(part.mBounds.left - 1, part.mBounds.top - 1, part.mBounds.width + 2,
                            part.mBounds.height + 2);
    for (int cy = 0; cy < rows; ++cy)
        for (int cx = 0; cx < columns; ++cx) {
            const sf::IntRect cell(cx * CELL, cy * CELL, std::min(CELL, width - cx * CELL),
                                   std::min(CELL, height - cy * CELL));
            sf::IntRect cut;
            if (kept[size_t(cy) * size_t(columns) + size_t(cx)] && cell.intersects(grown, cut))
                part.mCells.push_back(cut);
        }
    // Only a hole with colour round it is worth cutting out (the cells alone leave out clear margins): the cells
    // left out that lie wholly inside the coloured rectangle.
    std::vector<char> blocked(kept);
    for (int cy = 0; cy < rows; ++cy)
        for (int cx = 0; cx < columns; ++cx)
            if (cx * CELL <= part.mBounds.left || cy * CELL <= part.mBounds.top ||
                (cx + 1) * CELL >= part.mBounds.left + part.mBounds.width ||
                (cy + 1) * CELL >= part.mBounds.top + part.mBounds.height)
                blocked[size_t(cy) * size_t(columns) + size_t(cx)] = 1;
    const sf::IntRect block = LargestFreeBlock(blocked, columns, rows);
    const sf::IntRect hole(block.left * CELL, block.top * CELL, block.width * CELL, block.height * CELL);
    if (block.width > 0 && hole.left > part.mBounds.left && hole.top > part.mBounds.top &&
        hole.left + hole.width < part.mBounds.left + part.mBounds.width &&
        hole.top + hole.height < part.mBounds.top + part.mBounds.height)
        part.mHole = GrowHole(pixels, hole);
    return part;
}

namespace {
unsigned long long gChanges = 0;
} // namespace

void Set(const sf::Texture* texture, SColouredPart part)
{
    ++gChanges;
    if (texture)
        Registry()[texture] = std::move(part);
}

void Forget(const sf::Texture* texture)
{
    ++gChanges;
    Registry().erase(texture);
}

unsigned long long Changes()
{
    return gChanges;
}

const SColouredPart* Find(const sf::Texture* texture)
{
    auto found = Registry().find(texture);
    return found == Registry().end() ? nullptr : &found->second;
}

void JoinPieces(std::vector<sf::IntRect>& pieces, float quadTexels)
{
    const auto area = [](const sf::IntRect& r) { return static_cast<float>(r.width) * static_cast<float>(r.height); };
    const auto worth = [&](const sf::IntRect& a, const sf::IntRect& b) {
        return area(Around(a, b)) <= area(a) + area(b) + quadTexels;
    };
    size_t kept = 0;
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (kept > 0 && pieces[kept - 1].top == pieces[i].top && worth(pieces[kept - 1], pieces[i]))
            pieces[kept - 1] = Around(pieces[kept - 1], pieces[i]);
        else
            pieces[kept++] = pieces[i];
    }
    pieces.resize(kept);
    // Whether each piece is the only one of its row, found before any is joined.
    static std::vector<char> alone;
    alone.resize(pieces.size());
    for (size_t i = 0; i < pieces.size(); ++i)
        alone[i] = (i == 0 || pieces[i - 1].top != pieces[i].top) &&
                   (i + 1 == pieces.size() || pieces[i + 1].top != pieces[i].top);
    kept = 0;
    bool lastAlone = false;
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (kept > 0 && lastAlone && alone[i] && worth(pieces[kept - 1], pieces[i])) {
            pieces[kept - 1] = Around(pieces[kept - 1], pieces[i]);
            continue;
        }
        pieces[kept++] = pieces[i];
        lastAlone = alone[i];
    }
    pieces.resize(kept);
}

int CellPieces(const SColouredPart& part, const sf::IntRect& rect, bool joinRows, std::vector<sf::IntRect>& pieces)
{
    pieces.clear();
    int area = 0;
    for (const sf::IntRect& cell : part.mCells) {
        sf::IntRect piece;
        if (!cell.intersects(rect, piece))
            continue;
        area += piece.width * piece.height;
        sf::IntRect* last = pieces.empty() ? nullptr : &pieces.back();
        if (joinRows && last && last->top == piece.top && last->height == piece.height &&
            last->left + last->width == piece.left)
            last->width += piece.width;
        else
            pieces.push_back(piece);
    }
    return area;
}

sf::IntRect FilterReach(const SColouredPart& part)
{
    return sf::IntRect(part.mBounds.left - 1, part.mBounds.top - 1, part.mBounds.width + 2, part.mBounds.height + 2);
}

bool AroundHole(const SColouredPart& part, const sf::IntRect& rect, std::vector<sf::Vector2f>& corners)
{
    corners.clear();
    const sf::IntRect& hole = part.mHole;
    if (hole.width <= 0 || hole.left <= rect.left || hole.top <= rect.top ||
        hole.left + hole.width >= rect.left + rect.width || hole.top + hole.height >= rect.top + rect.height)
        return false;
    auto at = [](int x, int y) { return sf::Vector2f(static_cast<float>(x), static_cast<float>(y)); };
    const sf::Vector2f outer[] = {at(rect.left, rect.top), at(rect.left + rect.width, rect.top),
                                  at(rect.left + rect.width, rect.top + rect.height),
                                  at(rect.left, rect.top + rect.height)};
    const sf::Vector2f inner[] = {at(hole.left, hole.top), at(hole.left + hole.width, hole.top),
                                  at(hole.left + hole.width, hole.top + hole.height),
                                  at(hole.left, hole.top + hole.height)};
    // Each side a band between the outer and the inner edge, two triangles.
    for (int side = 0; side < 4; ++side) {
        const int next = (side + 1) % 4;
        corners.insert(corners.end(), {outer[side], outer[next], inner[next], outer[side], inner[next], inner[side]});
    }
    return true;
}

const std::vector<sf::IntRect>& JoinedPieces(const SColouredPart& part, const sf::IntRect& rect, float quadTexels)
{
    for (const SColouredPart::SKeptPieces& kept : part.mKept)
        if (kept.mRect == rect && kept.mQuadTexels == quadTexels)
            return kept.mPieces;
    // A zoom that keeps changing would make a new entry each frame: start again rather than grow.
    constexpr std::size_t MOST_KEPT = 64;
    if (part.mKept.size() >= MOST_KEPT)
        part.mKept.clear();
    SColouredPart::SKeptPieces kept;
    kept.mRect = rect;
    kept.mQuadTexels = quadTexels;
    CellPieces(part, rect, true, kept.mPieces);
    JoinPieces(kept.mPieces, quadTexels);
    part.mKept.push_back(std::move(kept));
    return part.mKept.back().mPieces;
}

} // namespace OpaqueBounds
