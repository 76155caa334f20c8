#pragma once
// The random map generator behind the console command "generate-random-map": from a named part set of
// "data/generator.xml" it carves two-cell-wide tunnels into a fully blocked grid of tiles, lays the set's tiles
// with blended transition tiles between them (image files cached by name under "data/maps/generated_tiles"), puts
// invisible walls along the edge of the free area, scatters decorations over the blocked area and, when the
// request asks for them, places items, lairs, monsters and the "entry" and "exit" regions. The result is a map
// file of version 3, written through the atomic writer, so a failed generation leaves no map at all.
//
// A plain class: tests build it with their own part sets, random source and tile folder. The console command
// keeps one for the whole run (Get), made on first use from "data/generator.xml". Every step prints its duration
// on standard error; a failing step prints why and ends the generation.
//
// What cannot make a loadable map is refused before any work, with the reason in GetError: a request outside the
// limits (CheckRequest), a set whose tile or decoration pictures do not load (refused when the file is read) and
// objects to place while an object type of the file does not load. A tile mask that cannot serve (missing, no
// picture, smaller than a tile) only costs its tiles their pattern: each generation names it once on the console
// and blends those tiles plainly. Blended tiles go under the user directory
// when the data directory cannot take them (MapFiles::WriteFolder); the map names them by their data path all
// the same, which the data lookup finds there.

#include "GUI/CHud.h"
#include "Platform/CPixelImage.h"
#include "Rendering/TileSize.h"
#include "Utils/Vector2.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace Map {

// One request of "generate-random-map".
struct SRandomMapDesc
{
    std::string mPartSet;
    unsigned mWidth = 0;
    unsigned mHeight = 0;
    float mObstaclesPercent = 0.f;
    unsigned mLairs = 0;
    unsigned mMonsters = 0;
    unsigned mItems = 0;
    // Kept with the request: no step reads them, so a generated map's lairs keep their own limits and the map
    // the default cap.
    unsigned mMaxLivingMonsters = 0;
    unsigned mMaxMonsters = 0;
    unsigned mMapLevel = 0;
    // The request named the placement words: the map gets its level's items, lairs, monsters and the regions.
    bool mPlaceObjects = false;
};

class CRandomMapGenerator
{
public:
    struct SPhysical
    {
        std::string mFile;
        unsigned mLevel = 0;
    };
    struct SPartSet
    {
        struct SDoodah
        {
            std::string mFile;
            bool mForeground = false;
        };
        std::vector<std::string> mTiles;
        std::vector<SDoodah> mDoodahs;
        // The music of the set's maps ("playlist" of the set); empty: the map keeps what plays.
        std::string mPlaylist;
    };

    static constexpr const char* PART_SETS_FILE = "data/generator.xml";
    static constexpr const char* GENERATED_TILES = "data/maps/generated_tiles";
    static constexpr const char* INVISIBLE_WALL = "data/physicals/invisible-wall.xml";
    // Where the exit of a generated map leads: the start of the campaign.
    static constexpr const char* EXIT_MAP = "data/maps/meadow-a.xml";
    // The marker laid on the exit, so that players see where it lies: a decoration under them, playing its
    // animation, which never blocks the way in or past it. Its picture, its animation and its size in tiles.
    static constexpr const char* EXIT_MARKER_IMAGE = "data/maps/random/exit-portal.png";
    static constexpr const char* EXIT_MARKER_ANIMATION = "maps/random/exit-portal/idle";
    static constexpr float EXIT_MARKER_SCALE = 1.5f;
    static constexpr unsigned MAX_SIDE = 1024;
    static constexpr int NODES = 50;
    static constexpr unsigned NO_MASK = 0xFFFFFFFFu;
    // The side of a blended tile image: the game's tile size.
    static constexpr unsigned TILE_PIXELS = static_cast<unsigned>(TILE_SIZE);
    static constexpr int REGION_TRIALS = 100;
    // The tiles of each top corner of the view that a player's badge covers, rounded up: a generated exit lies
    // outside these corners of the map, which the view, kept inside the map, shows under the badges.
    static constexpr int HUD_CORNER_TILES = static_cast<int>((GUI::CHud::BADGE_SIZE + TILE_SIZE - 1.f) / TILE_SIZE);
    static constexpr unsigned MAX_ITEM_CANDIDATES = 10;
    // The share of blocked ground is held to 0 to 100 (anything not at least 0, NaN too, is 0). At 100 nothing is
    // freed: the map is rock from edge to edge, as a share that leaves less than one cell makes it. Where the
    // tunnels between the first nodes cannot free enough (a large map with few obstacles) the network branches out
    // to blocked cells until it does, every cell at 0 %; only a map whose tunnels have no length (one cell) stops,
    // with the share that would do.
    static constexpr float MAX_OBSTACLES = 100.f;
    // Lairs, monsters and items a map may be given, and the map levels there are types for.
    static constexpr unsigned MAX_PLACED = 256;
    static constexpr unsigned MAX_LEVEL = 100;
    static constexpr unsigned MAX_MONSTER_LIMIT = 65535;

