#pragma once
// One cell of the map's quad-tree scene index (CQuadTreeSceneManager owns the 85 of them in one vector): its
// rectangle in tiles and the entries filed in it, in three lists: physicals of a moving category (detector,
// player, monster, npc, bullet), other physicals, and doodahs. The root cell covers the whole map,
// (0, 0, map width, map height); the camera keeps its view within it. Within a list, entries stay in the order
// they were filed.

#include "Utils/Rect.h"

#include <cstdint>
#include <vector>

class CSceneNode;

class CQuadTreeSceneNode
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
};
