// Flow fields on small collision grids: directions back to the target's cell, reach, the narrow and the wide
// footprint in a one-tile corridor, blocked steps and the diagonal rule, waypoints along straight and turning
// paths, targets at the edge, and a rebuild that resets only what the last search touched.

#include "Logic/AI/CActorAI.h"
#include "Logic/AI/CActorFlock.h"
#include "Logic/AI/CShortestPaths.h"
#include "Logic/CEnemy.h"
#include "Logic/CPhysicalRegistry.h"
#include "Map/PhysicalCategory.h"
#include "Map/CCollisionMap.h"
#include "Map/CMapManager.h"
#include "Logic/WorldFixture.h"

#include <gtest/gtest.h>

namespace {

using Dir = CShortestPaths::EDirection;

// An actor stands on its centre; the field files it under its footprint's top-left corner.
Vector2f Centre(Vector2f corner, float width)
{
    return corner + Vector2f(width / 2.f, width / 2.f);
}

class ShortestPathsTest : public WorldFixture
{
protected:
    // A wall whose corners are given in tiles.
    void Wall(Vector2f from, Vector2f to)
    {
        CPhysical* wall = mRegistry.Create<CPhysical>(L"");
        wall->SetCategory(PHYSICAL_WALL);
        wall->SetPosition((from + to) / 2.f, true);
        wall->SetBoundingRect(to - from);
    }
    void Build(Vector2i tiles)
    {
        mGrid.Initialize(Vector2i(tiles.x * 4, tiles.y * 4), tiles, mRegistry.GetPhysicals());
    }
    CShortestPaths& Field(float width, Vector2f target, float reach = 10.f)
    {
        mField.Initialize(L"nobody", reach, width);
        mField.Rebuild(mGrid, &target);
        return mField;
    }
    // Follows the steps from a cell; true when they lead to the seed within the limit.
    bool LeadsToSeed(Vector2i cell) const
    {
        for (int i = 0; i < 400; ++i) {
            const std::uint8_t bits = mField.GetDirection(cell);
            if (bits == Dir::SEED)
                return true;
            if (bits == 0 || (bits & Dir::OPEN))
                return false;
            cell.x += (bits & Dir::INC_X ? 1 : 0) - (bits & Dir::DEC_X ? 1 : 0);
            cell.y += (bits & Dir::INC_Y ? 1 : 0) - (bits & Dir::DEC_Y ? 1 : 0);
        }
        return false;
    }
    bool Reached(Vector2i cell) const { return (mField.GetDirection(cell) & Dir::OPEN) == 0; }

    CPhysicalRegistry mRegistry;
    CCollisionMap mGrid;
    CShortestPaths mField;
};

TEST_F(ShortestPathsTest, OpenGroundLeadsEveryCellInReachBackToTheTarget)
{
    Build(Vector2i(16, 16));
    const CShortestPaths& field = Field(0.99f, Vector2f(8.1f, 8.1f), 4.f);
    EXPECT_EQ(field.GetTargetCell(), Vector2i(32, 32));
    EXPECT_EQ(field.GetDirection(Vector2i(32, 32)), Dir::SEED);
    const struct
    {
        Vector2i cell;
        int bits;
    } steps[] = {
        {{33, 32}, Dir::DEC_X},
        {{31, 32}, Dir::INC_X},
        {{32, 31}, Dir::INC_Y},
        {{32, 33}, Dir::DEC_Y},
        {{31, 31}, Dir::INC_X | Dir::INC_Y},
        {{33, 31}, Dir::DEC_X | Dir::INC_Y},
        {{31, 33}, Dir::INC_X | Dir::DEC_Y},
        {{33, 33}, Dir::DEC_X | Dir::DEC_Y},
    };
    for (const auto& step : steps)
        EXPECT_EQ(field.GetDirection(step.cell), step.bits) << step.cell.x << "," << step.cell.y;
    int reached = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const Vector2i cell(x, y);
            const float distance = std::hypot(float(x - 32) * 0.25f, float(y - 32) * 0.25f);
            if (distance < 3.9f) {
                EXPECT_TRUE(LeadsToSeed(cell)) << x << "," << y;
                ++reached;
            } else if (distance >= 4.f) {
                EXPECT_FALSE(Reached(cell)) << x << "," << y;
            }
        }
    EXPECT_GT(reached, 600);
    // The target's own cell gives no waypoint unless standing is allowed.
    Vector2f waypoint;
    EXPECT_FALSE(field.GetNextWayPoint(mGrid, Centre(Vector2f(8.1f, 8.1f), 0.99f), &waypoint, false));
    EXPECT_TRUE(field.GetNextWayPoint(mGrid, Centre(Vector2f(8.1f, 8.1f), 0.99f), &waypoint, true));
    // Out of reach: nothing.
    EXPECT_FALSE(field.GetNextWayPoint(mGrid, Centre(Vector2f(14.f, 14.f), 0.99f), &waypoint, false));
}

