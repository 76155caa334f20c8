// The map editor's operations on a map: new codes, painting tiles, placing and erasing descriptors, resizing,
// and showing the walls that have no picture.
#include "Map/CDoodahDescriptor.h"
#include "Map/CMap.h"

#include "Map/WorldPrint.h"
#include "Map/CMapManager.h"
#include "Map/CMapObjectDescriptor.h"
#include "Map/CRegionDescriptor.h"
#include "Map/CSceneNode.h"
#include "Map/CTile.h"
#include "Map/CTileDrawer.h"
#include "Map/IMapWorld.h"
#include "Rendering/CDisplayable.h"
#include "Utils/StringUtils.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Map {

namespace {

// The first two-letter code that taken() refuses, "aa", "ba", ... "ft"; empty when all are taken.
template <typename Taken> std::string FreeCode(Taken taken)
{
    // Built once, on the first call, and kept for the later ones. It holds the 26 lower-case
    // letters in order, so a given i leads to the same code in every call.
    static const std::vector<char> alphabet = [] {
        std::vector<char> letters;
        for (char c = 'a'; c <= 'z'; ++c)
            letters.push_back(c);
        return letters;
    }();
    // The first letter turns fastest: 0 gives "aa", 1 gives "ba", 26 gives "ab", and the last, 499
    // = 19 * 26 + 5, gives "ft". Trying from 0 each time means a gap among the codes is filled
    // before a later code is used.
    for (int i = 0; i < CMap::MAX_CODES; ++i) {
        std::string code = StringUtils::GenerateCode(alphabet, 2, i);
        if (!taken(code))
            return code;
    }
    return std::string();
}

// Removes and deletes the first element with the id; whether there was one.
template <typename T> bool EraseById(std::vector<T*>& list, int id)
{
    auto it = std::find_if(list.begin(), list.end(), [id](const T* item) { return item->mId == id; });
    if (it == list.end())
        return false;
    // The element is deleted while the iterator still points at its slot, and only then does the
    // slot go. Whatever borrows from the element must be gone before this call.
    delete *it;
    list.erase(it);
    return true;
}

} // namespace

// Five letters long, so it can't be mistaken for one of the two-letter codes that FreeCode makes.
const std::string CMap::NO_CODE = "error";

// The reference returned points into the type's own heap record, so it stays good when the list
// grows and lasts as long as that record.
const std::string& CMap::GetOrCreateTileCode(const std::string& image)
{
    for (const CMapTileType* type : mTileTypes)
        if (type->image == image)
            return type->code;
    // Codes are compared with every type in the list, those read from the file included, so a new
    // type can't take over a code that tiles use already.
    const std::string code = FreeCode([this](const std::string& c) {
        return std::any_of(mTileTypes.begin(), mTileTypes.end(), [&](const CMapTileType* t) { return t->code == c; });
    });
    if (code.empty())
        return NO_CODE;
    // Appended at the end, which leaves the places of the earlier types, and so the numbers in
    // mTileTypeOfTile, as they were.
    mTileTypes.push_back(new CMapTileType{code, image, -1});
    return mTileTypes.back()->code;
}

const std::string& CMap::GetOrCreateMapObjectCode(CPhysicalTemplate* templ)
{
    // Templates are matched by address, not by content: two equal templates at different addresses
    // get a code each.
    for (const CMapObjectType* type : mObjectTypes)
        if (type->templ == templ)
            return type->code;
    const std::string code = FreeCode([this](const std::string& c) {
        return std::any_of(mObjectTypes.begin(), mObjectTypes.end(),
                           [&](const CMapObjectType* t) { return t->code == c; });
    });
    if (code.empty())
        return NO_CODE;
    mObjectTypes.push_back(new CMapObjectType{code, templ});
    return mObjectTypes.back()->code;
}

bool CMap::Contains(const Vector2<float>& point) const
{
    // The far edges are outside: on a map 10 tiles wide, x = 9.99 is on it and x = 10 is not. A
    // NaN coordinate fails every comparison and so counts as outside.
    return point.x >= 0.f && point.y >= 0.f && point.x < static_cast<float>(mSize.x) &&
           point.y < static_cast<float>(mSize.y);
}

bool CMap::SetTile(int column, int row, const std::string& code)
{
    if (column < 0 || row < 0 || column >= mSize.x || row >= mSize.y ||
        mTiles.size() != static_cast<size_t>(mSize.x) * static_cast<size_t>(mSize.y))
        return false;
    // Tiles lie row by row: on a map 10 wide, column 3 of row 2 is tile 3 + 2 * 10 = 23.
    const size_t index = static_cast<size_t>(column + row * mSize.x);
    const int type = GetTileTypeIndex(code);
    if (mTiles[index]->GetDisplayable()) {
        // A hole until the next culling shows the new tile with the tiles around it.
        mDrawer->Hide(mTiles[index]);
        mShownTileReplaced = true;
    }
    // The tile holds only a pointer to its code, so it must point to the map's kept copy; the
    // caller's string may be gone after this call.
    mTiles[index]->mCode = KeepTileCode(code);
    mUnsavedChanges = true;
    if (index < mTileTypeOfTile.size())
        mTileTypeOfTile[index] = type;
    return true;
}

