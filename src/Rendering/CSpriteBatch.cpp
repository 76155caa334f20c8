#include "Rendering/CSpriteBatch.h"

#include <SFML/Graphics/RenderTarget.hpp>
#include <algorithm>

namespace {

// The library compares blend modes out of line; every quad of the frame asks.
bool SameBlend(const sf::BlendMode& a, const sf::BlendMode& b)
{
    return a.colorSrcFactor == b.colorSrcFactor && a.colorDstFactor == b.colorDstFactor &&
           a.colorEquation == b.colorEquation && a.alphaSrcFactor == b.alphaSrcFactor &&
           a.alphaDstFactor == b.alphaDstFactor && a.alphaEquation == b.alphaEquation;
}

} // namespace

void CSpriteBatch::Add(sf::RenderTarget& target, const sf::Texture* texture, const sf::BlendMode& blend,
                       const sf::Vertex (&quad)[4])
{
    if (mCount != 0 && (texture != mTexture || !SameBlend(blend, mBlend)))
        Flush(target);
    mTexture = texture;
    mBlend = blend;
    // Grown rarely and never shrunk: the vertices are written in place rather than pushed one by one.
    if (mVertices.size() < mCount + 6)
        mVertices.resize(std::max<size_t>(mVertices.size() * 2, mCount + 6));
    // The strip's two triangles, as the strip itself would draw them.
    sf::Vertex* out = mVertices.data() + mCount;
    out[0] = quad[0];
    out[1] = quad[1];
    out[2] = quad[2];
    out[3] = quad[1];
    out[4] = quad[2];
    out[5] = quad[3];
    mCount += 6;
}

void CSpriteBatch::Flush(sf::RenderTarget& target)
{
    if (mCount == 0)
        return;
    sf::RenderStates states(mBlend);
    states.texture = mTexture;
    target.draw(mVertices.data(), mCount, sf::Triangles, states);
    ++mDrawCalls;
    mCount = 0;
}
