#include "Logic/CPhysicalManager.h"
#include "Logic/CPhysicalRegistry.h"
#include "Map/PhysicalCategory.h"
#include "Map/CMapManager.h"
#include "Map/CQuadTreeSceneManager.h"
#include "Map/CSceneNode.h"
#include "Rendering/CDisplayable.h"
#include "Rendering/CDrawableManager.h"
#include "Rendering/TileSize.h"
#include "ResourceManager/CImage.h"
#include "ResourceManager/CResourceManager.h"
#include "Logic/WorldFixture.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// A 32 x 32 map: finest cells are 4 tiles wide.
class SceneTest : public WorldFixture
{
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        mScene.Initialize(Vector2<int>(32, 32));
    }

    // A physical of a category with a rectangle centred on a position, filed where it belongs.
    CPhysical* Make(int category, Vector2<float> position, Vector2<float> size = Vector2<float>(0.5f, 0.5f))
    {
        CPhysical* p = mRegistry.Create<CPhysical>(L"");
        p->SetCategory(category);
        p->SetPosition(position, true);
        p->SetBoundingRect(size);
        mScene.UpdateScene();
        return p;
    }

    static std::vector<CPhysical*> Sorted(std::vector<CPhysical*> v)
    {
        std::sort(v.begin(), v.end());
        return v;
    }

    CQuadTreeSceneManager mScene;
    CPhysicalRegistry mRegistry{&mScene};
    std::vector<CPhysical*> mFound;
};

TEST_F(SceneTest, TheTreeHasFourFixedLevels)
{
    std::vector<CQuadTreeSceneNode>& cells = mScene.GetQuadTreeNodes();
    ASSERT_EQ(cells.size(), 85u);
    EXPECT_EQ(cells[0].GetBoundingRect(), Rect<float>(0, 0, 32, 32));
    EXPECT_EQ(cells[0].mParentId, -1);
    EXPECT_EQ(cells[2].GetBoundingRect(), Rect<float>(16, 0, 32, 16));
    EXPECT_EQ(cells[5].GetBoundingRect(), Rect<float>(0, 0, 8, 8));
    EXPECT_EQ(cells[21].GetBoundingRect(), Rect<float>(0, 0, 4, 4));
    EXPECT_EQ(cells[84].GetBoundingRect(), Rect<float>(28, 28, 32, 32));
    EXPECT_EQ(cells[84].mParentId, 20);
    EXPECT_EQ(cells[20].mParentId, 4);
    EXPECT_TRUE(cells[20].mHasChildren);
    EXPECT_FALSE(cells[84].mHasChildren);
    for (size_t i = 0; i < cells.size(); ++i)
        EXPECT_EQ(cells[i].mId, static_cast<int>(i));
    mScene.Initialize(Vector2<int>(10, 20));
    EXPECT_EQ(mScene.GetQuadTreeNodes().size(), 85u);
    EXPECT_EQ(mScene.GetQuadTreeNodes()[84].GetBoundingRect(), Rect<float>(8.75f, 17.5f, 10, 20));
}

TEST_F(SceneTest, EntriesGoToTheSmallestCellHoldingThem)
{
    const struct
    {
        Rect<float> mRect;
        int mCell;
    } cases[] = {
        {{1, 1, 2, 2}, 21},
        {{3.9f, 0.5f, 4.1f, 1.5f}, 5},
        {{15.5f, 15.5f, 16.5f, 16.5f}, 0},
        {{-0.5f, 3, 0.5f, 4}, 0},
        {{31, 31, 32, 32}, 0},
        {{29, 29, 31, 31}, 84},
        {{17, 1, 31, 15}, 2},
        {{7, 9, 9, 10}, 1},
        {{9, 9, 15, 10}, 10},
    };
    for (const auto& c : cases) {
        CPhysical p;
        p.SetPosition(Vector2<float>((c.mRect.Left + c.mRect.Right) / 2, (c.mRect.Top + c.mRect.Bottom) / 2));
        p.SetBoundingRect(Vector2<float>(c.mRect.GetWidth(), c.mRect.GetHeight()));
        EXPECT_EQ(mScene.GetNodeIdContaining(p.GetSceneNode()), c.mCell) << c.mRect.Left << "," << c.mRect.Top;
    }
    // A small entry in the middle of each finest cell lands in that cell.
    for (int row = 0; row < 8; ++row) {
        for (int column = 0; column < 8; ++column) {
            CPhysical p;
            p.SetPosition(Vector2<float>(column * 4 + 2.f, row * 4 + 2.f));
            EXPECT_EQ(mScene.GetNodeIdContaining(p.GetSceneNode()), 21 + row * 8 + column);
        }
    }
}

