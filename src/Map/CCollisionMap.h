#pragma once
// The collision grid of the current map: square cells, four to a tile each way, recording which are blocked by
// walls, doors and obstacles, how many planned paths cross each (its density, kept aside in patches: most cells
// never carry a path) and the cell region each free cell belongs to. The map manager owns one and rebuilds it
// (Initialize) each time a map becomes current, after the map's objects were made; between switches only path densities
// change. The AI's flow fields and the path search read it. It owns its cell regions (CCellRegion), made anew by each
// rebuild.
//
// A plain class: it is handed the map size and the physicals, so tests build it directly. Every query stays
// inside the grid: cells outside it are blocked, and rectangles reaching past its edge are cut to it. The paths it
// hands out (FindPath) must not outlive it.

#include "Map/CSceneBody.h"
#include "Map/SearchTools/CCellRegion.h"
#include "Utils/HeapPages.h"
#include "Utils/Vector2.h"

#include <climits>
#include <cstdint>
#include <memory>
#include <vector>

class CPath;

// One byte: the largest map has 16 million cells, so every byte of a cell is 16 MB. A free cell names its cell
// region by its slot in the region's block (1 for the block's first region, 2 for its second...; 0 for none): the
// regions of a block are at most CCollisionMap::MAX_BLOCK_REGIONS, as no two of them touch. The grid finds the
// region from the block and the slot.
struct CCell
{
    std::uint8_t mRegionSlot : 7 = 0;
    std::uint8_t mBlocked : 1 = 0;
};
static_assert(sizeof(CCell) == 1);

// Row-major; the largest map's grid is one block of 16 MB, kept in huge pages where it can be.
using CCellGrid = std::vector<CCell, HeapPages::CLargeAllocator<CCell>>;

class CCollisionMap
{
public:
    // Walls, doors and obstacles: the "pathblocker" categories.
    static constexpr int PATH_BLOCKERS = 0x940;
    static constexpr int DENSITY_STEP = 5;
    static constexpr int BLOCKED_DENSITY = INT_MAX;
    static constexpr int REGION_BLOCK = 10;
    // The most regions a block of cells may hold: a cell's region slot has seven bits. Regions of one block touch
    // no other even at a corner, so a block of REGION_BLOCK x REGION_BLOCK holds at most a quarter of its cells'
    // count of them.
    static constexpr int MAX_BLOCK_REGIONS = 127;
    static_assert((REGION_BLOCK + 1) / 2 * ((REGION_BLOCK + 1) / 2) <= MAX_BLOCK_REGIONS);

    CCollisionMap() = default;
    ~CCollisionMap();
    CCollisionMap(const CCollisionMap&) = delete;
    CCollisionMap& operator=(const CCollisionMap&) = delete;

    // Rebuilds the grid of that many cells over a map of mapSize tiles: every cell back to its defaults, the
    // cells under the path-blocking bodies blocked, the cell regions generated anew. A map side of 0 gives
    // cells of size 0. The bodies are the world's physicals (or any class built on CSceneBody).
    template <typename Body = CSceneBody>
    void Initialize(const Vector2<int>& cells, const Vector2<int>& mapSize, const std::vector<Body*>& bodies)
    {
        Reset(cells, mapSize);
        UpdatePhysicals(bodies, PATH_BLOCKERS);
        UpdateRegions();
    }
    // The first step of Initialize: every cell back to its defaults, nothing blocked yet, the regions not made.
    void Reset(const Vector2<int>& cells, const Vector2<int>& mapSize);

    const Vector2<int>& GetSize() const { return mSize; }
    const Vector2<float>& GetCellsPerUnit() const { return mCellsPerUnit; }
    const Vector2<float>& GetCellSize() const { return mCellSize; }
    const CCellGrid& GetCells() const { return mCells; }
    const std::vector<CCellRegion*>& GetRegions() const { return mRegions; }

    // The cell under a position in tiles, the nearest border cell for a position outside the map.
    Vector2<int> GetCellByCoords(const Vector2<float>& position) const;
    Vector2<float> GetCoordsByCell(const Vector2<int>& cell) const;
    Vector2<int> ConvertSizeToCells(const Vector2<float>& size) const;

    // True outside the grid.
    bool GetCollisionByCell(const Vector2<int>& cell) const;
    // Any blocked cell of the inclusive rectangle; the part outside the grid counts as blocked. False when empty.
    bool GetCollisionByRect(const Vector2<int>& first, const Vector2<int>& last) const;
    // BLOCKED_DENSITY for a blocked cell or one outside the grid.
    int GetDensityByCell(const Vector2<int>& cell) const;
    // BLOCKED_DENSITY when any cell is blocked or outside, else the sum (0 for an empty rectangle).
    int GetDensityByRect(const Vector2<int>& first, const Vector2<int>& last) const;
    // Null outside the grid and for cells of no region.
    CCellRegion* GetRegionByCell(const Vector2<int>& cell) const;
    // The patches of densities held: those crossed by a path not removed since.
    size_t GetDensityPatches() const { return mDensities.HeldPatches(); }

