// Fuzz target of the player files: the bytes are "data/player/player0.xml", from which the player manager makes
// player 0 as a new game does; a player that is made then gains experience enough for many levels, which walks
// the level table and its ability trees. The game's own ability trees, abilities, trigger effects, bullets and
// summons lie at their usual paths; they are read once and kept, the input's template is dropped after use.

#include "FuzzSupport.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/CPlayer.h"
#include "Logic/CPlayerManager.h"
#include "ResourceManager/CResourceManager.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::HeadlessGame();
    static const bool copied = [] {
        FuzzSupport::CopyGameFiles("data/player", ".xml");
        FuzzSupport::CopyGameFiles("data/physicals/bullets", ".xml");
        FuzzSupport::CopyGameFiles("data/physicals/npc", ".xml");
        return true;
    }();
    (void)copied;
    CPhysicalManager* physicals = CPhysicalManager::GetSingleton();
    CPlayerManager* players = CPlayerManager::GetSingleton();
    auto* resources = System::Resource::CResourceManager::GetSingleton();
    const std::string file = CPlayerManager::GetPlayerFile(0);
    FuzzSupport::WriteInput(file, data, size);

    if (CPlayer* player = players->LoadPlayer(0)) {
        players->XPGained(100000.f, false, true);
        players->UnregisterPlayer(player);
    }
    physicals->Clear(true);
    resources->DropResource(file);
    return 0;
}