    CRandomMapGenerator();
    ~CRandomMapGenerator();
    CRandomMapGenerator(const CRandomMapGenerator&) = delete;
    CRandomMapGenerator& operator=(const CRandomMapGenerator&) = delete;

    // The generator of the console command, made on first use with the part sets of PART_SETS_FILE.
    static CRandomMapGenerator* Get();

    // Adds the part sets, object types and masks of a file; false when it is no part-set file.
    bool LoadPartSets(const std::string& path);

    // One whole generation into the file; false (no file written, the reason on standard error and in
    // GetError) when the request is refused or a step fails.
    bool GenerateRandomMap(const std::string& file, const SRandomMapDesc& request);
    // Why the request cannot be generated (a number outside its limits, a set unknown or refused, object types
    // that do not load while objects are asked for, a broken tile mask); empty when it can.
    std::string CheckRequest(const SRandomMapDesc& request) const;
    // The reason for a number word outside the limits of its request field, named as the console command names
    // its words ("sizeX", "obstaclesPercent", "monstersCount"...), with the word as given.
    static std::string OutOfLimits(const std::string& field, const std::string& given);

    // The steps, each on the current grid and text; public so that tests drive them one by one.
    void Begin(const SRandomMapDesc& request);
    void ReleaseCurrent();
    bool GenerateMap();
    bool GenerateTunnelsGraph();
    bool GenerateTunnelsFromRandomCenter();
    bool PlaceTiles();
    bool GenerateIntermediateTile(const std::string& file, const std::string& topLeft, const std::string& topRight,
                                  const std::string& bottomLeft, const std::string& bottomRight, unsigned mask);
    bool PlaceWalls();
    bool PlaceDoodahs();
    bool PlaceItems();
    bool PlaceLairs();
    bool PlaceMonsters();
    bool PlaceRegions();
    // The order of the lair, monster and item type lists: by ascending level.
    static bool VectorCompareFunc(const SPhysical& a, const SPhysical& b);
    // Steps between two cells over 4-connected free cells; -1 when the goal cannot be reached.
    int DistanceDijkstra(const Vector2<int>& from, const Vector2<int>& to) const;

    // The random source, raw draws (0 to CRandomGenerator::DRAW_MAX) of the world's generator unless a test or a
    // tool sets another.
    void SetRandom(std::function<int()> random) { mRandom = std::move(random); }
    // Where blended tiles are written and looked for; GENERATED_TILES unless a test sets another.
    void SetTilesDirectory(const std::string& directory)
    {
        mTilesDirectory = directory;
        mTilesOnDisk.clear();
    }

    // How an object template file is checked when the part sets are read: the resource registry loads it unless
    // a test sets another check.
    void SetTemplateCheck(std::function<bool(const std::string&)> check) { mTemplateCheck = std::move(check); }

    const std::map<std::string, SPartSet>& GetPartSets() const { return mPartSets; }
    // The sets refused when read, each with its reason.
    const std::map<std::string, std::string>& GetRefusedSets() const { return mRefusedSets; }
    const std::vector<SPhysical>& GetLairTypes() const { return mLairTypes; }
    const std::vector<std::string>& GetTileMasks() const { return mTileMasks; }

    // The grid of the current generation: 0 blocked, 1 free, 4 a lair, 8 an item. The grid and the text are those
    // of the steps run since Begin: GenerateRandomMap lets go of both when it is over.
    int GetCell(int x, int y) const { return mCells[Index(x, y)]; }
    void SetCell(int x, int y, int value) { mCells[Index(x, y)] = value; }
    unsigned GetAvailableCells() const { return mAvailableCells; }
    std::string GetMapText() const { return mText.str(); }
    const std::string& GetError() const { return mError; }

