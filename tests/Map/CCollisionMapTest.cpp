#include "Logic/CPhysicalRegistry.h"
#include "Map/PhysicalCategory.h"
#include "Map/CCollisionMap.h"
#include "Map/CQuadTreeSceneManager.h"
#include "Map/SearchTools/CCellRegion.h"
#include "Map/SearchTools/CDynamicRegionsGenerator.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>

namespace {

class CollisionMapTest : public testing::Test
{
protected:
    CPhysical* Wall(Vector2<float> position, Vector2<float> size, int category = PHYSICAL_WALL)
    {
        CPhysical* p = mRegistry.Create<CPhysical>(L"");
        p->SetCategory(category);
        p->SetPosition(position, true);
        p->SetBoundingRect(size);
        return p;
    }
    void Build(Vector2<int> mapSize)
    {
        mGrid.Initialize(Vector2<int>(mapSize.x * 4, mapSize.y * 4), mapSize, mRegistry.GetPhysicals());
    }
    std::set<std::pair<int, int>> Blocked() const
    {
        std::set<std::pair<int, int>> cells;
        for (int y = 0; y < mGrid.GetSize().y; ++y)
            for (int x = 0; x < mGrid.GetSize().x; ++x)
                if (mGrid.GetCollisionByCell(Vector2<int>(x, y)))
                    cells.insert({x, y});
        return cells;
    }
    static std::set<std::pair<int, int>> Rect(int x0, int x1, int y0, int y1)
    {
        std::set<std::pair<int, int>> cells;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                cells.insert({x, y});
        return cells;
    }

