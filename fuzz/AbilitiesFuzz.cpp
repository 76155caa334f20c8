// Fuzz target of the ability reader with its bullet emitters, target choosers, summoners and AI hints: the bytes
// are an ability file, loaded through the resource registry as templates and ability trees load theirs. The game's
// own bullets and the monsters and characters a summoner may call lie at their usual paths; they are read once
// and kept, the input's ability is dropped after use.

#include "FuzzSupport.h"
#include "Logic/Abilities/CAbility.h"
#include "Logic/CPhysicalManager.h"
#include "ResourceManager/CResourceManager.h"

#include <string>

namespace {

const char* const INPUT = "data/abilities/input.xml";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::HeadlessGame();
    static const bool copied = [] {
        FuzzSupport::CopyGameFiles("data/physicals/bullets", ".xml");
        FuzzSupport::CopyGameFiles("data/physicals/monsters", ".xml");
        FuzzSupport::CopyGameFiles("data/physicals/npc", ".xml");
        return true;
    }();
    (void)copied;
    CPhysicalManager::GetSingleton();
    auto* resources = System::Resource::CResourceManager::GetSingleton();
    FuzzSupport::WriteInput(INPUT, data, size);
    resources->GetAbility(INPUT);
    resources->DropResource(INPUT);
    return 0;
}
