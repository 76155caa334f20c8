#include "Logic/AI/CShortestPaths.h"

#include "Logic/AI/CAISchemeManager.h"
#include "Logic/AI/CActorAIData.h"
#include "Logic/CPhysical.h"
#include "Logic/CPhysicalManager.h"
#include "Map/CCollisionMap.h"
#include "Map/CMapManager.h"
#include "Utils/AIGeometry.h"

#include <cmath>

namespace {

// Successive fields start their countdowns this far apart (the golden ratio's fraction spreads any number of
// them evenly over the period).
constexpr float PHASE_STEP = 0.618034f;

// The four orthogonal neighbours in the order the search tries them, with the byte each gets.
struct SNeighbour
{
    Vector2i offset;
    std::uint8_t bits;
};

const SNeighbour ORTHOGONAL[] = {
    {Vector2i(-1, 0), CShortestPaths::INC_X},
    {Vector2i(1, 0), CShortestPaths::DEC_X},
    {Vector2i(0, -1), CShortestPaths::INC_Y},
    {Vector2i(0, 1), CShortestPaths::DEC_Y},
};

// A diagonal is tried only when both orthogonal steps it combines succeeded from the same cell.
struct SDiagonal
{
    Vector2i offset;
    std::uint8_t first;
    std::uint8_t second;
};

const SDiagonal DIAGONALS[] = {
    {Vector2i(-1, -1), CShortestPaths::INC_X, CShortestPaths::INC_Y},
    {Vector2i(1, -1), CShortestPaths::DEC_X, CShortestPaths::INC_Y},
    {Vector2i(-1, 1), CShortestPaths::INC_X, CShortestPaths::DEC_Y},
    {Vector2i(1, 1), CShortestPaths::DEC_X, CShortestPaths::DEC_Y},
};

} // namespace

CShortestPaths::CShortestPaths()
{
    CAISchemeManager::HookFrameListener(this);
}

CShortestPaths::~CShortestPaths()
{
    CAISchemeManager::UnhookFrameListener(this);
}

void CShortestPaths::Initialize(const std::wstring& targetId, float reach, float footprintWidth)
{
    mTargetId = targetId;
    mReach = reach;
    mFootprintWidth = footprintWidth;
    // Spread over the period so that fields rebuild in different steps. The phases come from a sequence of
    // their own: the game's random sequence stays what the world's own draws make it.
    static int fields = 0;
    const float phase = std::fmod(PHASE_STEP * float(++fields), 1.f);
    mCountdown = phase * mRefreshPeriod;
    Update();
}

void CShortestPaths::Update()
{
    Map::CMapManager* maps = Map::CMapManager::GetSingleton();
    const CCollisionMap* grid = maps->GetCollisionMap();
    if (!grid)
        return;
    const CPhysical* target = CPhysicalManager::GetSingleton()->GetPhysicalById(mTargetId);
    if (target) {
        const Vector2f position = target->GetPosition();
        Rebuild(*grid, &position);
    } else {
        Rebuild(*grid, nullptr);
    }
}

void CShortestPaths::FrameStarted(float dt)
{
    mCountdown -= dt;
    if (mCountdown < 0.f) {
        mCountdown = mRefreshPeriod;
        Update();
    }
}

void CShortestPaths::Touch(int index, std::uint8_t value)
{
    if (mDirections[size_t(index)] == OPEN)
        mTouched.push_back(index);
    mDirections[size_t(index)] = value;
}

void CShortestPaths::Rebuild(const CCollisionMap& grid, const Vector2f* target)
{
    // Only the cells the previous search reached go back to open; a new grid size starts a fresh array.
    if (!(grid.GetSize() == mGridSize)) {
        mGridSize = grid.GetSize();
        mDirections.assign(size_t(std::max(mGridSize.x, 0)) * size_t(std::max(mGridSize.y, 0)), OPEN);
    } else {
        for (int index : mTouched)
            mDirections[size_t(index)] = OPEN;
    }
    mTouched.clear();
    mQueue.clear();
    if (!target || mDirections.empty())
        return;

    const Vector2i extent = grid.GetCellByCoords(Vector2f(mFootprintWidth, mFootprintWidth));
    mTargetCell = grid.GetCellByCoords(*target);
    Vector2i seed = mTargetCell;
    if (seed.x >= mGridSize.x - extent.x)
        seed.x = mGridSize.x - extent.x - 1;
    if (seed.y >= mGridSize.y - extent.y)
        seed.y = mGridSize.y - extent.y - 1;
    if (seed.x < 0 || seed.y < 0 || seed.x + extent.x >= mGridSize.x || seed.y + extent.y >= mGridSize.y)
        return;
    Touch(Index(seed), SEED);
    mQueue.push_back(seed);

    for (size_t head = 0; head < mQueue.size(); ++head) {
        const Vector2i cell = mQueue[head];
        std::uint8_t reached = 0;
        for (const SNeighbour& neighbour : ORTHOGONAL) {
            const Vector2i next = cell + neighbour.offset;
            if (SetWayPoint(grid, next, extent, neighbour.bits)) {
                mQueue.push_back(next);
                reached |= neighbour.bits;
            }
        }
        for (const SDiagonal& diagonal : DIAGONALS) {
            if ((reached & diagonal.first) == 0 || (reached & diagonal.second) == 0)
                continue;
            const Vector2i next = cell + diagonal.offset;
            if (SetWayPoint(grid, next, extent, std::uint8_t(diagonal.first | diagonal.second)))
                mQueue.push_back(next);
        }
    }
}

