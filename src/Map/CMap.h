#pragma once
// A map: one level of square tiles with its objects, decorations and regions, read from an XML file (version 3,
// root "map") under "data/maps". A resource owned by the registry (CResourceManager::GetMap), read once with all
// its tiles; the map manager makes one current, re-creating its objects and sprites from the descriptors each
// time, and drops the maps it keeps when it goes. The map owns its tiles, tile and object type records and
// descriptors; object templates stay the registry's.
//
// The writer writes everything the reader reads, escaped, so read -> write -> read gives the same map; Save goes
// through the atomic writer, so a failed save keeps the old file.

#include "ResourceManager/IResource.h"
#include "Utils/Rect.h"
#include "Utils/Vector2.h"

#include <memory>
#include <ostream>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class CDynamicRegion;
class CPhysicalTemplate;

namespace Map {

class CTile;
class CTileDrawer;
class CMapObjectDescriptor;
class CDoodahDescriptor;
class CRegionDescriptor;

struct SMapHeader
{
    int version = 0;
    int width = 0;
    int height = 0;
};

struct CMapTileType
{
    std::string code;
    std::string image;
    int index = -1;
};

struct CMapObjectType
{
    std::string code;
    CPhysicalTemplate* templ = nullptr;
};

class CMap : public IResource
{
public:
    static constexpr int VERSION = 3;
    static constexpr int MAX_SIDE = 1024;
    // Tiles shown beyond each edge of the view.
    static constexpr int SPARE_TILES = 1;
    static constexpr int DEFAULT_MAX_LIVING_MONSTERS = 99999;
    static constexpr int FOREGROUND = 35;
    static constexpr int BACKGROUND = 52;
    // Tile and object types a map may declare: our maps use a few dozen and the editor makes at most MAX_CODES of
    // each, so a file with more is refused rather than read.
    static constexpr int MAX_TILE_TYPES = 4096;
    static constexpr int MAX_OBJECT_TYPES = 4096;
    // Objects a map may place. Each costs its descriptor and, while the map is current, a live object with its
    // picture, a kilobyte and a half for a wall: a map placing more is refused before any is made, so that even the
    // largest map stays within the memory the game plans for it (about 470 MB with this many walls, each with its
    // picture). Our generated maps of 1024 x 1024 tiles place at most about 155,000 objects (their invisible walls,
    // at 70 % obstacles), the campaign's a few hundred.
    static constexpr int MAX_MAP_OBJECTS = 196608;

    CMap();
    ~CMap() override;
    CMap(const CMap&) = delete;
    CMap& operator=(const CMap&) = delete;

    std::string GetType() override { return "CMap"; }
    // The file is the entry "name".
    bool Load(std::map<std::string, std::string>& params) override;
    void Drop() override;

    bool LoadFromXML(const std::string& file);
    std::ostream& Serialize(std::ostream& out);
    // Through a temporary file renamed over the old one; false (the old file kept) when any step fails. Only a save
    // over the map's own file marks it saved.
    bool Save(const std::string& file, std::string* why = nullptr);

    Vector2<int> GetSize() const { return mSize; }
    std::vector<CTile*>& GetMapTiles() { return mTiles; }
    int GetVersion() const { return mHeader ? mHeader->version : 0; }
    const std::string& GetFilename() const { return mFileName; }
    int GetMaxLivingMonsters() const { return mMaxLivingMonsters; }
    // The playlist the map plays while it is current ("playlist" element); empty: the music goes on.
    const std::string& GetPlaylist() const { return mPlaylist; }

    // The first tile type with the code; 0 (the first type) with a message when none has it.
    int GetTileTypeIndex(const std::string& code) const;
    // -1 when no object type has the code.
    int GetMapObjectTypeIndex(const std::string& code) const;

    void ClearTiles();
    void ClearMapObjects();
    void ClearDoodahs();

    // Makes the placed objects (all, or only the core ones) and then the trigger regions.
    void RespawnMapObjects(bool all);
    void RespawnDoodahs();

    // The first region leading to another map; (0, 0) when none does.
    Vector2<float> GetExitPos() const;
    CRegionDescriptor* GetRegionDescriptorById(int id) const;
    CRegionDescriptor* GetRegionDescriptorByName(const std::string& name) const;

    // Makes the tile drawer, once, as the map's tiles' drawable (nothing shown); the map manager calls it when
    // the map becomes current. Tiles are shown by CullVisibility.
    void CreateTileDisplayables();
    // Null until CreateTileDisplayables.
    const CTileDrawer* GetTileDrawer() const { return mDrawer; }

    // Shows the tiles under the view (in tiles) and a spare tile around them, and hides the others; nothing is
    // done while those tiles stay the same and none of them was replaced.
    void CullVisibility(const Rect<float>& view);
    // Hides every tile shown.
    void HideAllTiles();