CMapObjectDescriptor* CMap::AddMapObject(const std::string& code, float x, float y, float rotation, bool spawn,
                                         const std::string& name)
{
    const int type = GetMapObjectTypeIndex(code);
    if (type < 0)
        return nullptr;
    // A map placing more could not be read back.
    if (mMapObjects.size() >= static_cast<size_t>(MAX_MAP_OBJECTS)) {
        Map::WorldPrintf(L"Map %s places %d objects already, the most a map may place", mFileName.c_str(),
                         MAX_MAP_OBJECTS);
        return nullptr;
    }
    CMapObjectDescriptor* object = new CMapObjectDescriptor;
    object->mCode = code;
    object->mName = name;
    object->mX = x;
    object->mY = y;
    // fmod comes first so that a huge angle still fits an int, and it keeps the sign: 725.8
    // becomes 5 and -450.5 becomes -90. Infinity and NaN have no int value, so they become 0.
    object->mRot = std::isfinite(rotation) ? static_cast<int>(std::trunc(std::fmod(rotation, 360.f))) : 0;
    object->mTemplate = mObjectTypes[static_cast<size_t>(type)]->templ;
    mMapObjects.push_back(object);
    mUnsavedChanges = true;
    if (spawn)
        object->Create();
    return object;
}

CDoodahDescriptor* CMap::AddDoodah(const std::string& file, float x, float y, int layer, float rotation, float scale,
                                   bool spawn)
{
    CDoodahDescriptor* doodah = new CDoodahDescriptor;
    doodah->mFile = file;
    doodah->mX = x;
    doodah->mY = y;
    // Just two layers exist here: any value other than FOREGROUND, 40 for instance, ends up as
    // BACKGROUND.
    doodah->mLayer = layer == FOREGROUND ? FOREGROUND : BACKGROUND;
    doodah->mRot = rotation;
    doodah->mScale = scale;
    mDoodahs.push_back(doodah);
    mUnsavedChanges = true;
    if (spawn)
        doodah->Create();
    return doodah;
}

std::string CMap::FreeRegionName() const
{
    // Names a map read from a file may already hold, whichever run placed them: the first "regionN" none has.
    for (int n = 1;; ++n) {
        // With "region1" and "region3" taken the answer is "region2". The loop ends because the
        // map has finitely many regions, so one of the first count + 1 names must be free.
        std::string name = "region" + std::to_string(n);
        if (!GetRegionDescriptorByName(name))
            return name;
    }
}

CDynamicRegion* CMap::AddRegion(CRegionDescriptor* region, bool)
{
    if (!region)
        return nullptr;
    // Exits and conditions find a region by its name: a second of one name would never be found.
    if (region->mName.empty() || GetRegionDescriptorByName(region->mName))
        region->mName = FreeRegionName();
    // Listed only after its name is settled; were it in the list sooner, the search above would
    // find the region itself and rename it. From here on the map owns the descriptor.
    mRegions.push_back(region);
    mUnsavedChanges = true;
    return region->Create(true);
}

bool CMap::EraseDoodah(int id)
{
    const bool erased = EraseById(mDoodahs, id);
    // Combined with the old value, so that an id not found doesn't clear the mark left by an
    // earlier edit.
    mUnsavedChanges = mUnsavedChanges || erased;
    return erased;
}

bool CMap::EraseMapObject(int id)
{
    auto it = std::find_if(mMapObjects.begin(), mMapObjects.end(),
                           [id](const CMapObjectDescriptor* object) { return object->mId == id; });
    const bool erased = it != mMapObjects.end();
    if (erased) {
        // Copied to the erased list before the erase below, which makes the iterator invalid. The
        // descriptor keeps its id, by which RestoreMapObject finds it again.
        mErasedMapObjects.push_back(*it);
        mMapObjects.erase(it);
    }
    mUnsavedChanges = mUnsavedChanges || erased;
    return erased;
}

CMapObjectDescriptor* CMap::RestoreMapObject(int id, float x, float y, float rotation, bool spawn)
{
    auto it = std::find_if(mErasedMapObjects.begin(), mErasedMapObjects.end(),
                           [id](const CMapObjectDescriptor* object) { return object->mId == id; });
    if (it == mErasedMapObjects.end())
        return nullptr;
    CMapObjectDescriptor* object = *it;
    // Moved from one list to the other, so the descriptor is never in both. It is the same record
    // as before, and only its place and turn are overwritten.
    mErasedMapObjects.erase(it);
    object->mX = x;
    object->mY = y;
    object->mRot = std::isfinite(rotation) ? static_cast<int>(std::trunc(std::fmod(rotation, 360.f))) : 0;
    mMapObjects.push_back(object);
    mUnsavedChanges = true;
    if (spawn)
        object->Create();
    return object;
}