    CPhysicalRegistry mRegistry;
    CCollisionMap mGrid;
};

TEST_F(CollisionMapTest, WallsBlockTheCellsUnderThemAndNoMore)
{
    Build(Vector2<int>(10, 8));
    EXPECT_EQ(mGrid.GetSize(), Vector2<int>(40, 32));
    EXPECT_EQ(mGrid.GetCellsPerUnit(), Vector2<float>(4.f, 4.f));
    EXPECT_EQ(mGrid.GetCellSize(), Vector2<float>(0.25f, 0.25f));
    EXPECT_TRUE(Blocked().empty());

    const struct
    {
        Vector2<float> position, size;
        std::set<std::pair<int, int>> cells;
    } cases[] = {
        {{3.5f, 2.5f}, {1.f, 1.f}, Rect(12, 15, 8, 11)},
        {{5.f, 5.f}, {2.f, 1.f}, Rect(16, 23, 18, 21)},
        // Past the edge: only the cells inside the grid.
        {{9.75f, 0.f}, {1.f, 1.f}, Rect(37, 39, 0, 1)},
    };
    for (const auto& c : cases) {
        mRegistry.Clear(true);
        Wall(c.position, c.size);
        Wall(c.position, c.size, PHYSICAL_MONSTER); // not a path blocker
        Build(Vector2<int>(10, 8));
        EXPECT_EQ(Blocked(), c.cells) << c.position.x << "," << c.position.y;
    }
    // A switch to a smaller map leaves nothing of the old grid behind.
    mRegistry.Clear(true);
    Build(Vector2<int>(3, 2));
    EXPECT_EQ(mGrid.GetCells().size(), 12u * 8u);
    EXPECT_TRUE(Blocked().empty());
}

// Every body is offered, and only the path blockers mark their cells: the same cells a rebuild blocks.
TEST_F(CollisionMapTest, UpdatingAllPhysicalsBlocksUnderThePathBlockersOnly)
{
    Wall({3.5f, 2.5f}, {1.f, 1.f});
    Wall({5.f, 5.f}, {2.f, 1.f}, PHYSICAL_OBSTACLE);
    Wall({7.5f, 6.5f}, {1.f, 1.f}, PHYSICAL_MONSTER);
    Wall({1.5f, 6.5f}, {1.f, 1.f}, 0);
    mGrid.Reset(Vector2<int>(40, 32), Vector2<int>(10, 8));
    EXPECT_TRUE(Blocked().empty());
    mGrid.UpdateAllPhysicals(mRegistry.GetPhysicals());
    std::set<std::pair<int, int>> expected = Rect(12, 15, 8, 11);
    expected.merge(Rect(16, 23, 18, 21));
    EXPECT_EQ(Blocked(), expected);
    Build(Vector2<int>(10, 8));
    EXPECT_EQ(Blocked(), expected);
}

TEST_F(CollisionMapTest, QueriesStayInsideTheGrid)
{
    Wall({1.5f, 1.5f}, {1.f, 1.f}, PHYSICAL_DOOR);
    Build(Vector2<int>(10, 8));
    EXPECT_EQ(mGrid.GetCellByCoords({-1.f, 100.f}), Vector2<int>(0, 31));
    EXPECT_EQ(mGrid.GetCellByCoords({2.3f, 1.1f}), Vector2<int>(9, 4));
    EXPECT_EQ(mGrid.GetCellByCoords({1e30f, -1e30f}), Vector2<int>(39, 0));
    EXPECT_EQ(mGrid.GetCoordsByCell({9, 4}), Vector2<float>(2.25f, 1.f));
    EXPECT_EQ(mGrid.ConvertSizeToCells({1.f, 0.6f}), Vector2<int>(4, 2));
    EXPECT_TRUE(mGrid.GetCollisionByCell({-1, 0}));
    EXPECT_TRUE(mGrid.GetCollisionByCell({40, 0}));
    EXPECT_TRUE(mGrid.GetCollisionByCell({4, 4}));
    EXPECT_FALSE(mGrid.GetCollisionByCell({8, 8}));
    EXPECT_EQ(mGrid.GetDensityByCell({4, 4}), 2147483647);
    EXPECT_EQ(mGrid.GetDensityByCell({8, 8}), 0);
    EXPECT_EQ(mGrid.GetDensityByCell({-3, 8}), 2147483647);

    // A walker two cells wide at the right edge reaches past the grid: blocked, never read beyond it.
    EXPECT_TRUE(mGrid.GetCollisionByRect({39, 10}, {40, 11}));
    EXPECT_EQ(mGrid.GetDensityByRect({39, 10}, {40, 11}), 2147483647);
    EXPECT_FALSE(mGrid.GetCollisionByRect({10, 10}, {9, 9}));
    EXPECT_EQ(mGrid.GetDensityByRect({10, 10}, {9, 9}), 0);
    EXPECT_TRUE(mGrid.GetCollisionByRect({3, 3}, {8, 8}));
    EXPECT_EQ(mGrid.GetRegionByCell({-1, 5}), nullptr);
    EXPECT_EQ(mGrid.GetRegionByCell({4, 4}), nullptr);

    const std::vector<Vector2<int>> path = {{10, 10}, {11, 10}, {12, 11}};
    EXPECT_EQ(mGrid.AddPath(path, {1, 1}), 3);
    for (const auto& cell : path)
        EXPECT_EQ(mGrid.GetDensityByCell(cell), 5);
    EXPECT_EQ(mGrid.GetDensityByRect({10, 10}, {12, 11}), 15);
    mGrid.RemovePath(path, {1, 1});
    EXPECT_EQ(mGrid.GetDensityByRect({10, 10}, {12, 11}), 0);
    // A wide walker's path along the edge changes only cells inside the grid.
    const std::vector<Vector2<int>> edge = {{38, 30}, {39, 31}};
    mGrid.AddPath(edge, {3, 3});
    EXPECT_EQ(mGrid.GetDensityByCell({39, 31}), 10);
    EXPECT_EQ(mGrid.GetDensityByCell({38, 31}), 5);
    EXPECT_EQ(mGrid.AddPath({}, {2, 2}), 0);
}

TEST_F(CollisionMapTest, AnOpenTwentyByTwentyGridGivesFourLinkedRegions)
{
    mGrid.Initialize(Vector2<int>(20, 20), Vector2<int>(5, 5), {});
    const std::vector<CCellRegion*>& regions = mGrid.GetRegions();
    ASSERT_EQ(regions.size(), 4u);
    const int first = regions[0]->GetRegionID();
    const Vector2<int> centres[] = {{4, 4}, {14, 4}, {4, 14}, {14, 14}};
    Map::CDynamicRegionsGenerator blocks(Vector2<int>(20, 20), Vector2<int>(10, 10));
    const int blockOf[] = {0, 1, 3, 4};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(regions[i]->GetRegionID(), first + static_cast<int>(i));
        EXPECT_EQ(regions[i]->GetCellCount(), 100u);
        EXPECT_EQ(regions[i]->GetCenter(), centres[i]);
        EXPECT_EQ(blocks.PositionToRegion(regions[i]->GetFirstCell()), blockOf[i]);
        EXPECT_EQ(regions[i]->GetNeighbours().size(), 3u);
    }
    EXPECT_EQ(mGrid.GetRegionByCell({15, 3}), regions[1]);
    std::ostringstream out;
    out << *regions[0];
    EXPECT_EQ(out.str().rfind(std::to_string(first) + ": ", 0), 0u);

    // The next generation goes on counting.
    mGrid.Initialize(Vector2<int>(20, 20), Vector2<int>(5, 5), {});
    EXPECT_EQ(mGrid.GetRegions()[0]->GetRegionID(), first + 4);
}

