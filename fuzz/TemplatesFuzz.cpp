// Fuzz target of the physical template readers (monsters, lairs, characters, bullets, walls, items, doors,
// obstacles, hooks, players): the bytes are a template file, loaded through the resource registry as a map's
// objects load theirs, and when it loads, one physical is made from it and destroyed again. The game's own
// abilities, bullets and monsters lie at their usual paths, so that a template reaches its abilities, a lair its
// monsters and an emitter its bullets; they are read once and kept, the input's template is dropped after use.

#include "FuzzSupport.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/CPhysicalTemplate.h"
#include "ResourceManager/CResourceManager.h"

#include <string>

namespace {

const char* const INPUT = "data/physicals/input.xml";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::HeadlessGame();
    static const bool copied = [] {
        FuzzSupport::CopyGameFiles("data/abilities", ".xml");
        FuzzSupport::CopyGameFiles("data/physicals/bullets", ".xml");
        FuzzSupport::CopyGameFiles("data/physicals/monsters", ".xml");
        FuzzSupport::CopyGameFiles("data/physicals/npc", ".xml");
        return true;
    }();
    (void)copied;
    CPhysicalManager* physicals = CPhysicalManager::GetSingleton();
    auto* resources = System::Resource::CResourceManager::GetSingleton();
    FuzzSupport::WriteInput(INPUT, data, size);

    if (CPhysicalTemplate* physicalTemplate = resources->GetPhysicalTemplate(INPUT)) {
        physicalTemplate->Create(L"");
        physicalTemplate->Create(L"fuzz");
        physicals->Clear(true);
    }
    resources->DropResource(INPUT);
    return 0;
}
