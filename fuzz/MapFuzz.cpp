// Fuzz target of the map reader and writer: the bytes are a map file, read as the registry reads maps; a map that
// loads is written back and read again, and the second writing must equal the first (what the writer writes, the
// reader reads back the same). The private working directory holds one small tile picture under the test theme's
// name, so that maps naming it get as far as their tiles, objects, regions and sprites.

#include "FuzzSupport.h"
#include "Logic/CPhysicalManager.h"
#include "Map/CMap.h"

#include <cstdlib>
#include <sstream>
#include <string>

namespace {

// A 1 x 1 green PNG.
const uint8_t TILE_PNG[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
    0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x02, 0x00, 0x00, 0x00, 0x90, 0x77, 0x53, 0xde, 0x00, 0x00, 0x00,
    0x0c, 0x49, 0x44, 0x41, 0x54, 0x78, 0xda, 0x63, 0x08, 0xe8, 0xb1, 0x01, 0x00, 0x02, 0x48, 0x01, 0x19, 0xb0,
    0x99, 0x98, 0x46, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82,
};

std::string Written(Map::CMap& map)
{
    std::ostringstream out;
    map.Serialize(out);
    return out.str();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::HeadlessGame();
    CPhysicalManager::GetSingleton();
    static const std::string tile =
        FuzzSupport::WriteInput("data/maps/themes/test/rgrass.png", TILE_PNG, sizeof(TILE_PNG));
    (void)tile;
    const std::string path = FuzzSupport::WriteInput("map.xml", data, size);

    Map::CMap* map = new Map::CMap;
    if (map->LoadFromXML(path)) {
        const std::string first = Written(*map);
        const std::string again =
            FuzzSupport::WriteInput("again.xml", reinterpret_cast<const uint8_t*>(first.data()), first.size());
        Map::CMap* reread = new Map::CMap;
        if (!reread->LoadFromXML(again) || Written(*reread) != first)
            abort();
        reread->Drop();
    }
    map->Drop();
    return 0;
}
