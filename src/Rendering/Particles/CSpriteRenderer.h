#pragma once
// Draws the particles of every system from one sheet of particle pictures. The sheet and the list of its
// sub-rectangles (one per picture, addressed by index from the emitter templates) come from the particle-renderer
// file named by the effects-system file. A particle is drawn as its sub-rectangle centred on its position, scaled
// by its size, rotated and coloured; all living particles of one system go to the window as one vertex array in
// the system's blend mode. A singleton created on first use by the effects set-up, the particle file's texture
// check or the first system drawn; the image belongs to the resource registry.

#include "Rendering/Particles/CParticle.h"
#include "Utils/CSingleton.h"
#include "Utils/Rect.h"

#include <SFML/Graphics/BlendMode.hpp>
#include <SFML/Graphics/Vertex.hpp>
#include <span>
#include <string>
#include <vector>

namespace sf {
class Texture;
}

namespace part::renderer {

class CSpriteRenderer : public CSingleton<CSpriteRenderer>
{
public:
    // The most pictures the renderer holds, over all its files (our sheet has 16): each costs its rectangles and
    // quads, and its trimming a look at its pixels.
    static constexpr unsigned MAX_PICTURES = 4096;

    CSpriteRenderer();

    // Reads the particle-renderer file; false when its type is not "particle-renderer" (also when it cannot be
    // read). A second file's sub-rectangles are appended after the first one's; its sheet replaces the first one's,
    // and a file that names none leaves the renderer without a sheet.
    bool LoadConfiguration(const std::string& path);

    // Draws the living slots in the given blend mode (the particle system template's values) into the game's
    // window.
    void Render(const CParticle* slots, unsigned count, int blendMode);

    // Builds the vertices of the living slots without drawing them; Render uses it, tests and benchmarks read it.
    // Trimmed, each quad covers only the part of its picture that is not wholly transparent and particles whose colour
    // is wholly transparent are left out: in the blend modes that weigh a pixel by its alpha the picture is the same,
    // and far fewer pixels are filled.
    // With visible (in the window's coordinates), particles whose picture lies wholly outside it are left out too.
    std::span<const sf::Vertex> BuildVertices(const CParticle* slots, unsigned count, bool trimmed = false,
                                              const Rect<float>* visible = nullptr);

    unsigned GetRectCount() const { return static_cast<unsigned>(mRects.size()); }
    const std::vector<Rect<int>>& GetRects() const { return mRects; }
    const sf::Texture* GetTexture() const { return mTexture; }

    static sf::BlendMode ToSfBlendMode(int blendMode);

private:
    // A picture's quad as offsets from the particle's position at size 1 and no turn, with its texture corners:
    // worked out once when the file is read rather than for every particle of every frame.
    struct SQuad
    {
        float x0 = 0.f, x1 = 0.f, y0 = 0.f, y1 = 0.f;
        float u0 = 0.f, u1 = 0.f, v0 = 0.f, v1 = 0.f;
        // The farthest corner from the particle's position at size 1, whatever the turn.
        float reach = 0.f;
        bool empty = false;
    };
    static SQuad MakeQuad(const Rect<int>& full, const Rect<int>& shown);

    // The particle sheet, held by the resource registry; null when the image is missing (particles are then
    // drawn as plain coloured rectangles).
    const sf::Texture* mTexture = nullptr;
    // Left, top, right, bottom in image pixels, in reading order.
    std::vector<Rect<int>> mRects;
    // Each picture's rectangle cut down to its pixels that are not transparent, with one pixel around them for
    // smooth sampling; empty for a wholly transparent picture, the whole rectangle where the sheet is unknown.
    std::vector<Rect<int>> mOpaqueRects;
    // The quads of mRects and of mOpaqueRects.
    std::vector<SQuad> mQuads;
    std::vector<SQuad> mOpaqueQuads;
    // The vertices built last. The buffer only grows, so that drawing allocates nothing once it has reached the
    // size of the largest system.
    std::vector<sf::Vertex> mVertices;
};

} // namespace part::renderer