TEST_F(SceneTest, AddingAndRemovingKeepTheTotal)
{
    CPhysical a, b, loose;
    mScene.AddSceneNode(a.GetSceneNode());
    mScene.AddSceneNode(b.GetSceneNode());
    EXPECT_TRUE(mScene.RemoveSceneNode(b.GetSceneNode(), false));
    EXPECT_EQ(b.GetSceneNode()->mCellId, -1);
    EXPECT_FALSE(mScene.RemoveSceneNode(b.GetSceneNode(), false));
    EXPECT_FALSE(mScene.RemoveSceneNode(loose.GetSceneNode(), false));
    int visible = 0, total = 0;
    mScene.SceneStats(visible, total);
    EXPECT_EQ(total, 1);
    EXPECT_TRUE(mScene.RemoveSceneNode(a.GetSceneNode(), true));
    EXPECT_TRUE(a.IsDead());
}

TEST_F(SceneTest, UpdateRefilesMovedPhysicalsAndCountsThemByCategory)
{
    CPhysical* monster = mRegistry.Create<CPhysical>(L"");
    // Filed at creation in the root's other list, with category 0 at (0, 0).
    EXPECT_EQ(mScene.GetQuadTreeNodes()[0].mOtherPhysicals.size(), 1u);
    monster->SetCategory(PHYSICAL_MONSTER);
    monster->SetPosition(Vector2<float>(2.5f, 2.f), true);
    CPhysical* lair = Make(PHYSICAL_LAIR, Vector2<float>(30.f, 30.f));
    EXPECT_EQ(monster->GetSceneNode()->mCellId, 21);
    EXPECT_EQ(mScene.GetQuadTreeNodes()[21].mMovingPhysicals, std::vector<CSceneNode*>{monster->GetSceneNode()});
    EXPECT_EQ(lair->GetSceneNode()->mCellId, 84);
    EXPECT_EQ(mScene.GetPhysicalCount(PHYSICAL_MONSTER), 1);
    EXPECT_EQ(mScene.GetPhysicalCount(0x24), 2);
    EXPECT_TRUE(mScene.ContainsPhysicals(36));
    EXPECT_FALSE(mScene.ContainsPhysicals(PHYSICAL_PLAYER));

    // Walking across the map: out of its finest cell, then across the map's centre lines into the root.
    monster->SetPosition(Vector2<float>(10.f, 2.f));
    mScene.UpdateScene();
    EXPECT_EQ(monster->GetSceneNode()->mCellId, 23);
    monster->SetPosition(Vector2<float>(16.f, 16.f));
    mScene.UpdateScene();
    EXPECT_EQ(monster->GetSceneNode()->mCellId, 0);
    EXPECT_EQ(mScene.GetQuadTreeNodes()[0].mMovingPhysicals.size(), 1u);
    EXPECT_TRUE(mScene.GetQuadTreeNodes()[23].mMovingPhysicals.empty());

    // A physical that turns moving joins the moving list even when its place is still the root: the collision
    // pass never tests two entries of the other lists against each other.
    CPhysical* straddler = mRegistry.Create<CPhysical>(L"");
    straddler->SetCategory(PHYSICAL_PLAYER);
    straddler->SetPosition(Vector2<float>(16.f, 8.f), true);
    mScene.UpdateScene();
    EXPECT_TRUE(mScene.GetQuadTreeNodes()[0].mOtherPhysicals.empty());
    EXPECT_EQ(mScene.GetQuadTreeNodes()[0].mMovingPhysicals.size(), 2u);
    EXPECT_EQ(mScene.GetPhysicalCount(PHYSICAL_PLAYER), 1);

    mRegistry.DestroyPhysical(monster);
    mScene.UpdateScene();
    EXPECT_FALSE(mScene.ContainsPhysicals(PHYSICAL_MONSTER));
}

