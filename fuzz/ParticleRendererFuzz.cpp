// Fuzz target of the particle-renderer file ("data/effects/particles/renderer.xml"): the bytes are that file, read
// by the sprite renderer as the graphical effects read it, and a live particle on each picture it lists is then
// turned into vertices the way every frame draws particles.
//
// The renderer appends the pictures of every file it reads, so they pile up over many inputs; tools/fuzz runs
// this target in fork mode to keep that growth bounded.

#include "FuzzSupport.h"
#include "Rendering/Particles/CParticle.h"
#include "Rendering/Particles/CSpriteRenderer.h"

#include <SFML/Window/Context.hpp>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::HeadlessGame();
    // The game's window keeps a graphics context for its whole run. Without one, every image the file names would
    // make and destroy the library's shared context, and thousands of those exhaust the display server.
    static sf::Context context;
    auto* renderer = part::renderer::CSpriteRenderer::GetSingleton();
    const unsigned before = renderer->GetRectCount();
    if (!renderer->LoadConfiguration(FuzzSupport::WriteInput("renderer.xml", data, size)))
        return 0;

    // This input's pictures, and one past the end, which has none.
    std::vector<part::CParticle> slots;
    for (unsigned texture = before; texture <= renderer->GetRectCount(); ++texture) {
        part::CParticle particle;
        particle.mLife = 1.f;
        particle.mSize = 2.f;
        particle.mRotation = 30.f;
        particle.mTexture = texture;
        slots.push_back(particle);
    }
    renderer->BuildVertices(slots.data(), static_cast<unsigned>(slots.size()));
    return 0;
}