TEST_F(ShortestPathsTest, OneTileCorridorLetsTheNarrowFieldThroughButNotTheWide)
{
    // A wall across the map at x 6..7 with a gap of exactly one tile between y 4 and 5.
    Build(Vector2i(14, 10));
    Wall(Vector2f(6.f, 0.f), Vector2f(7.f, 4.f));
    Wall(Vector2f(6.f, 5.f), Vector2f(7.f, 10.f));
    Build(Vector2i(14, 10));
    const Vector2i beyond(40, 18); // (10, 4.5) tiles, on the far side of the wall
    Field(0.99f, Vector2f(2.5f, 4.5f));
    EXPECT_TRUE(LeadsToSeed(beyond));
    Vector2f waypoint;
    EXPECT_TRUE(mField.GetNextWayPoint(mGrid, Centre(Vector2f(10.1f, 4.6f), 0.99f), &waypoint, false));

    Field(1.99f, Vector2f(2.5f, 4.5f));
    EXPECT_FALSE(Reached(beyond));
    EXPECT_FALSE(mField.GetNextWayPoint(mGrid, Centre(Vector2f(10.1f, 4.6f), 1.99f), &waypoint, false));
    // The wide field still covers the near side.
    EXPECT_TRUE(LeadsToSeed(Vector2i(16, 18)));
}

TEST_F(ShortestPathsTest, BlockedStepKeepsItsDirectionAndDiagonalsNeedBothSides)
{
    Build(Vector2i(16, 16));
    // One blocked cell: (16, 12), the right column that a step from (12, 12) to (13, 12) would add.
    Wall(Vector2f(4.01f, 3.01f), Vector2f(4.24f, 3.24f));
    Build(Vector2i(16, 16));
    ASSERT_TRUE(mGrid.GetCollisionByCell(Vector2i(16, 12)));
    Field(0.99f, Vector2f(3.1f, 3.1f), 3.f);
    // Reached with a direction, but not expanded.
    EXPECT_EQ(mField.GetDirection(Vector2i(13, 12)), Dir::DEC_X);
    // The diagonal from the seed was not tried; the cell came from (12, 13) instead.
    EXPECT_EQ(mField.GetDirection(Vector2i(13, 13)), Dir::DEC_X);
    EXPECT_EQ(mField.GetDirection(Vector2i(11, 11)), Dir::INC_X | Dir::INC_Y);
    // Every reached cell still leads home.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            if (Reached(Vector2i(x, y))) {
                EXPECT_TRUE(LeadsToSeed(Vector2i(x, y))) << x << "," << y;
            }
}

TEST_F(ShortestPathsTest, WaypointLiesTwoCellsAheadOnStraightPathsAndAtTheTurnOtherwise)
{
    Build(Vector2i(16, 16));
    Field(0.99f, Vector2f(3.1f, 3.1f));
    Vector2f waypoint;
    // Straight left along row 12: two cells ahead.
    ASSERT_TRUE(mField.GetNextWayPoint(mGrid, Centre(Vector2f(4.6f, 3.1f), 0.99f), &waypoint, false));
    EXPECT_EQ(waypoint, Centre(Vector2f(4.f, 3.f), 0.99f));
    // One cell right of the target: the next cell is the target's, which gives no further step.
    ASSERT_TRUE(mField.GetNextWayPoint(mGrid, Centre(Vector2f(3.4f, 3.1f), 0.99f), &waypoint, false));
    EXPECT_EQ(waypoint, Centre(Vector2f(3.f, 3.f), 0.99f));
}