TEST_F(SceneTest, CullingHidesTheCellsOutsideTheView)
{
    CPhysical* near = Make(PHYSICAL_MONSTER, Vector2<float>(2.f, 2.f));
    CPhysical* far = Make(PHYSICAL_MONSTER, Vector2<float>(30.f, 2.f));
    Make(PHYSICAL_WALL, Vector2<float>(16.f, 16.f));
    near->CheckDisplayable();
    far->CheckDisplayable();
    mScene.CullVisibility(Rect<float>(1, 1, 10, 10));
    const std::vector<CQuadTreeSceneNode>& cells = mScene.GetQuadTreeNodes();
    for (const CQuadTreeSceneNode& cell : cells) {
        const bool inFirstQuarter = cell.GetBoundingRect().Right <= 16 && cell.GetBoundingRect().Bottom <= 16;
        const bool expected = cell.mId == 0 || (inFirstQuarter && cell.GetBoundingRect().Intersects({1, 1, 10, 10}));
        EXPECT_EQ(cell.GetVisibility(), expected) << cell.mId;
    }
    EXPECT_TRUE(near->GetDisplayable()->GetCanDraw());
    EXPECT_FALSE(far->GetDisplayable()->GetCanDraw());
    int visible = 0, total = 0;
    mScene.SceneStats(visible, total);
    EXPECT_EQ(visible, 2); // the wall in the root and the near monster
    EXPECT_EQ(total, 3);
    mScene.CullVisibility(Rect<float>(20, 0, 32, 10));
    EXPECT_FALSE(near->GetDisplayable()->GetCanDraw());
    EXPECT_TRUE(far->GetDisplayable()->GetCanDraw());
}

// A map's static doodah has a displayable only while it reaches the view (a large map holds half a million of
// them), and it is found, bounded and placed as one with a displayable of its own would be.
TEST_F(SceneTest, AStaticDoodahHasADisplayableOnlyWhileInView)
{
    System::Resource::CImage* image =
        System::Resource::CResourceManager::GetSingleton()->GetImage("data/maps/doodahs/rock1.png");
    ASSERT_NE(image, nullptr);
    const Vector2<float> scale(static_cast<float>(image->GetWidth()) * 1.5f / TILE_SIZE,
                               static_cast<float>(image->GetHeight()) * 1.5f / TILE_SIZE);
    auto doodah = [&](float x) {
        auto* entry = new CSceneNode;
        entry->mDoodahImage = image;
        entry->mDoodahPosition = Vector2<float>(x, 2.f);
        entry->mDoodahScale = scale;
        entry->mDoodahRotation = 30.f;
        entry->mDoodahLayer = 52;
        mScene.AddSceneNode(entry);
        return entry;
    };
    CSceneNode* near = doodah(2.f);
    CSceneNode* far = doodah(30.f);
    EXPECT_EQ(near->mDoodah, nullptr);

    mScene.CullVisibility(Rect<float>(1, 1, 10, 10));
    ASSERT_NE(near->mDoodah, nullptr);
    EXPECT_EQ(far->mDoodah, nullptr);
    EXPECT_TRUE(near->GetVisibility());
    EXPECT_FALSE(far->GetVisibility());
    EXPECT_NEAR(near->mDoodah->GetRotation(), 30.f, 0.01f);
    // The same bounds a displayable made at once gives.
    CDisplayable eager;
    eager.SetStaticImage(image, -1, 0.f);
    eager.SetScale(scale.x, scale.y);
    const Vector2<float> size = eager.GetSFSprite()->GetSize();
    const float half = std::max(size.x, size.y) * scale.x / 128.f;
    EXPECT_NEAR(near->GetBoundingRect().GetWidth(), 2.f * half, 1e-4f);
    EXPECT_EQ(near->GetPosition(), Vector2<float>(2.f, 2.f));
    EXPECT_EQ(mScene.GetDisplayableAt(Vector2<float>(2.f, 2.f)), near);

    mScene.CullVisibility(Rect<float>(20, 0, 32, 10));
    EXPECT_EQ(near->mDoodah, nullptr);
    ASSERT_NE(far->mDoodah, nullptr);
    EXPECT_TRUE(mScene.RemoveSceneNode(far, true));
}

// A 256 x 256 map: a finest cell is 32 tiles a side, far more than a view of 10 x 8 tiles shows.
class LargeSceneTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        mScene.Initialize(Vector2<int>(256, 256));
    }

    CPhysical* Shown(int category, Vector2<float> position)
    {
        CPhysical* p = Make(category, position, Vector2<float>(1.f, 1.f));
        p->CheckDisplayable();
        return p;
    }

    static bool Drawn(CPhysical* p) { return p->GetDisplayable()->GetCanDraw(); }

    bool Listed(CPhysical* p) const
    {
        const std::vector<CSceneNode*>& drawn = mScene.GetDrawnEntries();
        return std::find(drawn.begin(), drawn.end(), p->GetSceneNode()) != drawn.end();
    }
};