bool CMap::EraseRegion(int id)
{
    if (!GetRegionDescriptorById(id))
        return false;
    // The live region borrows the descriptor's condition and effect: it must not outlive them.
    IMapWorld::Get().RemoveLiveRegions(id);
    mUnsavedChanges = true;
    return EraseById(mRegions, id);
}

bool CMap::Resize(int width, int height, const std::string& image)
{
    if (width <= 0 || height <= 0 || width > MAX_SIDE || height > MAX_SIDE) {
        fprintf(stderr, "ERROR: Invalid new map size: %d x %d (CMap::Resize())\n", width, height);
        return false;
    }
    const int oldWidth = mSize.x;
    const int oldHeight = mSize.y;
    std::string fill;
    // One side may grow while the other shrinks, as from 10 x 10 to 20 x 5; then both this block
    // and the dropping below run. The fill type is settled first, so a failure returns before any
    // tile or descriptor is touched.
    if (width > oldWidth || height > oldHeight) {
        if (!image.empty())
            fill = GetOrCreateTileCode(image);
        else if (!mTileTypes.empty())
            fill = mTileTypes.front()->code;
        if (fill.empty() || fill == NO_CODE) {
            fprintf(stderr, "ERROR: couldn't find any tile type! (CMap::Resize())\n");
            return false;
        }
    }
    // Done while mTiles still has the old layout, so that no tile about to be dropped stays shown.
    // The next culling shows the tiles of the new layout.
    HideAllTiles();

    if (width < oldWidth || height < oldHeight) {
        // The same far-edge rule as in Contains: at a new width of 10, something at x = 10 goes
        // and at x = 9.5 stays. Only the right and bottom sides are tested, as the top left corner
        // doesn't move.
        auto outside = [width, height](float x, float y) { return x >= width || y >= height; };
        auto drop = [&](auto& list, auto position) {
            for (auto it = list.begin(); it != list.end();) {
                const Vector2<float> p = position(*it);
                if (outside(p.x, p.y)) {
                    delete *it;
                    it = list.erase(it);
                } else {
                    ++it;
                }
            }
        };
        // What the dropped descriptors made stays in the scene until the map is left; a region's trigger region
        // borrows from its descriptor, so it goes with it.
        std::vector<int> regions;
        // The ids are gathered first because EraseRegion removes from mRegions, which would
        // invalidate a loop running over it.
        for (const CRegionDescriptor* region : mRegions)
            if (outside(region->mPosition.x, region->mPosition.y))
                regions.push_back(region->mId);
        for (int id : regions)
            EraseRegion(id);
        drop(mDoodahs, [](const CDoodahDescriptor* d) { return Vector2<float>(d->mX, d->mY); });
        std::vector<int> objects;
        // Objects go through EraseMapObject instead of drop, since their descriptors must be set
        // aside, not deleted. They are collected by id first for the same reason as the regions.
        for (const CMapObjectDescriptor* object : mMapObjects)
            if (outside(object->mX, object->mY))
                objects.push_back(object->mId);
        for (int id : objects)
            EraseMapObject(id);
    }

    std::vector<CTile*> tiles;
    std::vector<int> types;
    tiles.reserve(static_cast<size_t>(width) * static_cast<size_t>(height));
    // The fill code is empty only when neither side grows; no tile is added then, and the 0 goes
    // unused.
    const int fillType = fill.empty() ? 0 : GetTileTypeIndex(fill);
    // The kept tiles are the overlap of both sizes: from 10 x 8 to 12 x 6 that is 10 * 6 = 60, so
    // 72 - 60 = 12 are added, two columns of six rows.
    const size_t kept =
        static_cast<size_t>(std::min(width, oldWidth)) * static_cast<size_t>(std::min(height, oldHeight));
    const size_t added = static_cast<size_t>(width) * static_cast<size_t>(height) - kept;
    // One block holds all the added tiles, and the loop below steps through it, taking exactly as
    // many as were counted. With none to add, the null pointer is never used.
    CTile* fillTiles = added > 0 ? NewTiles(added, fill) : nullptr;
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            if (row < oldHeight && column < oldWidth) {
                // The old place is counted with the old width: column 3 of row 2 was tile 23 at
                // width 10 and becomes tile 27 at width 12. The tile itself isn't copied, only its
                // pointer.
                const size_t old = static_cast<size_t>(column + row * oldWidth);
                tiles.push_back(mTiles[old]);
                types.push_back(old < mTileTypeOfTile.size() ? mTileTypeOfTile[old] : 0);
                continue;
            }
            tiles.push_back(fillTiles++);
            types.push_back(fillType);
        }
    }
    mTiles = std::move(tiles);
    mTileTypeOfTile = std::move(types);
    mSize = Vector2<int>(width, height);
    mUnsavedChanges = true;
    // The header repeats the size, so it must follow mSize; a map without a header has nothing to
    // update.
    if (mHeader) {
        mHeader->width = width;
        mHeader->height = height;
    }
    return true;
}

void CMap::ShowInvisibleWalls(bool show)
{
    // This changes only what the scene shows, so the map isn't marked as changed.
    IMapWorld::Get().ShowInvisibleWalls(show);
}

} // namespace Map
