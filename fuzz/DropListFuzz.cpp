// Fuzz target of the drop list reader ("load-items"): the bytes are a drop list, read into an empty table as the
// game modes read theirs; the game's own items lie at their usual paths for the list to name. Kills at a range
// of levels then ask the table for drops, and what drops is cleared away with the table before the next input.

#include "FuzzSupport.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/Items/CDropManager.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::HeadlessGame();
    static const bool copied = [] {
        FuzzSupport::CopyGameFiles("data/items", ".xml");
        return true;
    }();
    (void)copied;
    CPhysicalManager* physicals = CPhysicalManager::GetSingleton();
    CDropManager* drops = CDropManager::GetSingleton();
    const std::string path = FuzzSupport::WriteInput("drops.xml", data, size);
    drops->Clear();
    if (drops->LoadItems(path))
        for (uint32_t level : {0u, 1u, 3u, 10u, 4000000000u})
            for (int kill = 0; kill < 8; ++kill)
                drops->DropItemAt(Vector2<float>(1.f, 2.f), level);
    physicals->Clear(true);
    drops->Clear();
    return 0;
}