    // The code of tile type i: letters 'a' to 'y', least significant first.
    static std::string TileCode(unsigned index);
    // The name of the blended tile of four corner images and a mask index, inside the tiles folder.
    std::string BlendedTileName(const std::string& topLeft, const std::string& topRight, const std::string& bottomLeft,
                                const std::string& bottomRight, unsigned mask) const;
    // One blended tile of TILE_PIXELS square from four corner images, through the mask when it is given, else
    // bilinear.
    static Platform::CPixelImage Blend(const Platform::CPixelImage* corners[4], const Platform::CPixelImage* mask);

private:
    size_t Index(int x, int y) const { return size_t(y) * mRequest.mWidth + size_t(x); }
    bool Inside(int x, int y) const
    {
        return x >= 0 && y >= 0 && unsigned(x) < mRequest.mWidth && unsigned(y) < mRequest.mHeight;
    }
    bool IsFree(int x, int y) const { return Inside(x, y) && mCells[Index(x, y)] != 0; }
    bool HasFreeSide(int x, int y) const;
    // Whether a cell lies in a top corner of the map that a player's badge covers.
    bool UnderHud(const Vector2<int>& cell) const;
    // Frees cells by tunnels from the network to new nodes until the target is met; false when it cannot be.
    bool BranchOut(std::vector<Vector2<int>>& used, unsigned& freed, unsigned target);
    int Draw() { return mRandom(); }
    // The part set of the request, or null with the step's message.
    const SPartSet* FindPartSet(const char* step);
    // A random free cell; false with the reason when the grid has none.
    bool RandomFreeCell(Vector2<int>& cell);
    // A random free cell marked with the value, and the two offset draws that follow; false as RandomFreeCell.
    bool MarkFreeCell(int mark, Vector2<int>& cell, int& r1, int& r2);
    unsigned Target() const;
    // Frees the 2 x 2 squares along the tunnel between two cells; the number freed.
    unsigned CarveTunnel(const Vector2<int>& a, const Vector2<int>& b);
    // A picture read once per generator; null when it cannot be read. Given why, it is read without a word of its
    // own and why says what is wrong with it.
    const Platform::CPixelImage* Picture(const std::string& name, std::string* why = nullptr);
    // Whether the picture covers a tile of TILE_PIXELS square, as a mask must to serve: the blend reads its pixels at
    // the tile's own pixel positions, so a larger one serves with its top left corner.
    static bool IsUsableMask(const Platform::CPixelImage& picture);
    // Why the mask file cannot serve; empty when it can.
    std::string MaskFault(const std::string& file);
    // Reads every mask anew and keeps those that cannot serve, with their reasons: each generation judges the masks
    // as their files are then.
    void JudgeMasks();
    // One line a mask that cannot serve, on the console (and standard error): the generation goes on without it.
    void SayUnusableMasks() const;
    bool Fail(const std::string& reason);
    // Lets go of the grid and the text of the current generation, and of their room.
    void ReleaseWork();
    bool IsGenerated(const std::string& name) const;
    // Why a set's pictures cannot make a map; empty when every one loads.
    std::string CheckSet(const SPartSet& set);
    // Refuses a set read from a file, with the message on standard error.
    void RefuseSet(const std::string& name, const std::string& reason);
    // Where the blended tile of that name lies on disk (under the user directory when the data directory cannot
    // take the tiles).
    std::string TileOnDisk(const std::string& name) const;

    std::map<std::string, SPartSet> mPartSets;
    std::vector<SPhysical> mLairTypes;
    std::vector<SPhysical> mMonsterTypes;
    std::vector<SPhysical> mItemTypes;
    std::vector<std::string> mTileMasks;
    std::vector<int> mCells;
    unsigned mAvailableCells = 0;
    SRandomMapDesc mRequest;
    std::ostringstream mText;
    std::string mError;
    std::function<int()> mRandom;
    std::string mTilesDirectory = GENERATED_TILES;
    std::map<std::string, std::unique_ptr<Platform::CPixelImage>> mPictures;
    // Why each picture read quietly could not be.
    std::map<std::string, std::string> mPictureFaults;
    // The masks that cannot serve, in file order, each with its reason.
    std::vector<std::pair<std::string, std::string>> mUnusableMasks;
    std::map<std::string, std::string> mRefusedSets;
    // Why the lair, monster and item types cannot be placed; empty when every one loads.
    std::string mObjectTypesError;
    std::function<bool(const std::string&)> mTemplateCheck;
    // The tiles folder on disk for the current generation.
    std::string mTilesOnDisk;
};

} // namespace Map