// Of a visible cell, only what reaches the view (and a tile beyond) is shown: the rest of the cell would be drawn out
// of sight. The cells and their counts stay those of the tree.
TEST_F(LargeSceneTest, OnlyWhatReachesTheViewIsShown)
{
    CPhysical* inView = Shown(PHYSICAL_WALL, Vector2<float>(3.5f, 3.5f));
    CPhysical* sameCell = Shown(PHYSICAL_WALL, Vector2<float>(25.5f, 3.5f));
    CPhysical* farAway = Shown(PHYSICAL_WALL, Vector2<float>(200.5f, 200.5f));
    CPhysical* monster = Shown(PHYSICAL_MONSTER, Vector2<float>(28.f, 6.f));
    ASSERT_EQ(inView->GetSceneNode()->mCellId, sameCell->GetSceneNode()->mCellId);

    mScene.CullVisibility(Rect<float>(0, 0, 10, 8));
    EXPECT_TRUE(Drawn(inView));
    EXPECT_FALSE(Drawn(sameCell));
    EXPECT_FALSE(Drawn(farAway));
    EXPECT_FALSE(Drawn(monster));
    EXPECT_EQ(mScene.GetDrawnEntries(), std::vector<CSceneNode*>{inView->GetSceneNode()});
    int visible = 0, total = 0;
    mScene.SceneStats(visible, total);
    EXPECT_EQ(visible, 3); // the whole cell: both walls and the monster
    EXPECT_EQ(total, 4);

    // The view moves on: what it left is hidden, what it reached shown; a tile beyond its edge still counts.
    mScene.CullVisibility(Rect<float>(17, 0, 27, 8));
    EXPECT_FALSE(Drawn(inView));
    EXPECT_TRUE(Drawn(sameCell));
    EXPECT_TRUE(Drawn(monster));
    EXPECT_FALSE(Listed(inView));
    mScene.CullVisibility(Rect<float>(190, 190, 200, 200));
    EXPECT_TRUE(Drawn(farAway));
    EXPECT_FALSE(Drawn(sameCell));
    EXPECT_FALSE(Drawn(monster));
}

// A still physical that moves, is made, changes to a moving category or goes is shown or hidden by the next
// culling as the view has it, and leaves nothing behind in the culling's lists.
TEST_F(LargeSceneTest, StillPhysicalsThatMoveComeAndGoAreCulledAsTheyStandNow)
{
    const Rect<float> view(0, 0, 10, 8);
    CPhysical* wall = Shown(PHYSICAL_WALL, Vector2<float>(3.5f, 3.5f));
    mScene.CullVisibility(view);
    ASSERT_TRUE(Drawn(wall));

    wall->SetPosition(Vector2<float>(120.5f, 3.5f), true);
    mScene.CullVisibility(view);
    EXPECT_FALSE(Drawn(wall));
    EXPECT_FALSE(Listed(wall));
    mScene.UpdateScene();
    EXPECT_EQ(wall->GetSceneNode()->mCellId, mScene.GetNodeIdContaining(wall->GetSceneNode()));
    wall->SetPosition(Vector2<float>(5.5f, 5.5f), true);
    mScene.UpdateScene();
    mScene.CullVisibility(view);
    EXPECT_TRUE(Drawn(wall));

    // Made out of view after the last culling: hidden by the next one, though its picture was made drawable.
    CPhysical* late = Shown(PHYSICAL_OBSTACLE, Vector2<float>(60.5f, 60.5f));
    ASSERT_TRUE(Drawn(late));
    mScene.CullVisibility(view);
    EXPECT_FALSE(Drawn(late));

    // A still physical that turns moving is culled with the moving ones.
    wall->SetCategory(PHYSICAL_MONSTER);
    mScene.UpdateScene();
    EXPECT_FALSE(Listed(wall));
    mScene.CullVisibility(view);
    EXPECT_TRUE(Drawn(wall));
    wall->SetPosition(Vector2<float>(50.f, 50.f), true);
    mScene.CullVisibility(view);
    EXPECT_FALSE(Drawn(wall));

    CPhysical* gone = Shown(PHYSICAL_WALL, Vector2<float>(2.5f, 2.5f));
    mScene.CullVisibility(view);
    ASSERT_TRUE(Listed(gone));
    mRegistry.DestroyPhysical(gone);
    EXPECT_EQ(mScene.GetDrawnEntries().size(), 0u);
    mScene.CullVisibility(Rect<float>(0, 0, 20, 16));
    mScene.Initialize(Vector2<int>(64, 64));
    EXPECT_TRUE(mScene.GetDrawnEntries().empty());
}