    // Adds delta to the density of the size.x x size.y cells from each waypoint cell, once per waypoint; cells
    // beyond the grid are left out. Returns the number of waypoints.
    int ModifyPath(const std::vector<Vector2<int>>& waypoints, const Vector2<int>& size, int delta);
    int AddPath(const std::vector<Vector2<int>>& waypoints, const Vector2<int>& size)
    {
        return ModifyPath(waypoints, size, DENSITY_STEP);
    }
    int RemovePath(const std::vector<Vector2<int>>& waypoints, const Vector2<int>& size)
    {
        return ModifyPath(waypoints, size, -DENSITY_STEP);
    }

    // A path between two positions in tiles for a walker of the size in tiles (CPathFinder): *path becomes a new
    // path the caller owns, or null when there is none. Always true.
    bool FindPath(const Vector2<float>& from, const Vector2<float>& to, const Vector2<float>& size, CPath** path);
    // Counts the rebuilds, so that a path made before the last one leaves the new densities alone.
    unsigned GetBuild() const { return mBuild; }

    // Marks (or frees) the cells under a path-blocking body; others are ignored.
    void UpdatePhysical(const CSceneBody* body, bool blocked);
    // Blocks the cells under the bodies of the mask's categories.
    template <typename Body> void UpdatePhysicals(const std::vector<Body*>& bodies, int categoryMask)
    {
        for (const CSceneBody* body : bodies) {
            if (body && (body->GetCategory() & categoryMask))
                UpdatePhysical(body, true);
        }
    }
    // Blocks the cells under every body of the list that blocks paths (the others are passed over); cells already
    // blocked stay so. As for Initialize, the caller hands the grid the world's physicals.
    template <typename Body> void UpdateAllPhysicals(const std::vector<Body*>& bodies)
    {
        for (const CSceneBody* body : bodies)
            UpdatePhysical(body, true);
    }
    void UpdateRegions();

private:
    // Path densities by cell, 0 for most: square patches of PATCH x PATCH cells, each made when a path first
    // changes one of its cells and let go once every density in it is back to 0 (every path over it removed).
    class CDensities
    {
    public:
        static constexpr int PATCH_SHIFT = 6;
        static constexpr int PATCH = 1 << PATCH_SHIFT;

        // Every density back to 0, for a grid of that many cells.
        void Reset(const Vector2<int>& size);
        int Get(int x, int y) const
        {
            const SPatch* patch = mPatches[PatchOf(x, y)].get();
            return patch ? patch->mValues[InPatch(x, y)] : 0;
        }
        void Add(int x, int y, int delta);
        size_t HeldPatches() const { return mHeld; }

    private:
        struct SPatch
        {
            int mValues[PATCH * PATCH] = {};
            // The values that are not 0.
            int mNonZero = 0;
        };
        size_t PatchOf(int x, int y) const
        {
            return static_cast<size_t>((y >> PATCH_SHIFT) * mColumns + (x >> PATCH_SHIFT));
        }
        static int InPatch(int x, int y) { return ((y & (PATCH - 1)) << PATCH_SHIFT) + (x & (PATCH - 1)); }

        std::vector<std::unique_ptr<SPatch>> mPatches;
        int mColumns = 0;
        size_t mHeld = 0;
    };

    bool Inside(const Vector2<int>& cell) const
    {
        return cell.x >= 0 && cell.y >= 0 && cell.x < mSize.x && cell.y < mSize.y;
    }
    CCell& At(int x, int y) { return mCells[static_cast<size_t>(y * mSize.x + x)]; }
    const CCell& At(int x, int y) const { return mCells[static_cast<size_t>(y * mSize.x + x)]; }
    void ClearRegions();

    Vector2<int> mSize;
    Vector2<int> mMapSize;
    Vector2<float> mCellsPerUnit;
    Vector2<float> mCellSize;
    // The block of a cell, numbered as the regions generator numbers them.
    size_t BlockOf(int x, int y) const
    {
        return static_cast<size_t>((y / REGION_BLOCK) * (mSize.x / REGION_BLOCK + 1) + x / REGION_BLOCK);
    }

    CCellGrid mCells;
    CDensities mDensities;
    std::vector<CCellRegion*> mRegions;
    // The regions of each block in the order of their slots: those of block b from mBlockRegionStart[b] on.
    std::vector<std::uint32_t> mBlockRegionStart;
    std::vector<CCellRegion*> mBlockRegions;
    unsigned mBuild = 0;
};