TEST_F(ShortestPathsTest, TargetAtTheEdgeSeedsInsideAndMissingTargetLeavesAllOpen)
{
    Build(Vector2i(8, 8));
    Field(0.99f, Vector2f(7.9f, 7.9f));
    EXPECT_EQ(mField.GetTargetCell(), Vector2i(31, 31));
    EXPECT_EQ(mField.GetDirection(Vector2i(28, 28)), Dir::SEED);
    EXPECT_TRUE(LeadsToSeed(Vector2i(5, 5)));

    mField.Rebuild(mGrid, nullptr);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            ASSERT_EQ(mField.GetDirection(Vector2i(x, y)), Dir::OPEN);
    Vector2f waypoint;
    EXPECT_FALSE(mField.GetNextWayPoint(mGrid, Centre(Vector2f(5.f, 5.f), 0.99f), &waypoint, false));
}

TEST_F(ShortestPathsTest, RebuildAfterTheTargetMovedEqualsAFreshField)
{
    Build(Vector2i(20, 12));
    Wall(Vector2f(9.f, 2.f), Vector2f(10.f, 12.f));
    Build(Vector2i(20, 12));
    Field(1.99f, Vector2f(4.f, 6.f));
    const Vector2f moved(14.f, 3.f);
    mField.Rebuild(mGrid, &moved);
    CShortestPaths fresh;
    fresh.Initialize(L"nobody", 10.f, 1.99f);
    fresh.Rebuild(mGrid, &moved);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 80; ++x)
            ASSERT_EQ(mField.GetDirection(Vector2i(x, y)), fresh.GetDirection(Vector2i(x, y))) << x << "," << y;
}

// A monster asks from where it stands, a flock from its centre; without a record there is no waypoint.
TEST_F(ShortestPathsTest, ARecordStandsAtItsActorOrAtItsFlocksCentre)
{
    CEnemy* first = mPhysicals->CreateEnemy(L"");
    CEnemy* second = mPhysicals->CreateEnemy(L"");
    first->SetPosition(Vector2f(3.f, 4.f), true);
    second->SetPosition(Vector2f(5.f, 8.f), true);
    EXPECT_EQ(CShortestPaths::GetCoordsByAIData(&first->GetAI()->mData), Vector2f(3.f, 4.f));
    CActorFlock flock;
    flock.AddActor(first->GetAI());
    flock.AddActor(second->GetAI());
    flock.RecalculateParams();
    EXPECT_EQ(CShortestPaths::GetCoordsByAIData(&flock.mAIData), Vector2f(4.f, 6.f));
    EXPECT_EQ(CShortestPaths::GetCoordsByAIData(nullptr), Vector2f(0.f, 0.f));

    // The flock's record is steered from its centre over the current map's grid.
    CCollisionMap* grid = Map::CMapManager::GetSingleton()->GetCollisionMap();
    grid->Initialize(Vector2i(80, 80), Vector2i(20, 20), mRegistry.GetPhysicals());
    const Vector2f target(10.f, 10.f);
    mField.Initialize(L"nobody", 10.f, 0.99f);
    mField.Rebuild(*grid, &target);
    Vector2f viaRecord;
    Vector2f viaCentre;
    ASSERT_TRUE(mField.GetNextWayPoint(&flock.mAIData, &viaRecord, false));
    ASSERT_TRUE(mField.GetNextWayPoint(*grid, flock.GetCentre(), &viaCentre, false));
    EXPECT_EQ(viaRecord, viaCentre);
    Vector2f viaFirst;
    ASSERT_TRUE(mField.GetNextWayPoint(&first->GetAI()->mData, &viaFirst, false));
    EXPECT_NE(viaFirst, viaCentre);

    Vector2f waypoint(-1.f, -1.f);
    EXPECT_FALSE(mField.GetNextWayPoint(nullptr, &waypoint, true));
    EXPECT_EQ(waypoint, Vector2f(-1.f, -1.f));
}

} // namespace
