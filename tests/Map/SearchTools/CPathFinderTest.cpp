// The two-level path search on small collision grids drawn as text, one cell a tile: paths inside a region reach
// the goal, paths across regions end in the next region, living paths weigh on later searches, and the cases
// without a path give none.

#include "Logic/CPhysicalRegistry.h"
#include "Map/PhysicalCategory.h"
#include "Map/CCollisionMap.h"
#include "Map/SearchTools/CCellRegion.h"
#include "Map/SearchTools/CPath.h"
#include "Map/SearchTools/CPathFinder.h"
#include "Map/SearchTools/CTravelAgent.h"
#include "Map/SearchTools/CWaypoint.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <stdexcept>

namespace {

class CPathFinderTest : public testing::Test
{
protected:
    // '#' is a wall on that cell, anything else free.
    void Build(const std::vector<std::string>& rows)
    {
        for (size_t y = 0; y < rows.size(); ++y) {
            for (size_t x = 0; x < rows[y].size(); ++x) {
                if (rows[y][x] != '#')
                    continue;
                CPhysical* wall = mRegistry.Create<CPhysical>(L"");
                wall->SetCategory(PHYSICAL_WALL);
                wall->SetPosition(Vector2<float>(float(x) + 0.5f, float(y) + 0.5f), true);
                wall->SetBoundingRect(Vector2<float>(1.f, 1.f));
            }
        }
        const Vector2<int> size(int(rows[0].size()), int(rows.size()));
        mGrid.Initialize(size, size, mRegistry.GetPhysicals());
    }

    std::unique_ptr<CPath> Find(Vector2<int> from, Vector2<int> to)
    {
        CPath* path = reinterpret_cast<CPath*>(1);
        EXPECT_TRUE(mGrid.FindPath(Centre(from), Centre(to), Vector2<float>(1.f, 1.f), &path));
        return std::unique_ptr<CPath>(path);
    }

    static Vector2<float> Centre(Vector2<int> cell)
    {
        return Vector2<float>(float(cell.x) + 0.5f, float(cell.y) + 0.5f);
    }

    // Each step moves to one of the eight cells around, onto a free cell.
    void ExpectWalkable(const CPath& path) const
    {
        for (int i = 0; i < path.Length(); ++i) {
            const Vector2<int> c = path.GetWaypoint(i);
            EXPECT_FALSE(mGrid.GetCollisionByCell(c)) << c.x << "," << c.y;
            if (i > 0) {
                const Vector2<int> p = path.GetWaypoint(i - 1);
                EXPECT_LE(std::max(std::abs(c.x - p.x), std::abs(c.y - p.y)), 1);
            }
        }
    }

    static Vector2<int> Last(const CPath& path) { return path.GetCells().back(); }

    CPhysicalRegistry mRegistry;
    CCollisionMap mGrid;
};

TEST_F(CPathFinderTest, PathsInsideARegionReachTheGoalAndCrossingOnesEndInTheNextRegion)
{
    Build({"....................", "....................", "....................", "....................",
           "....................", "....................", "....................", "....................",
           "....................", "...................."});
    ASSERT_EQ(mGrid.GetRegions().size(), 2u);
    struct SCase
    {
        Vector2<int> from, to, end;
        int length;
    };
    const SCase cases[] = {
        {{3, 3}, {3, 3}, {3, 3}, 1},   // the start's clone matches the goal at once
        {{0, 0}, {6, 2}, {6, 2}, 0},   // one region: to the goal itself
        {{1, 1}, {18, 8}, {14, 4}, 0}, // two regions: to the centre of the next one
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from.x << "," << c.from.y << " -> " << c.to.x << "," << c.to.y);
        std::unique_ptr<CPath> path = Find(c.from, c.to);
        ASSERT_NE(path, nullptr);
        EXPECT_EQ(path->GetCells().front(), c.from);
        EXPECT_EQ(Last(*path), c.end);
        if (c.length > 0) {
            EXPECT_EQ(path->Length(), c.length);
        }
        ExpectWalkable(*path);
    }
}

TEST_F(CPathFinderTest, ARegionBentAroundAWallIsEnteredAtItsCellNearestTheCentre)
{
    // The right block's cells surround a pillar that holds their mean (14, 4).
    Build({"....................", "....................", ".............####...", ".............####...",
           ".............####...", ".............####...", ".............####...", ".............####...",
           "....................", "...................."});
    const CCellRegion* right = mGrid.GetRegionByCell({19, 9});
    ASSERT_NE(right, nullptr);
    ASSERT_TRUE(mGrid.GetCollisionByCell(right->GetCenter()));
    const Vector2<int> target = CPathFinder::Target(*right);
    EXPECT_FALSE(mGrid.GetCollisionByCell(target));
    EXPECT_EQ(mGrid.GetRegionByCell(target), right);

    std::unique_ptr<CPath> path = Find({1, 4}, {19, 4});
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(Last(*path), target);
    ExpectWalkable(*path);
}

