#include "Rendering/CSpriteBatch.h"

#include <SFML/Graphics/RenderTarget.hpp>

void CSpriteBatch::Add(sf::RenderTarget& target, const sf::Texture* texture, const sf::BlendMode& blend,
                       const sf::Vertex (&quad)[4])
{
    if (!mVertices.empty() && (texture != mTexture || blend != mBlend))
        Flush(target);
    mTexture = texture;
    mBlend = blend;
    // The strip's two triangles, as the strip itself would draw them.
    mVertices.push_back(quad[0]);
    mVertices.push_back(quad[1]);
    mVertices.push_back(quad[2]);
    mVertices.push_back(quad[1]);
    mVertices.push_back(quad[2]);
    mVertices.push_back(quad[3]);
}

void CSpriteBatch::Flush(sf::RenderTarget& target)
{
    if (mVertices.empty())
        return;
    sf::RenderStates states(mBlend);
    states.texture = mTexture;
    target.draw(mVertices.data(), mVertices.size(), sf::Triangles, states);
    ++mDrawCalls;
    mVertices.clear();
}
