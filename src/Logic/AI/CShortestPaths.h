#pragma once
// A flow field: for every collision cell within reach of one target physical ("player0" or "player1"), the step
// that leads towards the target along a shortest path an actor of a given footprint can walk without touching
// blocked cells. A breadth-first search over the current map's collision grid rebuilds it about once a second in
// its own frame listener, at phases spread over the period so that several fields spread their cost. The "quickchaser"
// scheme owns the four shared fields (two players, narrow and wide actors) and asks them for waypoints.
//
// Rebuild takes the grid and the target's position, so tests and benchmarks drive the search without a map.

#include "Platform/IFrameListener.h"
#include "Utils/Vector2.h"

#include <cstdint>
#include <string>
#include <vector>

class CCollisionMap;
struct CActorAIData;

class CShortestPaths : public IFrameListener
{
public:
    // Bits of a cell's direction byte.
    enum EDirection : std::uint8_t
    {
        OPEN = 0x01,
        DEC_X = 0x02,
        INC_X = 0x04,
        DEC_Y = 0x08,
        INC_Y = 0x10,
        SEED = 0x20,
    };
    static constexpr float REFRESH_PERIOD = 1.f;
    // A waypoint this close is passed: the next cell along the path becomes the waypoint.
    static constexpr float WAYPOINT_PASSED = 0.2f;

    // Joins the main loop through the scheme manager's hook, when one is set, and leaves it when it goes.
    CShortestPaths();
    ~CShortestPaths() override;
    CShortestPaths(const CShortestPaths&) = delete;
    CShortestPaths& operator=(const CShortestPaths&) = delete;

    void Initialize(const std::wstring& targetId, float reach, float footprintWidth);
    // Rebuilds from the current map's grid and the target physical found by its id.
    void Update();
    // The search itself; a null target leaves every cell open.
    void Rebuild(const CCollisionMap& grid, const Vector2f* target);

    void FrameStarted(float dt) override;

    // The next point on the way to the target for the record's position (GetCoordsByAIData); false when the field
    // has none there (or, without allowStanding, when the position is the target's own cell), or without a record.
    bool GetNextWayPoint(CActorAIData* ai, Vector2f* waypoint, bool allowStanding) const;
    // Where a record stands for the field: its actor's position, or for a flock's own record the flock's centre.
    static Vector2f GetCoordsByAIData(const CActorAIData* ai);
    bool GetNextWayPoint(const CCollisionMap& grid, const Vector2f& position, Vector2f* waypoint,
                         bool allowStanding) const;

    // The byte of a cell; 0 outside the stored grid.
    std::uint8_t GetDirection(const Vector2i& cell) const;
    const Vector2i& GetTargetCell() const { return mTargetCell; }
    const std::wstring& GetTargetId() const { return mTargetId; }
    float GetFootprintWidth() const { return mFootprintWidth; }

private:
    bool SetWayPoint(const CCollisionMap& grid, const Vector2i& cell, const Vector2i& extent, std::uint8_t bits);
    // Marks a cell's byte as written by this search, so that the next one resets only what it touched.
    void Touch(int index, std::uint8_t value);
    int Index(const Vector2i& cell) const { return cell.x + cell.y * mGridSize.x; }
    static Vector2i Step(std::uint8_t bits);

    std::wstring mTargetId;
    Vector2i mGridSize;
    Vector2i mTargetCell;
    float mReach = 0.f;
    float mFootprintWidth = 1.f;
    float mCountdown = 3.f;
    float mRefreshPeriod = REFRESH_PERIOD;
    std::vector<std::uint8_t> mDirections;
    // Cells written by the last search; the queue of the search, reused.
    std::vector<int> mTouched;
    std::vector<Vector2i> mQueue;
};