    // --- Editing, for the map editor (CMapEditing.cpp) ---
    // What the code makers answer when all 500 two-letter codes are taken.
    static constexpr int MAX_CODES = 500;
    static const std::string NO_CODE;
    // The code of the first tile type showing the image, or of a new type appended for it; NO_CODE when every
    // code is taken.
    const std::string& GetOrCreateTileCode(const std::string& image);
    // The same for object types and a template.
    const std::string& GetOrCreateMapObjectCode(CPhysicalTemplate* templ);
    // Whether a point in tiles lies on the map.
    bool Contains(const Vector2<float>& point) const;
    // Replaces the tile at the cell; false, with nothing changed, for a cell outside the map (which would
    // otherwise land in the next row or outside the list).
    bool SetTile(int column, int row, const std::string& code);
    // A placed object of the object type with the code, rotation cut to whole degrees, made at once with spawn;
    // null, with nothing changed, when no object type has the code or the map places MAX_MAP_OBJECTS already (said
    // on the console).
    CMapObjectDescriptor* AddMapObject(const std::string& code, float x, float y, float rotation, bool spawn,
                                       const std::string& name);
    CDoodahDescriptor* AddDoodah(const std::string& file, float x, float y, int layer, float rotation, float scale,
                                 bool spawn);
    // The first name "region1", "region2", ... that no region of the map has.
    std::string FreeRegionName() const;
    // Takes the descriptor, makes its trigger region at once and outlines it; the region. A descriptor without a
    // name, or with the name of a region the map has already, takes the first free name.
    CDynamicRegion* AddRegion(CRegionDescriptor* region, bool spawn);
    // Each removes the first descriptor of its kind with the id; false when none has it. A region's live trigger
    // region goes with its descriptor, as it refers to the descriptor's condition and effect; an erased placed
    // object's descriptor is kept aside until the map goes, since its live object borrows its parameters.
    bool EraseDoodah(int id);
    bool EraseMapObject(int id);
    // Puts a placed object erased from this map back, at a new place and turn, with its name and parameters, and
    // makes it at once with spawn: what the editor's pick-up carries. Null, with nothing changed, when no object
    // erased from this map has the id.
    CMapObjectDescriptor* RestoreMapObject(int id, float x, float y, float rotation, bool spawn);
    bool EraseRegion(int id);
    // Sides 1 to 1024; what lies beyond a shrunk side is dropped, a grown side is filled with the image's tile
    // type (empty: the first type). False, with a message and nothing changed, for a bad size or a map without
    // a tile type to fill with.
    bool Resize(int width, int height, const std::string& image);
    // Shows or hides the walls of the current scene that have no picture of their own.
    void ShowInvisibleWalls(bool show);
    // Whether an editing operation changed the map since it was read or last saved.
    bool HasUnsavedChanges() const { return mUnsavedChanges; }
    // Whether the file the map's name leads to now is another than the one the map was read from or last saved
    // to: a writer (the generator, another save, another program) replaced it, so this copy is older than the
    // file. The map manager then reads the file anew, and Save refuses to write this copy over it. False when
    // the file is gone.
    bool FileChangedSinceRead() const;
    const std::vector<CMapObjectDescriptor*>& GetErasedMapObjects() const { return mErasedMapObjects; }

    std::vector<CMapTileType*> mTileTypes;
    std::vector<CMapObjectType*> mObjectTypes;
    std::vector<CMapObjectDescriptor*> mMapObjects;
    std::vector<CDoodahDescriptor*> mDoodahs;
    std::vector<CRegionDescriptor*> mRegions;

private:
    // Empties everything read, as a fresh map.
    void Reset();
    // Shows the tiles of the rectangle, row by row, through the drawer.
    void ShowTiles(const Rect<int>& rect);
    void DestroyTileDrawer();
    // The map's copy of the code, which tiles point to.
    const std::string* KeepTileCode(const std::string& code);
    // A block of count tiles with the code, which the map keeps until it is emptied.
    CTile* NewTiles(size_t count, const std::string& code);
    // The place of the first type with the code, -1 when none has it, through the codes' index below.
    int FindTileType(const std::string& code) const;

    // Each code's first place in a type list, so that reading a map costs the same whatever number of types it
    // declares. The lists are public and only ever appended to outside the map's own clearing, so an index is
    // brought up to date by what was appended since it last looked (mIndexed), and built afresh when its list
    // has shrunk or a place it remembers holds another code.
    struct STypeIndex
    {
        std::unordered_map<std::string, int> mPlaces;
        size_t mIndexed = 0;
        void Forget()
        {
            mPlaces.clear();
            mIndexed = 0;
        }
        template <typename Type> int Find(const std::vector<Type*>& types, const std::string& code);
    };
    mutable STypeIndex mTileTypeIndex;
    mutable STypeIndex mObjectTypeIndex;

    std::vector<CTile*> mTiles;
    // Where the tiles lie: one block for those read, one for those added by each growing resize. Tiles dropped by
    // a shrinking resize stay in their block until the map is emptied.
    std::vector<std::unique_ptr<CTile[]>> mTileBlocks;
    // Every code a tile has had; a node set, so tiles may point into it.
    std::unordered_set<std::string> mTileCodes;
    // The tile type of each tile, found when the file was read.
    std::vector<int> mTileTypeOfTile;
    CTileDrawer* mDrawer = nullptr;
    // A tile shown was replaced: the next culling shows the tiles again even under the same view.
    bool mShownTileReplaced = false;
    SMapHeader* mHeader = nullptr;
    std::string mFileName;
    Vector2<int> mSize;
    Rect<int> mVisibleTiles;
    bool mAnyVisible = false;
    int mMaxLivingMonsters = DEFAULT_MAX_LIVING_MONSTERS;
    std::string mPlaylist;
    bool mUnsavedChanges = false;
    // The file the map was read from or last saved to, as it was then: which file it was, when it was last
    // written and how large it was. A file written anew (always through a new file renamed over the old one) is
    // another file, or the same one at another time or size.
    struct SFileStamp
    {
        bool mExists = false;
        unsigned long long mDevice = 0;
        unsigned long long mInode = 0;
        long long mModified = 0;
        long long mSize = 0;
        bool operator==(const SFileStamp&) const = default;
    };
    // The stamp of the file at the path, or of the file the map's name leads to when the path is empty.
    SFileStamp StampOf(const std::string& path) const;
    SFileStamp mFileStamp;
    // Placed objects erased by the editor: their live objects borrow conditions and effects from the descriptors'
    // parameters until the physical manager deletes them, so the descriptors last as long as the map.
    std::vector<CMapObjectDescriptor*> mErasedMapObjects;
};

} // namespace Map