bool CShortestPaths::SetWayPoint(const CCollisionMap& grid, const Vector2i& cell, const Vector2i& extent,
                                 std::uint8_t bits)
{
    if (cell.x < 0 || cell.y < 0 || cell.x + extent.x >= mGridSize.x || cell.y + extent.y >= mGridSize.y)
        return false;
    const int index = Index(cell);
    if ((mDirections[size_t(index)] & OPEN) == 0)
        return false;
    if (!(AIGeometry::Length(grid.GetCoordsByCell(cell - mTargetCell)) < mReach))
        return false;

    const Vector2i last = cell + extent;
    bool blocked = false;
    if (bits & DEC_X)
        blocked = blocked || grid.GetCollisionByRect(Vector2i(cell.x + extent.x, cell.y), last);
    if (bits & INC_X)
        blocked = blocked || grid.GetCollisionByRect(cell, Vector2i(cell.x, cell.y + extent.y));
    if (bits & DEC_Y)
        blocked = blocked || grid.GetCollisionByRect(Vector2i(cell.x, cell.y + extent.y), last);
    if (bits & INC_Y)
        blocked = blocked || grid.GetCollisionByRect(cell, Vector2i(cell.x + extent.x, cell.y));
    if (!blocked) {
        Touch(index, bits);
        return true;
    }
    // An actor whose reference cell overlaps the wall is still steered out: the open cells under the footprint
    // learn the step too, but stay open for the search.
    for (int y = cell.y; y <= last.y; ++y)
        for (int x = cell.x; x <= last.x; ++x) {
            const int covered = Index(Vector2i(x, y));
            if (mDirections[size_t(covered)] & OPEN)
                Touch(covered, std::uint8_t(mDirections[size_t(covered)] | bits));
        }
    Touch(index, bits);
    return false;
}

Vector2i CShortestPaths::Step(std::uint8_t bits)
{
    Vector2i step;
    if (bits & DEC_X)
        step.x -= 1;
    if (bits & INC_X)
        step.x += 1;
    if (bits & DEC_Y)
        step.y -= 1;
    if (bits & INC_Y)
        step.y += 1;
    return step;
}

std::uint8_t CShortestPaths::GetDirection(const Vector2i& cell) const
{
    if (cell.x < 0 || cell.y < 0 || cell.x >= mGridSize.x || cell.y >= mGridSize.y)
        return 0;
    return mDirections[size_t(Index(cell))];
}

bool CShortestPaths::GetNextWayPoint(CActorAIData* ai, Vector2f* waypoint, bool allowStanding) const
{
    if (!ai)
        return false;
    const CCollisionMap* grid = Map::CMapManager::GetSingleton()->GetCollisionMap();
    return grid && GetNextWayPoint(*grid, GetCoordsByAIData(ai), waypoint, allowStanding);
}

Vector2f CShortestPaths::GetCoordsByAIData(const CActorAIData* ai)
{
    return ai ? ai->GetPosition() : Vector2f(0.f, 0.f);
}

bool CShortestPaths::GetNextWayPoint(const CCollisionMap& grid, const Vector2f& position, Vector2f* waypoint,
                                     bool allowStanding) const
{
    // The search files a footprint under the cell of its top-left corner, while an actor stands on its centre:
    // the actor is looked up by its footprint's corner and sent to the centre of the next footprint, so that its
    // body follows the cleared path instead of scraping the walls on its left and upper side.
    const Vector2f half(mFootprintWidth / 2.f, mFootprintWidth / 2.f);
    const Vector2f corner = position - half;
    const Vector2i cell = grid.GetCellByCoords(corner);
    if (cell.x < 0 || cell.y < 0 || cell.x >= mGridSize.x || cell.y >= mGridSize.y)
        return false;
    const Vector2i first = Step(GetDirection(cell));
    if (first == Vector2i(0, 0) && !allowStanding)
        return false;
    const Vector2i next = cell + first;
    Vector2f point = grid.GetCoordsByCell(next);
    const Vector2i second = Step(GetDirection(next));
    if (first.x * second.x + first.y * second.y != 0 || AIGeometry::Length(corner - point) < WAYPOINT_PASSED)
        point = grid.GetCoordsByCell(next + second);
    *waypoint = point + half;
    return true;
}
