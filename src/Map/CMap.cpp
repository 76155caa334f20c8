#include "Map/CMap.h"

#include "Map/WorldPrint.h"
#include "Map/CDoodahDescriptor.h"
#include "Map/CMapObjectDescriptor.h"
#include "Map/CRegionDescriptor.h"
#include "Map/CTile.h"
#include "Map/CTileDrawer.h"
#include "Map/MapXml.h"
#include "Map/IMapWorld.h"
#include "Rendering/CDrawableManager.h"
#include "Rendering/ZLayers.h"
#include "ResourceManager/CResourceManager.h"
#include "Utils/CAtomicFile.h"
#include "Utils/CXml.h"
#include "Utils/DataPaths.h"
#include "Utils/LoadProgress.h"
#include "Utils/StringUtils.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <sstream>
#include <string_view>
#include <sys/stat.h>
#include <unordered_map>

namespace Map {

namespace {

using System::Resource::CResourceManager;

// The text of a child element, trimmed of the white space around it; empty when there is none.
std::string ChildText(CXml& xml, const char* name)
{
    CXml::Node* node = xml.GetChild(nullptr, name);
    return node ? xml.GetString(node, "") : std::string();
}

// A whole decimal number filling the text (blanks around it allowed); false for anything else.
bool ReadInt(const std::string& text, int& value)
{
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    long long wide = 0;
    if (!(in >> wide))
        return false;
    in >> std::ws;
    if (!in.eof() || wide < -2147483647LL || wide > 2147483647LL)
        return false;
    value = static_cast<int>(wide);
    return true;
}

// The white space of the C locale, which parts the codes of the tiles.
bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

void ConsoleMessage(const wchar_t* format, const std::string& a)
{
    Map::WorldPrintf(format, a.c_str());
}

// The shares of the reading of a map on the loading screen's bar, as they take time with a large map (a quarter
// of a second to read a 1024 x 1024 meadow's file, a second to parse it, half a second for its tiles and three for
// its objects and decorations): the file's reading and parse, then its tiles, then its objects and decorations.
constexpr float PARSED = 0.25f;
constexpr float TILES_MADE = 0.35f;

// Tells the loading screen how far the reading is: done of the part between from and to.
void ReadingAt(float from, float to, double done)
{
    constexpr size_t SCALE = 1 << 16;
    const double at = from + (to - from) * std::clamp(done, 0.0, 1.0);
    LoadProgress::Part(static_cast<size_t>(at * SCALE), SCALE);
}

} // namespace

CMap::CMap()
{
    fprintf(stderr, "CMap::CMap()\n");
}

CMap::~CMap()
{
    fprintf(stderr, "CMap::~CMap()\n");
    Reset();
}

bool CMap::Load(std::map<std::string, std::string>& params)
{
    return LoadFromXML(params["name"]);
}

void CMap::Drop()
{
    fprintf(stderr, "CMap::Drop()\n");
    delete this;
}

void CMap::Reset()
{
    // The drawer lets go of the tiles it shows before they go.
    DestroyTileDrawer();
    mTiles.clear();
    mTileBlocks.clear();
    mTileCodes.clear();
    mTileTypeOfTile.clear();
    delete mHeader;
    mHeader = nullptr;
    ClearTiles();
    ClearMapObjects();
    ClearDoodahs();
    for (CMapObjectDescriptor* object : mErasedMapObjects)
        delete object;
    mErasedMapObjects.clear();
    for (CMapObjectType* type : mObjectTypes)
        delete type;
    mObjectTypes.clear();
    mObjectTypeIndex.Forget();
    mSize = Vector2<int>();
    mAnyVisible = false;
    mMaxLivingMonsters = DEFAULT_MAX_LIVING_MONSTERS;
    mPlaylist.clear();
    mUnsavedChanges = false;
}

CMap::SFileStamp CMap::StampOf(const std::string& path) const
{
    SFileStamp stamp;
    // The file a reading of the name would open now (the mod's copy, the plain path, the user directory's copy).
    std::string place = path;
    if (place.empty()) {
        const std::vector<std::string> candidates = DataPaths::Candidates(mFileName);
        if (candidates.empty())
            return stamp;
        place = candidates.front();
    }
    struct stat status;
    if (stat(place.c_str(), &status) != 0)
        return stamp;
    stamp.mExists = true;
    stamp.mDevice = static_cast<unsigned long long>(status.st_dev);
    stamp.mInode = static_cast<unsigned long long>(status.st_ino);
    stamp.mModified = static_cast<long long>(status.st_mtim.tv_sec) * 1000000000LL + status.st_mtim.tv_nsec;
    stamp.mSize = static_cast<long long>(status.st_size);
    return stamp;
}

bool CMap::FileChangedSinceRead() const
{
    // A file gone since holds nothing newer: this copy is all there is.
    const SFileStamp now = StampOf(std::string());
    return now.mExists && now != mFileStamp;
}

bool CMap::LoadFromXML(const std::string& file)
{
    Reset();
    mFileName = file;
    // Taken before the reading: a file replaced while it is read counts as changed.
    mFileStamp = StampOf(std::string());
    // Held so that it can go before the sprites' descriptors are made (see below).
    std::optional<CXml> document(
        std::in_place, file, "map", [](float done) { ReadingAt(0.f, PARSED, done); }, CXml::EKind::MAP);
    CXml& xml = *document;
    mHeader = new SMapHeader;

    // A file that cannot be opened, or holds no map, reads as version 0 (the XML reader has said what it found).
    int version = 0;
    if (xml.GetRootNode() && !ReadInt(ChildText(xml, "version"), version))
        version = 0;
    mHeader->version = version;
    if (version != VERSION) {
        Map::WorldPrintf(L"Invalid map version (%d, expected %d) for map %s", version, VERSION, file.c_str());
        return false;
    }

    // The sides are checked before anything is made of them: no giant allocation, no division by zero.
    int width = 0;
    int height = 0;
    if (!ReadInt(ChildText(xml, "width"), width) || !ReadInt(ChildText(xml, "height"), height) || width < 1 ||
        height < 1 || width > MAX_SIDE || height > MAX_SIDE) {
        Map::WorldPrintf(L"Invalid map size (%ls x %ls, each side must be 1 to %d) for map %s",
                         StringUtils::WidenBytes(ChildText(xml, "width")).c_str(),
                         StringUtils::WidenBytes(ChildText(xml, "height")).c_str(), MAX_SIDE, file.c_str());
        return false;
    }
    mHeader->width = width;
    mHeader->height = height;
    mSize = Vector2<int>(width, height);

    if (CXml::Node* cap = xml.GetChild(nullptr, "max-living-monsters"))
        mMaxLivingMonsters = xml.GetInt(cap, "", 0);
    mPlaylist = ChildText(xml, "playlist");

    for (CXml::Node* node = xml.GetChild(nullptr, "tiletype"); node; node = xml.GetSibl(node, "tiletype")) {
        if (mTileTypes.size() >= static_cast<size_t>(MAX_TILE_TYPES)) {
            Map::WorldPrintf(L"Too many tile types in map %s (at most %d)", file.c_str(), MAX_TILE_TYPES);
            ClearTiles();
            return false;
        }
        // Tile codes are words between blanks: a code holding a blank could never be named by a tile, and a tile
        // written with it would read back as two.
        const std::string tileCode = xml.GetString(node, "code");
        if (std::any_of(tileCode.begin(), tileCode.end(), IsBlank)) {
            Map::WorldPrintf(L"WARNING: map %s: the tile type \"%ls\" is left out: a tile code holds no blank",
                             file.c_str(), StringUtils::WidenBytes(tileCode).c_str());
            continue;
        }
        CMapTileType* type = new CMapTileType{tileCode, xml.GetString(node, "image"), xml.GetInt(node, "index", 0)};
        if (CResourceManager::GetSingleton()->LoadImage(type->image, 0) == 0) {
            Map::WorldPrintf(L"Cannot load tile image: %ls", StringUtils::WidenBytes(type->image).c_str());
            delete type;
            ClearTiles();
            return false;
        }
        mTileTypes.push_back(type);
    }

    CXml::Node* tilesNode = xml.GetChild(nullptr, "tiles");
    if (!tilesNode) {
        ConsoleMessage(L"failed to load tiles for map %s", file);
        return false;
    }
    // Every tile shows a tile type's picture: a map without one has nothing to show.
    if (mTileTypes.empty()) {
        ConsoleMessage(L"map %s has no tile type", file);
        return false;
    }
    // Codes are words between blanks, one a tile, row by row. A map whose codes do not fill its size still loads,
    // with a warning that names it: the tiles left over repeat the last code read (without any code, the first
    // tile type, the one a code of no type shows as well), and codes beyond the last tile are ignored.
    // Read where the parser left them: a copy would be megabytes more for a large map.
    const CXml::Node* codesNode = tilesNode->first_node();
    const std::string_view codes =
        codesNode ? std::string_view(codesNode->value(), codesNode->value_size()) : std::string_view();
    size_t at = 0;
    std::string code;
    int type = 0;
    std::unordered_set<std::string> unknownCodes;
    const int count = width * height;
    int read = 0;
    mTiles.reserve(static_cast<size_t>(count));
    mTileTypeOfTile.reserve(static_cast<size_t>(count));
    CTile* block = NewTiles(static_cast<size_t>(count), code);
    const std::string* kept = block->mCode;
    for (int i = 0; i < count; ++i) {
        while (at < codes.size() && IsBlank(codes[at]))
            ++at;
        if (at < codes.size()) {
            const size_t start = at;
            while (at < codes.size() && !IsBlank(codes[at]))
                ++at;
            ++read;
            // Neighbouring tiles mostly share a code: the type is looked up again only when it changes.
            if (code.compare(0, std::string::npos, codes, start, at - start) != 0 || i == 0) {
                code.assign(codes, start, at - start);
                type = FindTileType(code);
                // A code of no type shows the first type, as GetTileTypeIndex answers; told once a code, not
                // once a tile.
                if (type < 0) {
                    type = 0;
                    if (unknownCodes.insert(code).second)
                        fprintf(stderr, "failed to find image code %s\n", code.c_str());
                }
                kept = KeepTileCode(code);
            }
        } else if (read == 0 && i == 0) {
            code = mTileTypes.front()->code;
            type = 0;
            kept = KeepTileCode(code);
        }
        LoadProgress::Tick();
        if (i % width == 0)
            ReadingAt(PARSED, TILES_MADE, static_cast<double>(i) / count);
        mTileTypeOfTile.push_back(type);
        block[i].mCode = kept;
        mTiles.push_back(&block[i]);
    }
    if (read < count)
        Map::WorldPrintf(read == 0
                             ? L"WARNING: map %s has %d tile codes for its %d x %d tiles; the other %d tiles take "
                               L"the first tile type (%ls)"
                             : L"WARNING: map %s has %d tile codes for its %d x %d tiles; the other %d tiles "
                               L"repeat the last code (%ls)",
                         file.c_str(), read, width, height, count - read, StringUtils::WidenBytes(code).c_str());

    // The objects and decorations, counted first for the loading screen and for the objects' bound.
    size_t descriptors = 0;
    size_t described = 0;
    long long objects = 0;
    for (const CXml::Node* node = xml.GetRootNode()->first_node(); node; node = node->next_sibling()) {
        const std::string_view name(node->name(), node->name_size());
        objects += name == "obj" ? 1 : 0;
        descriptors += name == "obj" || name == "sprite" ? 1 : 0;
    }
    if (objects > MAX_MAP_OBJECTS) {
        Map::WorldPrintf(L"Map %s places %lld objects; a map may place at most %d", file.c_str(), objects,
                         MAX_MAP_OBJECTS);
        ClearTiles();
        return false;
    }
    const auto describedOne = [&] {
        if (++described % 1024 == 0)
            ReadingAt(TILES_MADE, 1.f, static_cast<double>(described) / static_cast<double>(descriptors));
    };
    ReadingAt(TILES_MADE, 1.f, 0.0);

    int objectTypes = 0;
    for (CXml::Node* node = xml.GetChild(nullptr, "objtype"); node; node = xml.GetSibl(node, "objtype")) {
        if (++objectTypes > MAX_OBJECT_TYPES) {
            Map::WorldPrintf(L"Too many object types in map %s (at most %d)", file.c_str(), MAX_OBJECT_TYPES);
            ClearTiles();
            return false;
        }
        const std::string path = xml.GetString(node, "file");
        // A template whose loading comes back to itself (this map, say) is refused by the registry: it does not
        // load, as any other.
        if (CResourceManager::GetSingleton()->LoadPhysicalTemplate(path, 0) == 0) {
            Map::WorldPrintf(L"Cannot load object template file: %ls", StringUtils::WidenBytes(path).c_str());
            ClearTiles();
            return false;
        }
        mObjectTypes.push_back(new CMapObjectType{xml.GetString(node, "code"),
                                                  CResourceManager::GetSingleton()->GetPhysicalTemplate(path)});
    }

    for (CXml::Node* node = xml.GetChild(nullptr, "obj"); node; node = xml.GetSibl(node, "obj")) {
        LoadProgress::Tick();
        describedOne();
        const std::string objCode = xml.GetString(node, "code");
        const int type = GetMapObjectTypeIndex(objCode);
        if (type < 0)
            return false;
        CMapObjectDescriptor* object = new CMapObjectDescriptor;
        object->mCode = objCode;
        object->mName = xml.GetString(node, "name");
        object->mX = xml.GetFloat(node, "x", 0.f);
        object->mY = xml.GetFloat(node, "y", 0.f);
        object->mRot = xml.GetInt(node, "rot", 0);
        object->mTemplate = mObjectTypes[static_cast<size_t>(type)]->templ;
        object->mTriggerRadius = xml.GetFloat(node, "trigger-radius", 0.f);
        object->mTriggerAI = xml.GetString(node, "trigger-ai");
        object->mTriggerPlaylist = xml.GetString(node, "trigger-playlist");
        if (node->first_node() && object->mTemplate)
            object->mParams = IMapWorld::Get().ReadObjectParams(object->mTemplate, xml, node);
        mMapObjects.push_back(object);
    }

    for (CXml::Node* node = xml.GetChild(nullptr, "region"); node; node = xml.GetSibl(node, "region")) {
        const float scale = node->first_attribute("scale") ? xml.GetFloat(node, "scale", 1.f) : 1.f;
        CRegionDescriptor* region =
            new CRegionDescriptor(xml.GetString(node, "name"),
                                  Vector2<float>(xml.GetFloat(node, "x", 0.f), xml.GetFloat(node, "y", 0.f)), scale);
        region->Load(xml, node);
        mRegions.push_back(region);
    }

    // The sprites are read into small records first, their texts kept once each, and their descriptors are made
    // once the document is gone: a large map's half a million descriptors would otherwise lie beside its whole text
    // and parse tree, the most memory the load ever holds.
    struct SSprite
    {
        std::uint32_t file;
        std::uint32_t animation;
        float x;
        float y;
        float rot;
        float scale;
        int layer;
    };
    std::vector<SSprite> sprites;
    std::vector<std::string> texts;
    std::unordered_map<std::string, std::uint32_t> textIndex;
    const auto keep = [&](std::string text) {
        const auto [at, added] = textIndex.try_emplace(text, static_cast<std::uint32_t>(texts.size()));
        if (added)
            texts.push_back(std::move(text));
        return at->second;
    };
    for (CXml::Node* node = xml.GetChild(nullptr, "sprite"); node; node = xml.GetSibl(node, "sprite")) {
        LoadProgress::Tick();
        describedOne();
        SSprite sprite{};
        sprite.file = keep(xml.GetString(node, "file"));
        sprite.x = xml.GetFloat(node, "x", 0.f);
        sprite.y = xml.GetFloat(node, "y", 0.f);
        sprite.layer = xml.GetString(node, "z") == "foreground" ? FOREGROUND : BACKGROUND;
        sprite.animation = keep(xml.GetString(node, "animname"));
        sprite.rot = xml.GetFloat(node, "rot", 0.f);
        // A sprite without a scale is drawn at its own size, as one made in code.
        sprite.scale = xml.GetFloat(node, "scale", 1.f);
        sprites.push_back(sprite);
    }
    document.reset();
    mDoodahs.reserve(mDoodahs.size() + sprites.size());
    for (const SSprite& sprite : sprites) {
        CDoodahDescriptor* doodah = new CDoodahDescriptor;
        doodah->mFile = texts[sprite.file];
        doodah->mX = sprite.x;
        doodah->mY = sprite.y;
        doodah->mLayer = sprite.layer;
        doodah->mAnimName = texts[sprite.animation];
        doodah->mRot = sprite.rot;
        doodah->mScale = sprite.scale;
        mDoodahs.push_back(doodah);
    }
    ReadingAt(TILES_MADE, 1.f, 1.0);
    return true;
}

template <typename Type> int CMap::STypeIndex::Find(const std::vector<Type*>& types, const std::string& code)
{
    for (int round = 0; round < 2; ++round) {
        if (mIndexed > types.size())
            Forget();
        for (; mIndexed < types.size(); ++mIndexed)
            mPlaces.try_emplace(types[mIndexed]->code, static_cast<int>(mIndexed));
        const auto found = mPlaces.find(code);
        if (found == mPlaces.end())
            return -1;
        if (types[static_cast<size_t>(found->second)]->code == code)
            return found->second;
        // A type was replaced in place: what the index remembers no longer holds.
        Forget();
    }
    return -1;
}

int CMap::FindTileType(const std::string& code) const
{
    return mTileTypeIndex.Find(mTileTypes, code);
}

int CMap::GetTileTypeIndex(const std::string& code) const
{
    const int type = FindTileType(code);
    if (type >= 0)
        return type;
    fprintf(stderr, "failed to find image code %s\n", code.c_str());
    return 0;
}

int CMap::GetMapObjectTypeIndex(const std::string& code) const
{
    return mObjectTypeIndex.Find(mObjectTypes, code);
}

std::ostream& CMap::Serialize(std::ostream& out)
{
    using MapXml::Attribute;
    out << "<map>\n";
    out << "\t<version>" << GetVersion() << "</version>\n";
    out << "\t<width>" << mSize.x << "</width>\n";
    out << "\t<height>" << mSize.y << "</height>\n";
    if (mMaxLivingMonsters != DEFAULT_MAX_LIVING_MONSTERS)
        out << "<max-living-monsters>" << mMaxLivingMonsters << "</max-living-monsters>\n";
    if (!mPlaylist.empty())
        out << "\t<playlist>" << StringUtils::EscapeXml(mPlaylist) << "</playlist>\n";
    for (const CMapTileType* type : mTileTypes) {
        out << "\t<tiletype";
        Attribute(out, "code", type->code);
        Attribute(out, "image", type->image);
        Attribute(out, "index", type->index);
        out << "/>\n";
    }
    out << "\t<tiles>";
    for (size_t i = 0; i < mTiles.size(); ++i) {
        if (mSize.x > 0 && i % static_cast<size_t>(mSize.x) == 0)
            out << "\n\t\t";
        out << StringUtils::EscapeXml(mTiles[i]->GetCode()) << ' ';
    }
    out << "\n\t</tiles>\n";
    for (const CMapObjectType* type : mObjectTypes) {
        if (!type->templ) {
            fprintf(stderr, "ERROR: null objtype template pointer @ CMap::Serialize!\n");
            continue;
        }
        out << "\t<objtype";
        Attribute(out, "code", type->code);
        Attribute(out, "file", IMapWorld::Get().TemplateFile(type->templ));
        out << "/>\n";
    }
    for (const CMapObjectDescriptor* object : mMapObjects) {
        out << "\t<obj";
        Attribute(out, "code", object->mCode);
        if (!object->mName.empty())
            Attribute(out, "name", object->mName);
        Attribute(out, "x", object->mX);
        Attribute(out, "y", object->mY);
        if (object->mRot != 0)
            Attribute(out, "rot", object->mRot);
        if (object->mTriggerRadius != 0.f)
            Attribute(out, "trigger-radius", object->mTriggerRadius);
        if (!object->mTriggerAI.empty())
            Attribute(out, "trigger-ai", object->mTriggerAI);
        if (!object->mTriggerPlaylist.empty())
            Attribute(out, "trigger-playlist", object->mTriggerPlaylist);
        if (!object->mParams) {
            out << "/>\n";
            continue;
        }
        out << ">\n";
        if (object->mTemplate)
            IMapWorld::Get().WriteObjectParams(out, object->mTemplate, object->mParams, 1);
        else
            fprintf(stderr, "ERROR: null object descriptor's template pointer @ CMap::Serialize!\n");
        out << "\t</obj>\n";
    }
    for (const CRegionDescriptor* region : mRegions)
        region->Serialize(out, 1);
    for (const CDoodahDescriptor* doodah : mDoodahs) {
        out << "\t<sprite";
        Attribute(out, "file", doodah->mFile);
        Attribute(out, "x", doodah->mX);
        Attribute(out, "y", doodah->mY);
        Attribute(out, "z", std::string(doodah->mLayer == FOREGROUND ? "foreground" : "background"));
        Attribute(out, "scale", doodah->mScale);
        Attribute(out, "rot", doodah->mRot);
        if (!doodah->mAnimName.empty())
            Attribute(out, "animname", doodah->mAnimName);
        out << "/>\n";
    }
    out << "</map>";
    return out;
}

bool CMap::Save(const std::string& file, std::string* why)
{
    // The map's own file, written anew since this copy was read (a map generated over it, say): this older copy
    // must not replace it.
    const SFileStamp target = StampOf(file);
    const SFileStamp own = StampOf(std::string());
    const bool ownFile = target.mExists && own.mExists && target.mDevice == own.mDevice && target.mInode == own.mInode;
    if (ownFile && own != mFileStamp) {
        const std::string reason = "the file was written anew since this map was read; load it again to edit the new "
                                   "one, or save this map under another name";
        fprintf(stderr, "Cannot write map %s: %s\n", file.c_str(), reason.c_str());
        if (why)
            *why = reason;
        return false;
    }
    std::ostringstream out;
    out.imbue(std::locale::classic());
    Serialize(out);
    std::string error;
    if (!CAtomicFile::WriteWholeFile(file, out.str(), &error)) {
        fprintf(stderr, "Cannot write map %s: %s\n", file.c_str(), error.c_str());
        if (why)
            *why = error;
        return false;
    }
    // Saved over its own file (or where its name now leads): the file holds this map again. Saved under another
    // name, its own file still lacks the changes, so the map stays unsaved: leaving asks, and drops it, and the next
    // game plays the map as its file holds it.
    const SFileStamp written = StampOf(file);
    const SFileStamp now = StampOf(std::string());
    if (ownFile || (written.mExists && now.mExists && written.mDevice == now.mDevice && written.mInode == now.mInode)) {
        mFileStamp = now;
        mUnsavedChanges = false;
    }
    return true;
}

void CMap::ClearTiles()
{
    for (CMapTileType* type : mTileTypes)
        delete type;
    mTileTypes.clear();
    mTileTypeIndex.Forget();
}

void CMap::ClearMapObjects()
{
    for (CMapObjectDescriptor* object : mMapObjects)
        delete object;
    mMapObjects.clear();
    for (CRegionDescriptor* region : mRegions)
        delete region;
    mRegions.clear();
}

void CMap::ClearDoodahs()
{
    for (CDoodahDescriptor* doodah : mDoodahs)
        delete doodah;
    mDoodahs.clear();
}

void CMap::RespawnMapObjects(bool all)
{
    for (CMapObjectDescriptor* object : mMapObjects) {
        LoadProgress::Tick();
        if (all || object->CoreMapObject())
            object->Create();
    }
    for (CRegionDescriptor* region : mRegions)
        region->Create();
}

void CMap::RespawnDoodahs()
{
    for (CDoodahDescriptor* doodah : mDoodahs)
        doodah->Create();
}

Vector2<float> CMap::GetExitPos() const
{
    for (const CRegionDescriptor* region : mRegions) {
        if (!region->mNextMap.empty())
            return region->mPosition;
    }
    return Vector2<float>(0.f, 0.f);
}

CRegionDescriptor* CMap::GetRegionDescriptorById(int id) const
{
    for (CRegionDescriptor* region : mRegions) {
        if (region->mId == id)
            return region;
    }
    return nullptr;
}

CRegionDescriptor* CMap::GetRegionDescriptorByName(const std::string& name) const
{
    for (CRegionDescriptor* region : mRegions) {
        if (region->mName == name)
            return region;
    }
    return nullptr;
}

void CMap::CreateTileDisplayables()
{
    if (mDrawer || mTileTypes.empty())
        return;
    mDrawer = new CTileDrawer;
    CDrawableManager::GetSingleton()->RegisterDrawable(mDrawer, ZLayers::TILES);
    // A culling before now showed nothing: the next one shows the tiles even under the same view.
    HideAllTiles();
}

const std::string* CMap::KeepTileCode(const std::string& code)
{
    return &*mTileCodes.insert(code).first;
}

CTile* CMap::NewTiles(size_t count, const std::string& code)
{
    mTileBlocks.push_back(std::make_unique<CTile[]>(count));
    CTile* block = mTileBlocks.back().get();
    const std::string* kept = KeepTileCode(code);
    for (size_t i = 0; i < count; ++i)
        block[i].mCode = kept;
    return block;
}

void CMap::DestroyTileDrawer()
{
    HideAllTiles();
    if (!mDrawer)
        return;
    // The drawer was registered with the drawable manager when it was made; the manager deletes it.
    CDrawableManager::GetSingleton()->DestroyDrawable(mDrawer);
    mDrawer = nullptr;
}

void CMap::ShowTiles(const Rect<int>& rect)
{
    for (int y = rect.Top; y <= rect.Bottom; ++y) {
        for (int x = rect.Left; x <= rect.Right; ++x) {
            const size_t i = static_cast<size_t>(y * mSize.x + x);
            const size_t type = i < mTileTypeOfTile.size() ? static_cast<size_t>(mTileTypeOfTile[i]) : 0;
            if (type >= mTileTypes.size())
                continue;
            mDrawer->Show(mTiles[i], static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f,
                          mTileTypes[type]->image, mTileTypes[type]->index);
        }
    }
}

void CMap::HideAllTiles()
{
    if (mDrawer)
        mDrawer->Clear();
    mShownTileReplaced = false;
    mAnyVisible = false;
    mVisibleTiles = Rect<int>(0, 0, 0, 0);
}

void CMap::CullVisibility(const Rect<float>& view)
{
    if (mTiles.empty()) {
        HideAllTiles();
        return;
    }
    // The tile under each edge and one spare tile beyond it, on every side alike, so that ground reaches every edge
    // of the window. A view far off the map is held near it first, so that no conversion overflows.
    auto tile = [](float v) { return static_cast<int>(std::floor(std::clamp(v, -2.f * MAX_SIDE, 2.f * MAX_SIDE))); };
    Rect<int> rect(tile(view.Left) - SPARE_TILES, tile(view.Top) - SPARE_TILES, tile(view.Right) + SPARE_TILES,
                   tile(view.Bottom) + SPARE_TILES);
    rect.Left = std::max(rect.Left, 0);
    rect.Top = std::max(rect.Top, 0);
    rect.Right = std::min(rect.Right, mSize.x - 1);
    rect.Bottom = std::min(rect.Bottom, mSize.y - 1);
    // A view wholly beside the map shows nothing.
    const bool none = rect.Left > rect.Right || rect.Top > rect.Bottom;
    if (!none && mAnyVisible && rect == mVisibleTiles && !mShownTileReplaced)
        return;
    HideAllTiles();
    if (none)
        return;
    if (mDrawer)
        ShowTiles(rect);
    mVisibleTiles = rect;
    mAnyVisible = true;
}

} // namespace Map
