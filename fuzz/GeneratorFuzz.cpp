// Fuzz target of the random map generator's part sets: the bytes are a part-set file, as "data/generator.xml" is.
// A generator of its own reads it, and each of its first sets makes two small maps: the tunnels, the tiles blended
// through the masks, the walls and the decorations; then once more with the items, lairs, monsters and regions of
// a level. A map that is written must hold one tile code for each tile of its size, and is read back by the map
// reader. The private working directory holds the game's own tile pictures, masks and decorations, so that sets
// naming them get as far as the blending; the random draws follow from the input, so a replay draws the same maps.

#include "FuzzSupport.h"
#include "Logic/CPhysicalManager.h"
#include "Map/CMap.h"
#include "Map/CRandomMapGenerator.h"
#include "Utils/StringUtils.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// Small maps: the generator's cost grows with the area, which the benchmarks measure, not this target.
constexpr unsigned MAX_SIDE = 12;
constexpr size_t MAX_SETS = 3;

// The words of the "tiles" element of a map's text.
size_t TileCodes(const std::string& text)
{
    const size_t open = text.find("<tiles>");
    const size_t close = text.find("</tiles>");
    if (open == std::string::npos || close == std::string::npos || close < open)
        return 0;
    size_t words = 0;
    bool inWord = false;
    for (size_t i = open + 7; i < close; ++i) {
        const bool blank = text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r';
        if (!blank && !inWord)
            ++words;
        inWord = !blank;
    }
    return words;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::HeadlessGame();
    CPhysicalManager::GetSingleton();
    static const bool laidOut = [] {
        for (const char* theme : {"meadow", "forest", "cave"})
            FuzzSupport::CopyGameFiles(std::string("data/maps/themes/") + theme, ".png");
        FuzzSupport::CopyGameFiles("data/maps/masks", ".png");
        FuzzSupport::CopyGameFiles("data/maps/doodahs", ".png");
        // The walls along the free area, which every generated map names.
        FuzzSupport::CopyGameFiles("data/physicals", "invisible-wall.xml");
        // The lairs, monsters and items the sets place, and what their templates read, so that maps placing
        // them load.
        for (const char* folder : {"data/physicals/lairs", "data/physicals/monsters", "data/items", "data/abilities"})
            FuzzSupport::CopyGameFiles(folder, ".xml");
        FuzzSupport::CopyGameFiles("data/items", ".png");
        FuzzSupport::CopyGameFiles("data/physicals", ".anims");
        return true;
    }();
    (void)laidOut;
    const std::string path = FuzzSupport::WriteInput("generator.xml", data, size);
    const std::string out = FuzzSupport::WorkDir() + "/generated.xml";

    std::uint64_t seed = StringUtils::GetStringHash(std::string(reinterpret_cast<const char*>(data), size));
    Map::CRandomMapGenerator generator;
    generator.SetTilesDirectory(FuzzSupport::WorkDir() + "/data/maps/generated_tiles");
    generator.SetRandom([&seed] {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<int>((seed >> 33) & 0x7FFFFFFF);
    });
    if (!generator.LoadPartSets(path))
        return 0;

    size_t sets = 0;
    for (const auto& [name, set] : generator.GetPartSets()) {
        if (++sets > MAX_SETS)
            break;
        for (const bool place : {false, true}) {
            Map::SRandomMapDesc request;
            request.mPartSet = name;
            request.mWidth = 1 + static_cast<unsigned>(seed % MAX_SIDE);
            request.mHeight = 1 + static_cast<unsigned>((seed >> 8) % MAX_SIDE);
            request.mObstaclesPercent = static_cast<float>((seed >> 16) % 101);
            request.mPlaceObjects = place;
            request.mMapLevel = static_cast<unsigned>((seed >> 24) % 10);
            request.mLairs = static_cast<unsigned>((seed >> 28) % 4);
            request.mMonsters = static_cast<unsigned>((seed >> 32) % 6);
            request.mItems = static_cast<unsigned>((seed >> 36) % 4);
            request.mMaxMonsters = 10;
            request.mMaxLivingMonsters = 5;
            if (!generator.GenerateRandomMap(out, request))
                continue;
            // The generator lets go of the map's text once it is on disk: the file is what a player loads.
            std::ifstream written(out, std::ios::binary);
            const std::string text((std::istreambuf_iterator<char>(written)), std::istreambuf_iterator<char>());
            if (TileCodes(text) != size_t(request.mWidth) * request.mHeight)
                abort();
            Map::CMap* map = new Map::CMap;
            map->LoadFromXML(out);
            map->Drop();
        }
    }
    return 0;
}
