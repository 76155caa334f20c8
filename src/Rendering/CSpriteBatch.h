#pragma once
// Collects the quads of consecutive drawables that share a texture and a blend mode and draws them as one
// vertex array. The drawable manager owns one and feeds it while it walks its layers; a drawable that cannot
// join (clipped, or not a plain textured quad) makes the manager flush the batch and draw it on its own, so the
// picture comes out in exactly the order it would drawing one by one. The vertices stay allocated from frame to
// frame.

#include <SFML/Graphics/BlendMode.hpp>
#include <SFML/Graphics/Vertex.hpp>
#include <cstddef>
#include <vector>

namespace sf {
class RenderTarget;
class Texture;
} // namespace sf

class CSpriteBatch
{
public:
    // Adds a quad given as a triangle strip (top-left, bottom-left, top-right, bottom-right) with its positions
    // already in the view's pixels, drawing what is pending first when the texture or the blend mode differs.
    void Add(sf::RenderTarget& target, const sf::Texture* texture, const sf::BlendMode& blend,
             const sf::Vertex (&quad)[4]);
    // Draws what is pending.
    void Flush(sf::RenderTarget& target);

    // Draw calls made so far (the benchmarks and tests read it).
    size_t GetDrawCalls() const { return mDrawCalls; }

private:
    // The pending quads' vertices are the first mCount.
    std::vector<sf::Vertex> mVertices;
    size_t mCount = 0;
    const sf::Texture* mTexture = nullptr;
    sf::BlendMode mBlend;
    size_t mDrawCalls = 0;
};