TEST_F(CollisionMapTest, WallsSplitRegionsAndABlockedGridHasNone)
{
    // A 5 x 5 map (20 x 20 cells) with a wall across the top half at column 10..11 and one filling the map.
    Wall({2.5f, 1.25f}, {0.5f, 2.5f});
    Build(Vector2<int>(5, 5));
    const std::vector<CCellRegion*>& regions = mGrid.GetRegions();
    // Left of the wall in block 0 and right of it in block 1 are separate fills; below, the fill goes round.
    ASSERT_EQ(regions.size(), 4u);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            CCellRegion* region = mGrid.GetRegionByCell({x, y});
            EXPECT_EQ(region == nullptr, mGrid.GetCollisionByCell({x, y})) << x << "," << y;
        }
    std::size_t cells = 0;
    for (CCellRegion* region : regions)
        cells += region->GetCellCount();
    EXPECT_EQ(cells, 400u - 2u * 10u);
    EXPECT_NE(mGrid.GetRegionByCell({5, 5}), mGrid.GetRegionByCell({15, 5}));

    mRegistry.Clear(true);
    Wall({2.5f, 2.5f}, {5.f, 5.f}, PHYSICAL_OBSTACLE);
    Build(Vector2<int>(5, 5));
    EXPECT_TRUE(mGrid.GetRegions().empty());
    for (const CCell& cell : mGrid.GetCells())
        EXPECT_EQ(cell.mRegionSlot, 0);
}

// A block of cells may hold as many regions as there are free cells touching no other: each cell finds its own.
TEST_F(CollisionMapTest, EveryRegionOfACrowdedBlockIsFoundFromItsCells)
{
    // A 5 x 5 map with every other row and column of cells blocked: islands of one cell, 25 in each full block.
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            if (x % 2 == 1 || y % 2 == 1)
                Wall({(float(x) + 0.5f) / 4.f, (float(y) + 0.5f) / 4.f}, {0.1f, 0.1f});
    Build(Vector2<int>(5, 5));
    ASSERT_EQ(mGrid.GetRegions().size(), 100u);
    std::set<CCellRegion*> found;
    for (int y = 0; y < 20; y += 2)
        for (int x = 0; x < 20; x += 2) {
            CCellRegion* region = mGrid.GetRegionByCell({x, y});
            ASSERT_NE(region, nullptr) << x << "," << y;
            EXPECT_EQ(region->GetFirstCell(), Vector2<int>(x, y));
            found.insert(region);
        }
    EXPECT_EQ(found.size(), 100u);
    EXPECT_EQ(mGrid.GetRegionByCell({1, 1}), nullptr);
}

// Densities take room only where paths lie, and give it back once the paths are removed; a rebuild starts over.
TEST_F(CollisionMapTest, DensitiesTakeRoomOnlyUnderPaths)
{
    Build(Vector2<int>(64, 64));
    EXPECT_EQ(mGrid.GetDensityPatches(), 0u);
    // Across the corner of four patches of 64 x 64 cells.
    const std::vector<Vector2<int>> across = {{62, 62}, {63, 63}, {64, 64}};
    mGrid.AddPath(across, {2, 2});
    EXPECT_EQ(mGrid.GetDensityPatches(), 4u);
    EXPECT_EQ(mGrid.GetDensityByRect({62, 62}, {65, 65}), 60);
    const std::vector<Vector2<int>> other = {{200, 10}};
    mGrid.AddPath(other, {1, 1});
    EXPECT_EQ(mGrid.GetDensityPatches(), 5u);
    mGrid.RemovePath(across, {2, 2});
    EXPECT_EQ(mGrid.GetDensityPatches(), 1u);
    EXPECT_EQ(mGrid.GetDensityByRect({62, 62}, {65, 65}), 0);
    EXPECT_EQ(mGrid.GetDensityByCell({200, 10}), 5);
    Build(Vector2<int>(64, 64));
    EXPECT_EQ(mGrid.GetDensityPatches(), 0u);
    EXPECT_EQ(mGrid.GetDensityByCell({200, 10}), 0);
}

TEST(CellRegionTest, CellsAndLinksHaveNoDuplicates)
{
    CCellRegion a(1), b(2);
    a.AddCell({2, 2});
    a.AddCell({4, 3});
    a.AddCell({2, 2});
    EXPECT_EQ(a.GetCellCount(), 2u);
    EXPECT_EQ(a.GetCenter(), Vector2<int>(3, 2));
    // The centre is not one of its cells: the first nearest cell is the target, before and after the list goes.
    EXPECT_EQ(a.GetTarget(), Vector2<int>(2, 2));
    a.Seal();
    EXPECT_EQ(a.GetTarget(), Vector2<int>(2, 2));
    EXPECT_EQ(a.GetCellCount(), 2u);
    EXPECT_EQ(a.GetFirstCell(), Vector2<int>(2, 2));
    a.AddNeighbour(&b);
    a.AddNeighbour(&b);
    b.AddNeighbour(&a);
    EXPECT_EQ(a.GetNeighbours(), std::vector<CCellRegion*>{&b});
    EXPECT_EQ(b.GetNeighbours(), std::vector<CCellRegion*>{&a});
    std::ostringstream out;
    out << a;
    EXPECT_EQ(out.str(), "1: 2 ");
}

} // namespace
