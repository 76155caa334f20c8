#pragma once
// One entry of the map's scene index: a physical (each physical owns the entry its constructor made) or a
// decorative sprite of the map (a doodah: the map's doodah descriptor makes the entry, and once it is filed the
// index owns it and destroys it with its displayable). The entry answers where it is and how big, hides and
// shows what it stands for when its cell is culled, and lets the editor tint what lies under the cursor.

#include "Utils/Rect.h"
#include "Utils/Vector2.h"

class CDisplayable;
class CPhysical;
namespace System::Resource {
class CImage;
}
class CQuadTreeSceneManager;
class CSceneBody;

class CSceneNode
{
public:
    // In tiles: the physical's position, else the doodah's.
    Vector2<float> GetPosition() const;
    // In tiles, centred on the position: a physical's displayable scale (or its collision rectangle when it has
    // no displayable), a doodah's picture size.
    Rect<float> GetBoundingRect() const;

    bool GetVisibility() const;
    // The physical's main displayable (not its shadow) and the doodah's displayable.
    void SetVisibility(bool visible);

    // Saves the colour it replaces, for SetPreviousColor.
    void SetColor(float r, float g, float b, float a);
    void SetPreviousColor();

    // The physical's body, which the index reads, and the physical itself, which its queries hand out to the
    // world: one object, set by its constructors. Not owned.
    CSceneBody* mBody = nullptr;
    CPhysical* mPhysical = nullptr;
    CDisplayable* mDoodah = nullptr; // used when there is no physical
    // A static doodah's picture, which its displayable shows only while the entry is visible: a map of a million
    // tiles holds half a million doodahs, of which a view shows a few hundred, and a displayable weighs some 600
    // bytes. Made by the first SetVisibility(true), destroyed by SetVisibility(false); null for other entries.
    System::Resource::CImage* mDoodahImage = nullptr;
    // Its place (tiles), size (tiles), rotation (degrees) and layer.
    Vector2<float> mDoodahPosition;
    Vector2<float> mDoodahScale;
    float mDoodahRotation = 0.f;
    int mDoodahLayer = 0;
    float mSavedColor[4] = {1.f, 1.f, 1.f, 1.f};
    // The index cell holding the entry; -1 while it is in none.
    int mCellId = -1;
    // Whether that cell holds it among its still physicals: changing such a physical renews the cell's version of
    // them.
    bool mInStillList = false;
    // The culling's own bookkeeping of an entry that stays where it is (a still physical or a doodah): whether the
    // last culling showed it, and whether the next one must decide on it whatever it showed before.
    bool mDrawn = false;
    bool mFresh = false;
    // Its place in the culling's grid (CQuadTreeSceneManager::GRID_TILES): a bucket, APART, or NOT_IN_GRID.
    static constexpr int NOT_IN_GRID = -1;
    static constexpr int APART = -2;
    int mGridBucket = NOT_IN_GRID;
    // Ids of the map descriptors that made the physical or the doodah; -1 when none did.
    int mMapObjectId = -1;
    int mDoodahId = -1;
    // The index the entry was last offered to; its physical leaves it from there when destroyed. Not owned.
    CQuadTreeSceneManager* mScene = nullptr;
};