// The category counts follow the still physicals, though their lists are read again only when they change.
TEST_F(LargeSceneTest, CountsFollowStillPhysicalsThatChange)
{
    CPhysical* lair = Make(PHYSICAL_LAIR, Vector2<float>(40.5f, 40.5f));
    Make(PHYSICAL_WALL, Vector2<float>(41.5f, 40.5f));
    mScene.UpdateScene();
    EXPECT_EQ(mScene.GetPhysicalCount(PHYSICAL_LAIR | PHYSICAL_WALL), 2);
    lair->SetCategory(PHYSICAL_OBSTACLE);
    mScene.UpdateScene();
    EXPECT_FALSE(mScene.ContainsPhysicals(PHYSICAL_LAIR));
    EXPECT_EQ(mScene.GetPhysicalCount(PHYSICAL_OBSTACLE), 1);
    mRegistry.DestroyPhysical(lair);
    mScene.UpdateScene();
    EXPECT_EQ(mScene.GetPhysicalCount(PHYSICAL_OBSTACLE | PHYSICAL_WALL), 1);
}

TEST_F(SceneTest, RadiusQueriesWalkOnlyTheCellsUnderTheirBox)
{
    CPhysical* monster = Make(PHYSICAL_MONSTER, Vector2<float>(2.5f, 2.f), Vector2<float>(1.f, 1.f));
    monster->SetBoundingCircle(0.5f);
    mScene.UpdateScene();
    mScene.GetPhysicalsInRadius(Vector2<float>(2.f, 2.f), 1.f, PHYSICAL_MONSTER, mFound);
    EXPECT_EQ(mFound, std::vector<CPhysical*>{monster});
    mScene.GetPhysicalsInRadius(Vector2<float>(2.f, 2.f), 1.f, PHYSICAL_PLAYER, mFound);
    EXPECT_TRUE(mFound.empty());

    // A big circle filed in a cell the query box does not touch is not found.
    CPhysical* giant = Make(PHYSICAL_MONSTER, Vector2<float>(6.f, 2.f));
    giant->SetBoundingCircle(5.f);
    mScene.GetPhysicalsInRadius(Vector2<float>(2.f, 2.f), 1.f, PHYSICAL_MONSTER, mFound);
    EXPECT_EQ(mFound, std::vector<CPhysical*>{monster});

    // Points outside the map search the edge cells.
    CPhysical* corner = Make(PHYSICAL_ITEM, Vector2<float>(31.5f, 31.5f));
    mScene.GetPhysicalsInRadius(Vector2<float>(33.f, 33.f), 2.5f, PHYSICAL_ITEM, mFound);
    EXPECT_EQ(mFound, std::vector<CPhysical*>{corner});
    CPhysical* origin = Make(PHYSICAL_ITEM, Vector2<float>(0.5f, 0.5f));
    mScene.GetPhysicalsInRadius(Vector2<float>(-1.f, -1.f), 2.5f, PHYSICAL_ITEM, mFound);
    EXPECT_EQ(mFound, std::vector<CPhysical*>{origin});

    // Non-moving entries are only read for lair, wall, item, door and hook bits.
    CPhysical* obstacle = Make(PHYSICAL_OBSTACLE, Vector2<float>(10.f, 10.f));
    CPhysical* wall = Make(PHYSICAL_WALL, Vector2<float>(11.f, 10.f));
    CPhysical* door = Make(PHYSICAL_DOOR, Vector2<float>(10.f, 11.f));
    mScene.GetPhysicalsInRadius(Vector2<float>(10.f, 10.f), 2.f, PHYSICAL_OBSTACLE, mFound);
    EXPECT_TRUE(mFound.empty());
    mScene.GetPhysicalsInRadius(Vector2<float>(10.f, 10.f), 2.f, 0x940, mFound);
    EXPECT_EQ(Sorted(mFound), Sorted({obstacle, wall, door}));
}

