#pragma once
// The scene index of the current map: a fixed quad-tree of four levels (1 + 4 + 16 + 64 = 85 cells) over the map
// that files every physical and every doodah in the smallest cell wholly containing it. It is the broad phase of
// collisions, answers the radius, segment and point queries, hides what lies in cells outside the view, and
// counts the physicals of each category (lairs cap their monsters, conditions ask whether any are left).
//
// Owned by Map::CMapManager, which sizes it for each map it loads (Initialize) and, each step, re-files it
// (UpdateScene) and culls it against the camera's view (CullVisibility). The physical registry files each new
// physical here; a physical leaves it when destroyed. Entries are raw pointers: an entry must leave the index
// before its physical or displayable goes away. Without cells (before Initialize, after DropResources) nothing
// is filed and the queries find nothing.

#include "Map/CQuadTreeSceneNode.h"
#include "Utils/Rect.h"
#include "Utils/Vector2.h"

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

private:
    void BuildLogicalStructure();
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
};
