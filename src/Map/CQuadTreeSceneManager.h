#pragma once
// The scene index of the current map: a fixed quad-tree of four levels (1 + 4 + 16 + 64 = 85 cells) over the map
// that files every physical and every doodah in the smallest cell wholly containing it. It is the broad phase of
// collisions, answers the radius, segment and point queries, hides what lies in cells outside the view, and
// counts the physicals of each category (lairs cap their monsters, conditions ask whether any are left).
//
// A finest cell is an eighth of the map a side: 128 x 128 tiles of a 1024 x 1024 map, tens of thousands of walls
// and doodahs, where the view shows a few hundred. So that what lies out of view costs nothing at a step or a frame:
// - the culling shows only the entries of the visible cells that reach the view (what else a visible cell holds
//   lies out of sight anyway), finding those that stay where they are (still physicals and doodahs) through a grid
//   of GRID_TILES x GRID_TILES tiles, and hides again only what it showed before;
// - the re-filing reads a cell's still physicals only when they changed (the cell's still version), and the
//   category counts keep each cell's count of them until then.
//
// Owned by Map::CMapManager, which sizes it for each map it loads (Initialize) and, each step, re-files it
// (UpdateScene) and culls it against the camera's view (CullVisibility). The physical registry files each new
// physical here; a physical leaves it when destroyed. Entries are raw pointers: an entry must leave the index
// before its physical or displayable goes away. Without cells (before Initialize, after DropResources) nothing
// is filed and the queries find nothing.

#include "Map/CQuadTreeSceneNode.h"
#include "Utils/Rect.h"
#include "Utils/Vector2.h"

#include <array>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

class CPhysical;
class CSceneNode;

class CQuadTreeSceneManager
{
public:
    static constexpr int LEVELS = 4;
    static constexpr int CELL_COUNT = 85;
    // Cells per side on the finest level.
    static constexpr int FINEST_SIDE = 8;
    static constexpr int COUNT_SLOTS = 32;
    // The side of a bucket of the culling's grid, in tiles.
    static constexpr int GRID_TILES = 8;
    // How far beyond the view (in tiles) the culling still shows an entry: a picture a little larger than the
    // entry's rectangle near the edge still shows.
    static constexpr float VIEW_MARGIN = 1.f;

    CQuadTreeSceneManager() = default;
    ~CQuadTreeSceneManager();
    CQuadTreeSceneManager(const CQuadTreeSceneManager&) = delete;
    CQuadTreeSceneManager& operator=(const CQuadTreeSceneManager&) = delete;

    // Drops what the index held and builds the 85 cells over a map of that many tiles.
    void Initialize(const Vector2<int>& size);

    void AddSceneNode(CSceneNode* entry);
    // False when the entry is in no cell. With destroy, its physical is marked for deletion, or its doodah
    // destroyed with the entry.
    bool RemoveSceneNode(CSceneNode* entry, bool destroy);
    // The index of the cell the entry belongs in; the root for anything reaching outside the map.
    int GetNodeIdContaining(const CSceneNode* entry) const;

    // Re-files the entries that left their cells and counts the physicals by category.
    void UpdateScene();
    // Shows the cells overlapping the view (in tiles) and hides the others with what they hold.
    void CullVisibility(const Rect<float>& view);

    // Physicals of the categories in the mask, as counted by the last UpdateScene.
    int GetPhysicalCount(int mask) const;
    bool ContainsPhysicals(int mask) const;
    void SceneStats(int& visible, int& total) const;

    // Physicals of the mask's categories whose circle comes within the radius of the centre, finest cells first.
    void GetPhysicalsInRadius(const Vector2<float>& centre, float radius, int mask, std::vector<CPhysical*>& out);
    // Physicals of the mask's categories whose circle comes within width of the segment. Only the cells of the
    // segment's bounding box and their ancestors are searched.
    void GetPhysicalsBetweenPoints(const Vector2<float>& a, const Vector2<float>& b, float width, int mask,
                                   std::vector<CPhysical*>& out);
    // The entry of the last-filed physical whose rectangle holds the point, finest cells first, of the mask's
    // categories (-1: any); null when none.
    CSceneNode* GetPhysicalAt(const Vector2<float>& point, int mask = -1);
    // The same, passing over the entries the test turns down (the editor's erasing skips what it does not show).
    CSceneNode* GetPhysicalAt(const Vector2<float>& point, int mask,
                              const std::function<bool(const CSceneNode*)>& accept);
    // The doodah under the point whose centre is nearest to it; null when none.
    CSceneNode* GetDisplayableAt(const Vector2<float>& point);