// Asking for walls, doors and obstacles alone reads a long still list through its places sorted by x. Asking the
// same with the hook bit added (there are no hooks) reads every entry: both must give the same physicals in the same
// order, whatever changed in the list since the last query.
TEST_F(SceneTest, ObstacleQueriesFindWhatReadingTheWholeStillListFinds)
{
    const int masks[] = {PHYSICAL_WALL | PHYSICAL_DOOR | PHYSICAL_OBSTACLE, PHYSICAL_WALL,
                         PHYSICAL_DOOR | PHYSICAL_OBSTACLE};
    const Vector2<float> centres[] = {{3.f, 31.f},    {16.f, 31.5f}, {31.f, 12.f},
                                      {31.5f, 31.5f}, {20.f, 20.f},  {-4.f, 31.f}};
    const float radii[] = {0.f, 0.7f, 2.f, -0.6f, 40.f};
    auto expectSame = [&](const char* when) {
        std::vector<CPhysical*> all;
        for (const int mask : masks)
            for (const Vector2<float>& centre : centres)
                for (const float radius : radii) {
                    mScene.GetPhysicalsInRadius(centre, radius, mask | PHYSICAL_HOOK, all);
                    mScene.GetPhysicalsInRadius(centre, radius, mask, mFound);
                    EXPECT_EQ(mFound, all)
                        << when << ": mask " << mask << " at " << centre.x << ", " << centre.y << " within " << radius;
                }
    };
    // The bottom row and the right column reach the map's edge: all are filed at the root. The row is filed from
    // right to left, so that x order is not list order; doors and obstacles among the walls, items between them.
    std::vector<CPhysical*> walls;
    for (int x = 31; x >= 0; --x) {
        const int category = x % 7 == 0 ? PHYSICAL_DOOR : x % 5 == 0 ? PHYSICAL_OBSTACLE : PHYSICAL_WALL;
        walls.push_back(Make(category, Vector2<float>(x + 0.5f, 31.5f), Vector2<float>(1.f, 1.f)));
        if (x % 4 == 0)
            Make(PHYSICAL_ITEM, Vector2<float>(x + 0.5f, 31.5f), Vector2<float>(1.f, 1.f));
    }
    for (int y = 0; y < 31; ++y)
        walls.push_back(Make(PHYSICAL_WALL, Vector2<float>(31.5f, y + 0.5f), Vector2<float>(1.f, 1.f)));
    // One grown past the map, one nowhere and a wide one.
    Make(PHYSICAL_WALL, Vector2<float>(2.f, 30.f))->SetBoundingCircle(std::numeric_limits<float>::infinity());
    Make(PHYSICAL_WALL, Vector2<float>(std::nanf(""), 30.f));
    Make(PHYSICAL_OBSTACLE, Vector2<float>(8.f, 31.f))->SetBoundingCircle(3.f);
    mScene.UpdateScene();
    ASSERT_GT(mScene.GetQuadTreeNodes()[0].mOtherPhysicals.size(), 64u);
    expectSame("filed");

    // A new physical waits in the root's still list until the next re-filing, and moves there.
    CPhysical* newcomer = mRegistry.Create<CPhysical>(L"");
    newcomer->SetCategory(PHYSICAL_MONSTER);
    newcomer->SetPosition(Vector2<float>(16.f, 30.f), true);
    expectSame("a monster in the still list");
    newcomer->SetPosition(Vector2<float>(17.f, 31.f));
    expectSame("the monster moved");
    newcomer->SetCategory(PHYSICAL_WALL);
    expectSame("the monster turned wall");
    newcomer->SetPosition(Vector2<float>(3.f, 31.f));
    expectSame("that wall moved");
    newcomer->SetCategory(PHYSICAL_MONSTER);
    expectSame("the wall turned monster again");

    walls[3]->SetPosition(Vector2<float>(16.2f, 31.f));
    expectSame("a wall moved");
    walls[5]->SetBoundingCircle(2.5f);
    expectSame("a wall grown");
    walls[40]->SetCategory(PHYSICAL_ITEM);
    expectSame("a wall turned item");
    walls[40]->SetCategory(PHYSICAL_DOOR);
    expectSame("the item turned door");
    mRegistry.DestroyPhysical(walls[10]);
    expectSame("a wall destroyed");
    Make(PHYSICAL_WALL, Vector2<float>(30.5f, 31.5f), Vector2<float>(1.f, 1.f));
    expectSame("a wall added");
    mScene.UpdateScene();
    expectSame("re-filed");
}

