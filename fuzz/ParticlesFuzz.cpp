// Fuzz target of the particle file reader: the bytes are a particle file (emitters, affectors and particle
// systems), loaded as the graphical effects load "data/effects/particles/particles.xml"; every particle system
// the file names is then started, run for a second of game steps, and cleared.
//
// The manager keeps the definitions it has read (the first one under a name wins), so they pile up over many
// inputs; tools/fuzz runs this target in fork mode to keep that growth bounded.

#include "FuzzSupport.h"
#include "Rendering/Particles/CParticleManager.h"
#include "Rendering/Particles/CSpriteRenderer.h"
#include "Utils/CXml.h"
#include "Utils/StringUtils.h"

#include <string>

namespace {

// The fixed logic step and one second of them; a positive emission time and the template's own random one.
constexpr float STEP = 0.025f;
constexpr int STEPS = 40;
const float DURATIONS[] = {0.5f, 0.f};

// Emitters name pictures of the sprite sheet by index and are refused past its end: a sheet of sixteen pictures
// like the game's, without the image itself, which only drawing needs.
constexpr int SHEET_PICTURES = 16;
constexpr int PICTURE_SIZE = 32;

void LoadSpriteSheet()
{
    std::string text = "<root type=\"particle-renderer\"><spriterenderer>";
    for (int i = 0; i < SHEET_PICTURES; ++i)
        text += "<img x-offset=\"" + std::to_string(i % 8 * PICTURE_SIZE) + "\" y-offset=\"" +
                std::to_string(i / 8 * PICTURE_SIZE) + "\" w=\"32\" h=\"32\"/>";
    text += "</spriterenderer></root>";
    const std::string path =
        FuzzSupport::WriteInput("renderer.xml", reinterpret_cast<const uint8_t*>(text.data()), text.size());
    part::renderer::CSpriteRenderer::GetSingleton()->LoadConfiguration(path);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool prepared = (FuzzSupport::HeadlessGame(), LoadSpriteSheet(), true);
    (void)prepared;
    part::CParticleManager* manager = part::CParticleManager::GetSingleton();
    const std::string path = FuzzSupport::WriteInput("particles.xml", data, size);
    if (!manager->LoadConfiguration(path))
        return 0;

    CXml xml(path, "root");
    for (CXml::Node* node = xml.GetChild(nullptr, "particlesystem"); node; node = xml.GetSibl(node, "particlesystem"))
        for (const float duration : DURATIONS)
            manager->QuickAddParticleSystem(StringUtils::GetStringHash(xml.GetString(node, "name")), duration);
    for (int step = 0; step < STEPS && !manager->GetSystems().empty(); ++step)
        manager->Update(STEP);
    manager->ClearParticles();
    return 0;
}