    // A still physical moved or changed its shape or category.
    void StillEntryChanged(const CSceneNode* entry);

    std::vector<CQuadTreeSceneNode>& GetQuadTreeNodes() { return mNodes; }
    const Vector2<int>& GetSize() const { return mSize; }

    // Empties every cell (non-player physicals are marked for deletion, doodahs destroyed) and removes the cells.
    void DropResources();
    // DropResources, then the world deletes what was marked at once.
    void ClearScene();

    // The entries the last culling showed of those that stay where they are (still physicals and doodahs); the
    // moving ones are shown or hidden at every culling.
    const std::vector<CSceneNode*>& GetDrawnEntries() const { return mDrawn; }

private:
    void BuildLogicalStructure();
    // Files the entry in the cell and keeps the culling's grid in step with the list it joined.
    void File(CSceneNode* entry, int cell);
    // The grid bucket the entry belongs in: by its centre, APART when it is larger than a bucket or outside the map,
    // NOT_IN_GRID when it is filed among moving physicals or in no cell.
    int GridBucketOf(const CSceneNode* entry) const;
    // Moves the entry to the bucket it belongs in now; one that joins the grid or moves in it waits for the next
    // culling to be shown or hidden.
    void GridSync(CSceneNode* entry);
    // Takes the entry out of the grid and out of the culling's lists: it leaves the index.
    void GridForget(CSceneNode* entry);
    void GridRemoveFromBucket(CSceneNode* entry);
    // Whether the culling shows the entry: its cell is visible and its rectangle reaches the view.
    bool Wanted(const CSceneNode* entry, const Rect<float>& near) const;
    // The finest-level column or row of a coordinate, limited to the map's edge cells.
    static int FinestCoordinate(float value, float scale);
    // Calls visit(cell) for the cells over finest columns x0..x1 and rows y0..y1 on every level, finest first.
    template <typename Visit> void WalkLevels(int x0, int y0, int x1, int y1, Visit visit);
    template <typename Test>
    void CollectPhysicals(int x0, int y0, int x1, int y1, int mask, std::vector<CPhysical*>& out, Test test);
    // The radius query over a long still list of walls, doors and obstacles: only the places near the centre's x.
    template <typename Test>
    void CollectFixed(CQuadTreeSceneNode& cell, const Vector2<float>& centre, float radius, int mask,
                      std::vector<CPhysical*>& out, Test test);

    Vector2<int> mSize;
    Vector2<float> mScale;
    std::vector<CQuadTreeSceneNode> mNodes;
    int mVisibleCount = 0;
    int mTotalCount = 0;
    int mPhysicalCounts[COUNT_SLOTS] = {};
    // The matches of one cell in CollectFixed, with their order in its still list.
    std::vector<std::pair<std::uint32_t, CPhysical*>> mFixedMatches;

    // The culling's grid of the entries that stay where they are, row by row, and those too large for it.
    int mGridColumns = 0;
    int mGridRows = 0;
    std::vector<std::vector<CSceneNode*>> mGrid;
    std::vector<CSceneNode*> mGridApart;
    // The largest half side of an entry filed in a bucket since the grid was made: how far beyond the view the
    // buckets are read.
    float mGridReach = 0.f;
    // Grid entries shown by the last culling, and those the next one decides on whatever they showed.
    std::vector<CSceneNode*> mDrawn;
    std::vector<CSceneNode*> mFresh;
    // Per cell: the still version its still list was last re-filed and counted at, and that count by category.
    std::vector<std::uint64_t> mScannedVersions;
    std::vector<std::uint64_t> mCountedVersions;
    std::vector<std::array<int, COUNT_SLOTS>> mStillCounts;
};