TEST_F(SceneTest, SegmentQueriesLeaveColoursAlone)
{
    CPhysical* monster = Make(PHYSICAL_MONSTER, Vector2<float>(5.f, 5.5f));
    CPhysical* wall = Make(PHYSICAL_WALL, Vector2<float>(6.f, 4.5f));
    Make(PHYSICAL_MONSTER, Vector2<float>(5.f, 9.f));
    mScene.GetPhysicalsBetweenPoints(Vector2<float>(4.f, 5.f), Vector2<float>(7.f, 5.f), 0.2f, 0x44, mFound);
    EXPECT_EQ(mFound, (std::vector<CPhysical*>{monster, wall}));
    float r, g, b, a;
    monster->GetColor(&r, &g, &b, &a);
    EXPECT_EQ((std::vector<float>{r, g, b, a}), (std::vector<float>{1.f, 1.f, 1.f, 1.f}));

    // A segment of one point only searches the cells holding that point.
    mScene.GetPhysicalsBetweenPoints(Vector2<float>(5.f, 5.f), Vector2<float>(5.f, 5.f), 0.2f, PHYSICAL_MONSTER,
                                     mFound);
    EXPECT_EQ(mFound, std::vector<CPhysical*>{monster});
    mScene.GetPhysicalsBetweenPoints(Vector2<float>(5.f, 5.f), Vector2<float>(5.f, 5.f), 4.f, PHYSICAL_MONSTER, mFound);
    EXPECT_EQ(mFound, std::vector<CPhysical*>{monster});
}

TEST_F(SceneTest, PointQueriesFindTheLastFiledPhysicalAndTheNearestDoodah)
{
    CPhysical* under = Make(PHYSICAL_ITEM, Vector2<float>(5.f, 5.f), Vector2<float>(2.f, 2.f));
    CPhysical* over = Make(PHYSICAL_ITEM, Vector2<float>(5.5f, 5.f), Vector2<float>(2.f, 2.f));
    CPhysical* walker = Make(PHYSICAL_MONSTER, Vector2<float>(6.f, 6.f), Vector2<float>(1.f, 1.f));
    EXPECT_EQ(mScene.GetPhysicalAt(Vector2<float>(5.f, 5.f))->mPhysical, over);
    EXPECT_EQ(mScene.GetPhysicalAt(Vector2<float>(4.1f, 5.f))->mPhysical, under);
    EXPECT_EQ(mScene.GetPhysicalAt(Vector2<float>(6.2f, 6.2f))->mPhysical, walker);
    EXPECT_EQ(mScene.GetPhysicalAt(Vector2<float>(20.f, 20.f)), nullptr);

    CDrawableManager* drawables = CDrawableManager::GetSingleton();
    auto doodah = [&](float x) {
        auto* entry = new CSceneNode;
        entry->mDoodah = drawables->CreateDisplayable(52);
        entry->mDoodah->SetSubRect(0, 0, 128, 128);
        entry->mDoodah->SetPosition(x, 10.f);
        mScene.AddSceneNode(entry);
        return entry;
    };
    CSceneNode* left = doodah(10.f);
    CSceneNode* right = doodah(10.6f);
    ASSERT_GT(left->GetBoundingRect().GetWidth(), 0.8f);
    EXPECT_EQ(mScene.GetDisplayableAt(Vector2<float>(10.2f, 10.f)), left);
    EXPECT_EQ(mScene.GetDisplayableAt(Vector2<float>(10.4f, 10.f)), right);
    EXPECT_EQ(mScene.GetDisplayableAt(Vector2<float>(10.3f, 10.f)), right); // a tie: the last filed is met first
    EXPECT_EQ(mScene.GetPhysicalAt(Vector2<float>(10.f, 10.f)), nullptr);
    EXPECT_TRUE(mScene.RemoveSceneNode(left, true));
    EXPECT_EQ(mScene.GetDisplayableAt(Vector2<float>(10.2f, 10.f)), right);
}

