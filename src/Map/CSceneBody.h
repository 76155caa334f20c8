#pragma once
// What the map's scene index and collision grid read of a world object that stands on the map: its category bits
// (Map/PhysicalCategory.h), position, circle and rectangle in tiles, its main displayable and tint, its entry in
// the index, and whether it is marked for deletion. The world's physicals (Logic/CPhysical) are built on it, so the
// map files, culls and queries them without naming their class and without a virtual call for each entry it
// passes. The physical keeps these values; the index only reads them, tints a body for the editor and marks one
// for deletion when it empties its cell. A body neither owns nor is owned by the map.

#include "Map/CSceneNode.h"
#include "Utils/Vector2.h"

#include <vector>

class CDisplayable;

class CSceneBody
{
public:
    CSceneBody(const CSceneBody&) = delete;
    CSceneBody& operator=(const CSceneBody&) = delete;

    int GetCategory() const { return mCategory; }
    const Vector2<float>& GetPosition() const { return mPosition; }
    float GetCircleRadius() const { return mCircleRadius; }
    const Vector2<float>& GetRectSize() const { return mRectSize; }
    CDisplayable* GetDisplayable() const { return mDisplayable; }
    void GetColor(float* r, float* g, float* b, float* a) const;
    // The main displayable's colour; the shadow keeps its own.
    void SetColor(float r, float g, float b, float a);
    CSceneNode* GetSceneNode() { return &mSceneNode; }

    void MarkForDelete()
    {
        mMarkedForDelete = true;
        ++sMarks;
    }
    bool IsMarkedForDelete() const { return mMarkedForDelete; }
    // The map it stands on is left: it goes with the map, which is no death, so the story hears nothing of it.
    void LeaveWithMap()
    {
        MarkForDelete();
        mLeftWithMap = true;
    }
    // How many times any body was marked for deletion: who deletes the marked ones need not look for them while
    // this stands where it stood when they last looked.
    static unsigned long MarksMade() { return sMarks; }
    bool LeftWithMap() const { return mLeftWithMap; }

    // The bodies that moved (or changed shape or category) since their watcher last emptied the list, each time it
    // happened, while there is room left in it: a watcher that keeps what it knows of some bodies between two looks
    // (the flocking scheme's grid of its members) learns which of them to look at again. A change that finds no
    // room marks the list overflowed instead, and the watcher looks at everything again. The pointers are only
    // compared, never followed: a body listed may have gone since.
    struct SMoveLog
    {
        std::vector<const CSceneBody*> mBodies;
        bool mOverflowed = false;
    };
    // One watcher at a time; null: none.
    static void WatchMoves(SMoveLog* log) { sMoveLog = log; }
    static SMoveLog* WatchedMoves() { return sMoveLog; }

protected:
    CSceneBody() { mSceneNode.mBody = this; }
    ~CSceneBody() = default;

    // Whatever changes the position, the shape or the category calls this: what the index and the collision pass
    // work out from a cell's still physicals is kept until one of them changes.
    void GeometryChanged()
    {
        if (mSceneNode.mInStillList)
            StillEntryChanged();
        if (sMoveLog)
            LogMove();
    }

    // What the scene's queries read of every entry they pass comes first, next to the entry itself, so that a
    // query touches as few cache lines per body as it can.
    int mCategory = 0;
    Vector2<float> mPosition;
    float mCircleRadius = 0.5f;
    CSceneNode mSceneNode;
    bool mMarkedForDelete = false;
    Vector2<float> mRectSize{1.f, 1.f};
    float mColor[4] = {1.f, 1.f, 1.f, 1.f};
    CDisplayable* mDisplayable = nullptr;
    bool mLeftWithMap = false;

private:
    void StillEntryChanged();
    void LogMove() const;

    static inline unsigned long sMarks = 0;
    static inline SMoveLog* sMoveLog = nullptr;
};