TEST_F(CPathFinderTest, ALivingPathSendsTheNextSearchTheOtherWayUntilItGoes)
{
    Build({"..........", "..######..", "..######..", "..######..", ".........."});
    auto rowsUsed = [](const CPath& path) {
        std::set<int> rows;
        for (const Vector2<int>& c : path.GetCells())
            if (c.x >= 2 && c.x <= 7)
                rows.insert(c.y);
        return rows;
    };
    std::unique_ptr<CPath> first = Find({0, 2}, {9, 2});
    ASSERT_NE(first, nullptr);
    const std::set<int> firstRows = rowsUsed(*first);
    ASSERT_EQ(firstRows.size(), 1u);
    for (const Vector2<int>& c : first->GetCells())
        EXPECT_GE(mGrid.GetDensityByCell(c), CCollisionMap::DENSITY_STEP);

    std::unique_ptr<CPath> second = Find({0, 2}, {9, 2});
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(rowsUsed(*second).size(), 1u);
    EXPECT_NE(rowsUsed(*second), firstRows);
    EXPECT_EQ(second->Length(), first->Length());

    second.reset();
    first.reset();
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 10; ++x) {
            if (!mGrid.GetCollisionByCell({x, y})) {
                EXPECT_EQ(mGrid.GetDensityByCell({x, y}), 0);
            }
        }
    // The densities' room goes with the paths that made it.
    EXPECT_EQ(mGrid.GetDensityPatches(), 0u);
    EXPECT_EQ(rowsUsed(*Find({0, 2}, {9, 2})), firstRows);
}

TEST_F(CPathFinderTest, NoPathFromOrToABlockedCellOrBetweenSeparateAreas)
{
    Build({"....#.....", "....#.....", "....#.....", "....#.....", "....#....."});
    EXPECT_EQ(Find({0, 0}, {4, 2}), nullptr);
    EXPECT_EQ(Find({4, 2}, {0, 0}), nullptr);
    EXPECT_EQ(Find({0, 0}, {9, 4}), nullptr);
    EXPECT_NE(Find({0, 0}, {3, 4}), nullptr);
}

TEST_F(CPathFinderTest, PathsAreHandedOutCellByCellAndForgetAGridRebuiltUnderThem)
{
    Build({".....", ".....", "....."});
    std::unique_ptr<CPath> path = Find({0, 0}, {4, 0});
    ASSERT_NE(path, nullptr);
    ASSERT_EQ(path->Length(), 5);
    EXPECT_FALSE(path->ShouldBeUpdated());
    EXPECT_EQ(path->GetNextWaypoint(), Vector2<int>(0, 0));
    EXPECT_FALSE(path->ShouldBeUpdated());
    EXPECT_EQ(path->GetNextWaypoint(), Vector2<int>(1, 0));
    EXPECT_TRUE(path->ShouldBeUpdated());
    for (int i = 2; i < 5; ++i)
        EXPECT_EQ(path->GetNextWaypoint(), Vector2<int>(i, 0));
    // Past either end is a caller's mistake: out of range, and the cursor moves on all the same.
    EXPECT_THROW(path->GetNextWaypoint(), std::out_of_range);
    EXPECT_THROW(path->GetNextWaypoint(), std::out_of_range);
    EXPECT_THROW(path->GetWaypoint(-1), std::out_of_range);
    EXPECT_THROW(path->GetWaypoint(5), std::out_of_range);
    EXPECT_EQ(path->GetWaypoint(4), Vector2<int>(4, 0));

    // A new map's grid starts at density 0; the old path going leaves it there.
    Build({".....", ".....", "....."});
    path.reset();
    EXPECT_EQ(mGrid.GetDensityByCell({2, 0}), 0);
}

// A cell's neighbours are the free cells of the eight around inside the grid; a diagonal passes between two walls.
TEST_F(CPathFinderTest, NeighboursAreTheFreeCellsAroundInsideTheGrid)
{
    Build({".#.", "#..", "..."});
    const auto cellsOf = [](const CWaypointCell& waypoint) {
        std::set<std::pair<int, int>> cells;
        for (CWaypoint* n : waypoint.GetNeighbours()) {
            const Vector2<int>& c = static_cast<CWaypointCell*>(n)->GetCell();
            cells.insert({c.x, c.y});
            delete n;
        }
        return cells;
    };
    const CWaypointCell corner(&mGrid, {0, 0});
    EXPECT_EQ(cellsOf(corner), (std::set<std::pair<int, int>>{{1, 1}}));
    const CWaypointCell middle(&mGrid, {1, 1});
    EXPECT_EQ(cellsOf(middle), (std::set<std::pair<int, int>>{{0, 0}, {2, 0}, {2, 1}, {0, 2}, {1, 2}, {2, 2}}));
    const struct
    {
        Vector2<int> cell;
        bool free;
    } cases[] = {{{0, 0}, true}, {{1, 0}, false}, {{-1, 0}, false}, {{3, 1}, false}, {{1, 3}, false}, {{2, 2}, true}};
    for (const auto& c : cases)
        EXPECT_EQ(corner.CheckNeighbour(c.cell), c.free) << c.cell.x << "," << c.cell.y;

    // A straight step costs the cell agent's price, the region agent's one.
    const CTravelAgentCell cells(&mGrid, 50);
    const CTravelAgentRegion regions;
    const CTravelAgent& cellAgent = cells;
    const CTravelAgent& regionAgent = regions;
    EXPECT_EQ(cellAgent.GetMovementCost(), 50);
    EXPECT_EQ(regionAgent.GetMovementCost(), 1);
    EXPECT_EQ(cellAgent.GetTravelCost(&corner, &middle), 2 * cellAgent.GetMovementCost());
}

TEST(CWaypointCellTest, CellsOfGridsWiderThanAThousandCellsKeepTheirOwnKeys)
{
    const std::pair<Vector2<int>, Vector2<int>> pairs[] = {
        {{1024, 0}, {0, 1}}, {{4095, 3}, {3071, 4}}, {{0, 0}, {0, 1}}};
    for (const auto& [a, b] : pairs)
        EXPECT_NE(CWaypointCell(nullptr, a).GetHash(), CWaypointCell(nullptr, b).GetHash());
}

} // namespace