TEST(SceneWithoutCellsTest, NothingIsFiledOrFound)
{
    CQuadTreeSceneManager scene;
    CPhysical p;
    p.SetCategory(PHYSICAL_MONSTER);
    scene.AddSceneNode(p.GetSceneNode());
    EXPECT_EQ(p.GetSceneNode()->mCellId, -1);
    EXPECT_FALSE(scene.RemoveSceneNode(p.GetSceneNode(), false));
    scene.UpdateScene();
    scene.CullVisibility(Rect<float>(0, 0, 10, 10));
    std::vector<CPhysical*> found{&p};
    scene.GetPhysicalsInRadius(Vector2<float>(0, 0), 100.f, -1, found);
    EXPECT_TRUE(found.empty());
    scene.GetPhysicalsBetweenPoints(Vector2<float>(0, 0), Vector2<float>(5, 5), 100.f, -1, found);
    EXPECT_TRUE(found.empty());
    EXPECT_EQ(scene.GetPhysicalAt(Vector2<float>(0, 0)), nullptr);
    EXPECT_EQ(scene.GetDisplayableAt(Vector2<float>(0, 0)), nullptr);
}

using SceneClearTest = WorldFixture;

TEST_F(SceneClearTest, DroppingAMapMarksAllButPlayersAndClearingDeletesThem)
{
    CQuadTreeSceneManager scene;
    scene.Initialize(Vector2<int>(16, 16));
    CPhysicalRegistry registry(&scene);
    CPhysical* player = registry.Create<CPhysical>(L"player");
    player->SetCategory(PHYSICAL_PLAYER);
    CPhysical* monster = registry.Create<CPhysical>(L"monster");
    monster->SetCategory(PHYSICAL_MONSTER);
    CPhysical* wall = registry.Create<CPhysical>(L"wall");
    wall->SetCategory(PHYSICAL_WALL);
    for (CPhysical* p : {player, monster, wall})
        p->SetPosition(Vector2<float>(3.f, 3.f), true);
    scene.UpdateScene();
    scene.Initialize(Vector2<int>(8, 8));
    EXPECT_FALSE(player->IsDead());
    EXPECT_TRUE(monster->IsDead());
    EXPECT_TRUE(wall->IsDead());
    registry.DeleteMarked();
    EXPECT_EQ(registry.GetPhysicals(), std::vector<CPhysical*>{player});
    int visible = 0, total = 0;
    scene.SceneStats(visible, total);
    EXPECT_EQ(total, 0);
    scene.AddSceneNode(player->GetSceneNode());
    EXPECT_EQ(player->GetSceneNode()->mCellId, scene.GetNodeIdContaining(player->GetSceneNode()));
}

} // namespace

namespace {

TEST_F(SceneClearTest, ClearingTheGameSceneDeletesAtOnceThroughThePhysicalManager)
{
    CPhysicalManager* manager = CPhysicalManager::GetSingleton();
    CQuadTreeSceneManager* scene = Map::CMapManager::GetSingleton()->GetScene();
    scene->Initialize(Vector2<int>(16, 16));
    CPhysical* player = manager->CreatePhysical(L"player");
    player->SetCategory(PHYSICAL_PLAYER);
    manager->CreatePhysical(L"rock");
    scene->UpdateScene();
    scene->ClearScene();
    EXPECT_EQ(manager->GetPhysicals(), std::vector<CPhysical*>{player});
    EXPECT_EQ(manager->GetPhysicalById(L"rock"), nullptr);
    EXPECT_TRUE(scene->GetQuadTreeNodes().empty());
}

TEST(CSceneNodeTest, TheEditorHighlightComesBack)
{
    CPhysical physical;
    CSceneNode* entry = physical.GetSceneNode();
    physical.SetColor(0.5f, 0.5f, 0.5f, 1.f);
    entry->SetColor(1.f, 0.f, 0.f, 1.f);
    float r, g, b, a;
    physical.GetColor(&r, &g, &b, &a);
    EXPECT_EQ((std::vector<float>{r, g, b, a}), (std::vector<float>{1.f, 0.f, 0.f, 1.f}));
    entry->SetPreviousColor();
    physical.GetColor(&r, &g, &b, &a);
    EXPECT_EQ((std::vector<float>{r, g, b, a}), (std::vector<float>{0.5f, 0.5f, 0.5f, 1.f}));
    EXPECT_EQ(entry->GetBoundingRect(), Rect<float>(-0.5f, -0.5f, 0.5f, 0.5f));
    EXPECT_FALSE(entry->GetVisibility());
    CSceneNode empty;
    empty.SetColor(1.f, 1.f, 1.f, 1.f);
    EXPECT_EQ(empty.GetBoundingRect(), Rect<float>());
}

} // namespace
