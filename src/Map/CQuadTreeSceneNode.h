#pragma once
// One cell of the map's quad-tree scene index (CQuadTreeSceneManager owns the 85 of them in one vector): its
// rectangle in tiles and the entries filed in it, in three lists: physicals of a moving category (detector,
// player, monster, npc, bullet), other physicals, and doodahs. The root cell covers the whole map,
// (0, 0, map width, map height); the camera keeps its view within it. Within a list, entries stay in the order
// they were filed.

#include "Map/PhysicalCategory.h"
#include "Utils/Rect.h"

#include <cstdint>
#include <vector>

class CSceneNode;

// A cell fills whole cache lines, and finding one in the index's vector is a shift: the collision pass looks a cell
// up for every mover it files.
class alignas(64) CQuadTreeSceneNode
{
public:
    CQuadTreeSceneNode() = default;
    explicit CQuadTreeSceneNode(const Rect<float>& rect) : mBoundingRect(rect) {}
    // Marks the physicals it holds for deletion (players excepted) and destroys its doodahs.
    ~CQuadTreeSceneNode();

    // Cells move (the index keeps them in a vector) but are never copied: they own their doodah entries.
    CQuadTreeSceneNode(CQuadTreeSceneNode&& other) noexcept;
    CQuadTreeSceneNode& operator=(CQuadTreeSceneNode&& other) noexcept;
    CQuadTreeSceneNode(const CQuadTreeSceneNode&) = delete;
    CQuadTreeSceneNode& operator=(const CQuadTreeSceneNode&) = delete;

    void Add(CSceneNode* entry);
    // False when the entry is not in this cell. With destroy, a physical is marked for deletion and a doodah's
    // displayable and entry are destroyed.
    bool Remove(CSceneNode* entry, bool destroy);
    // Whether the entry belongs here rather than elsewhere: it lies within the cell and, in a cell with
    // children, straddles the cell's centre.
    bool Contains(const CSceneNode* entry) const;

    bool GetVisibility() const { return mVisible; }
    void SetVisibility(bool visible);
    int GetNodesCount() const;
    Rect<float> GetBoundingRect() const { return mBoundingRect; }
    void SetBoundingRect(float left, float top, float right, float bottom)
    {
        mBoundingRect = {left, top, right, bottom};
    }

    // Empties the cell as its destructor does.
    void ReleaseResources();

    int mId = 0;
    int mParentId = 0;
    bool mHasChildren = false;
    bool mVisible = false;
    Rect<float> mBoundingRect;
    std::vector<CSceneNode*> mMovingPhysicals;
    std::vector<CSceneNode*> mOtherPhysicals;
    std::vector<CSceneNode*> mDisplayables;

    // Renewed whenever the still list changes: an entry joins or leaves it, or one of them moves, changes its shape
    // or its category. The collision pass keeps its copy of the list while the version stays. Versions are drawn
    // from one count for every cell of every index, so that a copy is never taken for another cell's.
    std::uint64_t mStillVersion = NextStillVersion();
    void StillChanged() { mStillVersion = NextStillVersion(); }
    static std::uint64_t NextStillVersion();

    // Walls, doors and obstacles stay where the map put them, while the rest of a still list comes and goes (a
    // physical is filed there when made, before it gets its category and place, and moves there until the next
    // re-filing). The flock's obstacle avoidance asks for these three alone, and the root holds the whole border of
    // the map: the cell keeps its entries of these categories sorted by x for as long as none of them changes.
    static constexpr int FIXED_CATEGORIES = PHYSICAL_WALL | PHYSICAL_DOOR | PHYSICAL_OBSTACLE;
    struct SFixedPlace
    {
        float mX;
        float mRadius;
        // Where the entry stood in the still list when the places were sorted: entries of these categories keep
        // their order in the list, whatever joins or leaves it around them.
        std::uint32_t mOrder;
        CSceneNode* mEntry;
    };
    // Sorted by x; a place whose x or radius is not a finite number is kept apart, in list order.
    const std::vector<SFixedPlace>& FixedPlaces(float& widestRadius, const std::vector<SFixedPlace>*& apart);
    // A still entry moved, changed its shape or category, joined or left the still list.
    void StillEntryChanged(const CSceneNode* entry);

private:
    std::vector<SFixedPlace> mFixedPlaces;
    std::vector<SFixedPlace> mFixedApart;
    // The entries of both, sorted by address: a monster moving in the still list is told apart from them quickly.
    std::vector<const CSceneNode*> mFixedEntries;
    float mWidestFixedRadius = 0.f;
    // Renewed when an entry of a fixed category (or one that had such a category when the places were sorted)
    // changes; the places are sorted again when they were sorted for an older version.
    std::uint64_t mFixedVersion = NextStillVersion();
    std::uint64_t mFixedPlacesVersion = 0;
};
