// The collision pass: the pair rules as one table, the sharing of a push, clamping to the map, and scenarios on a
// small fixture map run through the world step of the game-flow controller (walls and doors block, items are picked
// up, exits schedule the switch, bullets hit and home in, melee and talk detectors find what they should).

#include "Commands/CCommands.h"
#include "Commands/LogicCommands.h"
#include "Console/CConsole.h"
#include "Logic/CActor.h"
#include "Logic/CBullet.h"
#include "Logic/CDetector.h"
#include "Logic/CLogic.h"
#include "Logic/CNPC.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/CPhysicalRegistry.h"
#include "Logic/CPlayer.h"
#include "Logic/Conditions/CCondition.h"
#include "Logic/Collisions.h"
#include "Logic/Effects/CEffectHandle.h"
#include "Logic/Effects/CTargetChooser.h"
#include "Logic/IGameHost.h"
#include "Logic/MapObjects/CDoor.h"
#include "Logic/MapObjects/CDynamicRegion.h"
#include "Logic/MapObjects/CHook.h"
#include "Logic/MapObjects/CItem.h"
#include "Logic/MapObjects/CObstacle.h"
#include "Logic/MapObjects/CWall.h"
#include "Map/PhysicalCategory.h"
#include "Map/CMap.h"
#include "Map/CMapManager.h"
#include "Map/CQuadTreeSceneManager.h"
#include "Rendering/Animations/SAnimation.h"
#include "Rendering/CDisplayable.h"
#include "Rendering/TileSize.h"
#include "Logic/WorldFixture.h"
#include "Logic/WorldStep.h"
#include "TestSupport.h"
#include "Utils/Maths.h"
#include "Utils/StringUtils.h"
#include "Utils/VarnelUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <random>

namespace {

using namespace Collisions;

const char* const MAP_A = "tests/fixtures/maps/small-a.xml";
const char* const MAP_B = "tests/fixtures/maps/small-b.xml";
constexpr float STEP = 0.025f;

float Length(const Vector2<float>& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y);
}

// An effect that counts where it went and may run code of the test when applied.
class CCountingEffect : public CEffectHandle
{
public:
    void Apply(CPhysical* target, Memory::RefCntPtr<CEffectSource> source,
               Memory::RefCntPtr<CExecutionContext>) override
    {
        mTargets.push_back(target);
        mSources.push_back(source);
        if (mOnApply)
            mOnApply();
    }
    void PerformAt(const Vector2<float>& point, Memory::RefCntPtr<CEffectSource> source,
                   Memory::RefCntPtr<CExecutionContext>) override
    {
        mPoints.push_back(point);
        mSources.push_back(source);
    }
    std::vector<CPhysical*> mTargets;
    std::vector<Vector2<float>> mPoints;
    std::vector<Memory::RefCntPtr<CEffectSource>> mSources;
    std::function<void()> mOnApply;
};

class CFixedChooser : public CTargetChooser
{
public:
    CPhysical* Choose(CPhysical*, Memory::RefCntPtr<CExecutionContext>) override { return mChoice; }
    CPhysical* mChoice = nullptr;
};

TEST(CollisionsTest, PairRulesTable)
{
    struct SCase
    {
        int mFirst;
        int mSecond;
        bool mFirstDead;
        bool mSecondDead;
        EPairAction mAction;
    };
    const SCase cases[] = {
        {PHYSICAL_PLAYER, PHYSICAL_MONSTER, true, false, PAIR_IGNORE},
        {PHYSICAL_MONSTER, PHYSICAL_BULLET, true, false, PAIR_IGNORE},
        {PHYSICAL_PLAYER, PHYSICAL_MONSTER, false, true, PAIR_IGNORE},
        {PHYSICAL_BULLET, PHYSICAL_LAIR, false, true, PAIR_IGNORE},
        // A dead actor against a still object is no corpse rule: the wall still stops it.
        {PHYSICAL_PLAYER, PHYSICAL_WALL, true, false, PAIR_SEPARATE},
        {PHYSICAL_DETECTOR, PHYSICAL_NPC, false, false, PAIR_DETECTOR},
        {PHYSICAL_DETECTOR, PHYSICAL_WALL, false, false, PAIR_DETECTOR},
        {PHYSICAL_MONSTER, PHYSICAL_BULLET, false, false, PAIR_BULLET_HITS_FIRST},
        {PHYSICAL_PLAYER, PHYSICAL_BULLET, false, false, PAIR_BULLET_HITS_FIRST},
        {PHYSICAL_MONSTER, PHYSICAL_LAIR, false, false, PAIR_IGNORE},
        {PHYSICAL_MONSTER, PHYSICAL_ITEM, false, false, PAIR_IGNORE},
        {PHYSICAL_BULLET, PHYSICAL_LAIR, false, false, PAIR_BULLET_HITS_SECOND},
        {PHYSICAL_BULLET, PHYSICAL_WALL, false, false, PAIR_BULLET_HITS_SECOND},
        {PHYSICAL_BULLET, PHYSICAL_DOOR, false, false, PAIR_BULLET_HITS_CLOSED_DOOR},
        {PHYSICAL_PLAYER, PHYSICAL_ITEM, false, false, PAIR_PICK_UP_ITEM},
        {PHYSICAL_NPC, PHYSICAL_ITEM, false, false, PAIR_SEPARATE},
        {PHYSICAL_PLAYER, PHYSICAL_DOOR, false, false, PAIR_DOOR},
        {PHYSICAL_MONSTER, PHYSICAL_DOOR, false, false, PAIR_DOOR},
        {PHYSICAL_PLAYER, PHYSICAL_REGION, false, false, PAIR_TRIGGER_REGION},
        {PHYSICAL_MONSTER, PHYSICAL_REGION, false, false, PAIR_IGNORE},
        {PHYSICAL_BULLET, PHYSICAL_REGION, false, false, PAIR_IGNORE},
        {PHYSICAL_BULLET, PHYSICAL_OBSTACLE, false, false, PAIR_BULLET_HITS_STANDING_OBSTACLE},
        {PHYSICAL_BULLET, PHYSICAL_TRAP, false, false, PAIR_SEPARATE},
        {PHYSICAL_PLAYER, PHYSICAL_MONSTER, false, false, PAIR_SEPARATE},
        {PHYSICAL_MONSTER, PHYSICAL_MONSTER, false, false, PAIR_SEPARATE},
        {PHYSICAL_PLAYER, PHYSICAL_LAIR, false, false, PAIR_SEPARATE},
        {PHYSICAL_NPC, PHYSICAL_WALL, false, false, PAIR_SEPARATE},
        {PHYSICAL_MONSTER, PHYSICAL_OBSTACLE, false, false, PAIR_SEPARATE},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(PairRules[FindPairRule(c.mFirst, c.mSecond, c.mFirstDead, c.mSecondDead)].mAction, c.mAction)
            << c.mFirst << " with " << c.mSecond << (c.mFirstDead ? " (first dead)" : "")
            << (c.mSecondDead ? " (second dead)" : "");
    EXPECT_EQ(PairRuleCount, 15u);
}

TEST(CollisionsTest, OnlyPairsWithAMovingFirstAreTested)
{
    struct SCase
    {
        int mFirst;
        int mSecond;
        bool mTested;
    };
    const SCase cases[] = {
        {PHYSICAL_BULLET, PHYSICAL_BULLET, false},
        {PHYSICAL_BULLET, PHYSICAL_ITEM, false},
        {PHYSICAL_PLAYER, PHYSICAL_HOOK, false},
        {PHYSICAL_BULLET, PHYSICAL_HOOK, false},
        {0, PHYSICAL_WALL, false},
        {PHYSICAL_WALL, PHYSICAL_DOOR, false},
        {PHYSICAL_BULLET, PHYSICAL_WALL, true},
        {PHYSICAL_PLAYER, PHYSICAL_ITEM, true},
        {PHYSICAL_DETECTOR, PHYSICAL_MONSTER, true},
    };
    CPhysical first;
    CPhysical second;
    for (const SCase& c : cases) {
        first.SetCategory(c.mFirst);
        second.SetCategory(c.mSecond);
        EXPECT_EQ(NeedToCheckCollision(&first, &second), c.mTested) << c.mFirst << " with " << c.mSecond;
    }
    EXPECT_FALSE(NeedToCheckCollision(&first, nullptr));
}

TEST(CollisionsTest, PushesAreSharedByHowFastEachApproaches)
{
    CPhysical a;
    CPhysical b;
    a.SetCategory(PHYSICAL_MONSTER);
    b.SetCategory(PHYSICAL_MONSTER);

    // Equal speeds towards each other, overlapping by 0.2: each moves 0.1.
    a.SetPosition({5.f, 5.f}, true);
    b.SetPosition({5.8f, 5.f}, true);
    a.SetVelocity({1.f, 0.f});
    b.SetVelocity({-1.f, 0.f});
    CheckCollision(&a, &b);
    EXPECT_NEAR(a.GetPosition().x, 4.9f, 1e-4f);
    EXPECT_NEAR(b.GetPosition().x, 5.9f, 1e-4f);

    // Walking into an idle monster: the walker takes almost all of it.
    a.SetPosition({5.f, 5.f}, true);
    b.SetPosition({5.8f, 5.f}, true);
    b.SetVelocity({0.f, 0.f});
    CheckCollision(&a, &b);
    EXPECT_NEAR(a.GetPosition().x, 4.8f, 0.01f);
    EXPECT_NEAR(b.GetPosition().x, 5.8f, 0.01f);

    // A still object does not move: the player goes back by the whole push.
    CPhysical wall;
    wall.SetCategory(PHYSICAL_WALL);
    wall.SetBoundingRect({1.f, 1.f});
    wall.SetPosition({7.5f, 5.5f}, true);
    a.SetCategory(PHYSICAL_PLAYER);
    a.SetBoundingCircle(0.5f);
    a.SetPosition({6.5f, 5.5f}, true);
    a.SetPosition({6.8f, 5.5f});
    CheckCollision(&wall, &a);
    EXPECT_NEAR(a.GetPosition().x, 6.5f, 1e-4f);
    EXPECT_EQ(wall.GetPosition(), Vector2<float>(7.5f, 5.5f));
}

// Two bodies on one centre overlap with no way apart in their shapes: they are pushed apart along the way they came
// together (where they were, else how they move), or to the right when nothing tells, each by its share.
TEST(CollisionsTest, BodiesOnOneCentreArePushedApartTheWayTheyCame)
{
    const Vector2<float> at(5.f, 5.f);
    const struct
    {
        const char* mName;
        Vector2<float> mFirstFrom, mSecondFrom;
        Vector2<float> mFirstVelocity, mSecondVelocity;
        Vector2<float> mFirst, mSecond;
    } cases[] = {
        {"met from the sides", {4.5f, 5.f}, {5.5f, 5.f}, {1.f, 0.f}, {-1.f, 0.f}, {4.6f, 5.f}, {5.4f, 5.f}},
        {"met from above and below", {5.f, 5.5f}, {5.f, 4.5f}, {}, {}, {5.f, 5.4f}, {5.f, 4.6f}},
        // Placed there (no previous place apart): the second backs out against its own motion.
        {"the second walked in", at, at, {}, {0.f, 1.f}, {5.f, 5.4f}, {5.f, 4.6f}},
        {"nothing tells", at, at, {}, {}, {4.6f, 5.f}, {5.4f, 5.f}},
    };
    for (const auto& c : cases) {
        CPhysical a;
        CPhysical b;
        for (CPhysical* p : {&a, &b}) {
            p->SetCategory(PHYSICAL_MONSTER);
            p->SetBoundingCircle(0.4f);
        }
        a.SetPosition(c.mFirstFrom, true);
        b.SetPosition(c.mSecondFrom, true);
        a.SetPosition(at, false);
        b.SetPosition(at, false);
        a.SetVelocity(c.mFirstVelocity);
        b.SetVelocity(c.mSecondVelocity);
        CheckCollision(&a, &b);
        EXPECT_NEAR(a.GetPosition().x, c.mFirst.x, 1e-4f) << c.mName;
        EXPECT_NEAR(a.GetPosition().y, c.mFirst.y, 1e-4f) << c.mName;
        EXPECT_NEAR(b.GetPosition().x, c.mSecond.x, 1e-4f) << c.mName;
        EXPECT_NEAR(b.GetPosition().y, c.mSecond.y, 1e-4f) << c.mName;
        EXPECT_EQ(a.GetOldPosition(), c.mFirstFrom) << c.mName << ": the previous place stays";
    }

    // Against a still body the mover takes the whole push; a rectangle is left through the face its way meets.
    CPhysical mover;
    CPhysical block;
    mover.SetCategory(PHYSICAL_NPC);
    mover.SetBoundingCircle(0.5f);
    block.SetCategory(PHYSICAL_OBSTACLE);
    block.SetBoundingRect({2.f, 1.f});
    mover.SetPosition(at, true);
    block.SetPosition(at, true);
    mover.SetVelocity({1.f, 0.f});
    PhysicalResponse(&mover, &block, {});
    EXPECT_NEAR(mover.GetPosition().x, 5.f - 1.5f, 1e-4f);
    EXPECT_NEAR(mover.GetPosition().y, 5.f, 1e-4f);
    EXPECT_EQ(block.GetPosition(), at);

    // No push between bodies apart, nor between bodies without extent.
    mover.SetPosition({1.f, 1.f}, true);
    PhysicalResponse(&mover, &block, {});
    EXPECT_EQ(mover.GetPosition(), Vector2<float>(1.f, 1.f));
    CPhysical dot;
    CPhysical other;
    for (CPhysical* p : {&dot, &other}) {
        p->SetCategory(PHYSICAL_MONSTER);
        p->SetBoundingCircle(0.f);
        p->SetPosition(at, true);
    }
    CheckCollision(&dot, &other);
    PhysicalResponse(&dot, &other, {});
    EXPECT_EQ(dot.GetPosition(), at);
    EXPECT_EQ(other.GetPosition(), at);
}

TEST(CollisionsTest, MovingObjectsAreKeptInTheMapAndPlayersInTheSharedView)
{
    const Rect<float> map(0.f, 0.f, 20.f, 20.f);
    CPhysical player;
    player.SetCategory(PHYSICAL_PLAYER);
    player.SetBoundingCircle(0.5f);
    player.SetPosition({-1.f, 25.f}, true);
    ClampToMap(&player, map, nullptr);
    EXPECT_EQ(player.GetPosition(), Vector2<float>(0.5f, 19.5f));
    // The previous position stays where the step left it.
    EXPECT_EQ(player.GetOldPosition(), Vector2<float>(-1.f, 25.f));

    const Rect<float> view(4.f, 4.f, 12.f, 10.f);
    ClampToMap(&player, map, &view);
    EXPECT_EQ(player.GetPosition(), Vector2<float>(4.5f, 9.5f));

    CDetector detector;
    detector.SetPosition({-3.f, -3.f}, true);
    ClampToMap(&detector, map, &view);
    EXPECT_EQ(detector.GetPosition(), Vector2<float>(-3.f, -3.f));

    CBullet onEdge;
    onEdge.Arm({.hitMask = CBullet::DEFAULT_HIT_MASK});
    onEdge.SetPosition({20.f, 0.f}, true);
    ClampToMap(&onEdge, map, nullptr);
    EXPECT_FALSE(onEdge.IsMarkedForDelete());
    CBullet outside;
    CCountingEffect explosion;
    outside.Arm({.explosion = &explosion});
    outside.SetPosition({20.1f, 3.f}, true);
    ClampToMap(&outside, map, nullptr);
    EXPECT_TRUE(outside.IsMarkedForDelete());
    EXPECT_EQ(outside.GetPosition(), Vector2<float>(20.1f, 3.f));
    ASSERT_EQ(explosion.mPoints.size(), 1u);
    // It left the map: it explodes, but nobody is hit.
    EXPECT_TRUE(explosion.mTargets.empty());
}

TEST(CollisionsTest, APhysicalOfAnotherClassNeverReachesAHandler)
{
    // The console can make any physical a "bullet" or a "detector": it goes on down the table, and is pushed.
    CPhysical fakeBullet;
    fakeBullet.SetCategory(PHYSICAL_BULLET);
    CActor monster;
    monster.SetCategory(PHYSICAL_MONSTER);
    bool separate = false;
    LogicalResponse(&monster, &fakeBullet, separate);
    EXPECT_TRUE(separate);
    CPhysical fakeDoor;
    fakeDoor.SetCategory(PHYSICAL_DOOR);
    LogicalResponse(&monster, &fakeDoor, separate);
    EXPECT_TRUE(separate);
}

// Every pair the scene index offers, tried one by one in the index's order with nothing skipped: the pass must
// come to the same positions pair for pair, however it finds the pairs worth trying.
void EveryPairWalk(CQuadTreeSceneManager& scene)
{
    std::vector<CQuadTreeSceneNode>& cells = scene.GetQuadTreeNodes();
    const Rect<float> map = cells[0].GetBoundingRect();
    const int count = static_cast<int>(cells.size());
    auto parent = [&](int c) { return c == 0 ? -1 : cells[c].mParentId; };
    auto moving = [&](int c, std::size_t i) { return cells[c].mMovingPhysicals[i]->mPhysical; };
    auto other = [&](int c, std::size_t i) { return cells[c].mOtherPhysicals[i]->mPhysical; };
    for (int c = 0; c < count; ++c)
        for (std::size_t j = 0; j < cells[c].mMovingPhysicals.size(); ++j) {
            for (std::size_t k = j; k-- > 0;)
                CheckCollision(moving(c, j), moving(c, k));
            for (int up = parent(c); up >= 0; up = parent(up))
                for (std::size_t k = cells[up].mMovingPhysicals.size(); k-- > 0;)
                    CheckCollision(moving(c, j), moving(up, k));
        }
    for (int c = 0; c < count; ++c) {
        for (std::size_t m = 0; m < cells[c].mMovingPhysicals.size(); ++m) {
            for (int x = c; x >= 0; x = parent(x))
                for (std::size_t k = cells[x].mOtherPhysicals.size(); k-- > 0;)
                    CheckCollision(moving(c, m), other(x, k));
            ClampToMap(moving(c, m), map, nullptr);
        }
        if (parent(c) < 0)
            continue;
        for (std::size_t k = 0; k < cells[c].mOtherPhysicals.size(); ++k)
            for (int up = parent(c); up >= 0; up = parent(up))
                for (std::size_t i = cells[up].mMovingPhysicals.size(); i-- > 0;)
                    CheckCollision(other(c, k), moving(up, i));
    }
}

// A bullet that has its size before it is filed: made in a pass at the map's corner, it reaches outside the map and
// is filed at the root, among the movers every mover meets.
class CRootBullet : public CBullet
{
public:
    explicit CRootBullet(const std::wstring& id) : CBullet(id) { SetBoundingCircle(0.3f); }
};

// A crowded 32 x 32 map: walls of two sizes, round obstacles, monsters, rectangular characters and players that
// push one another, and bullets whose hits move a wall onto a monster and build a new wall under another in the
// middle of the pass, as a console line run by a hit may. The walls lie on whole tiles, so that some straddle the
// index's cell edges and are filed high up.
//
// A crowd of more actors may stand closer round the middle (within the spread), where the index's cells meet and
// file many of them high up; its hits may also move a monster onto another in the middle of the pass. Giants
// among its monsters reach a tile and a half or four and a half tiles round: the movers' grid files a body by its
// centre, a wider reach in every bucket it covers, and one wider still in a list of its own. Its hits may also
// shoot a few new bullets onto monsters, filed among the movers of the root in the middle of the pass.
struct SCrowdedWorld
{
    explicit SCrowdedWorld(unsigned seed, int actors = 140, float spread = 15.5f, bool hitsMoveMonsters = false,
                           bool giants = false, bool hitsShoot = false)
    {
        mScene.Initialize(Vector2<int>(32, 32));
        mRegistry = std::make_unique<CPhysicalRegistry>(&mScene);
        std::mt19937 random(seed);
        std::uniform_real_distribution<float> place(0.5f, 31.5f), speed(-6.f, 6.f), radius(0.25f, 0.7f);
        std::uniform_real_distribution<float> crowd(16.f - spread, 16.f + spread);
        auto make = [&](auto* physical, int category, Vector2<float> at) {
            physical->SetCategory(category);
            physical->SetPosition(at, true);
            mAll.push_back(physical);
            return physical;
        };
        for (int i = 0; i < 160; ++i) {
            CWall* wall = make(mRegistry->Create<CWall>(L""), PHYSICAL_WALL, {0.f, 0.f});
            const bool long_ = i % 10 == 0;
            wall->SetBoundingRect({long_ ? 3.f : 1.f, 1.f});
            wall->SetPosition({std::floor(place(random)) + (long_ ? 0.f : 0.5f), std::floor(place(random)) + 0.5f},
                              true);
            mWalls.push_back(wall);
        }
        for (int i = 0; i < 8; ++i)
            make(mRegistry->Create<CObstacle>(L""), PHYSICAL_OBSTACLE, {place(random), place(random)})
                ->SetBoundingCircle(0.6f);
        for (int i = 0; i < actors; ++i) {
            const int category = i < 2 ? PHYSICAL_PLAYER : i < 12 ? PHYSICAL_NPC : PHYSICAL_MONSTER;
            CActor* actor = make(mRegistry->Create<CActor>(L""), category, {crowd(random), crowd(random)});
            if (category == PHYSICAL_NPC)
                actor->SetBoundingRect({0.8f, 0.6f});
            else
                actor->SetBoundingCircle(radius(random));
            if (giants && category == PHYSICAL_MONSTER && i % 20 < 2)
                actor->SetBoundingCircle(i % 20 == 0 ? 4.5f : 1.5f);
            actor->SetVelocity({speed(random), speed(random)});
            mMovers.push_back(actor);
        }
        // Touching a wall exactly, edge to edge.
        mMovers.back()->SetPosition(mWalls[1]->GetPosition() - Vector2<float>(0.5f + 0.7f, 0.f), true);
        for (int i = 0; i < 20; ++i) {
            CBullet* bullet = make(mRegistry->Create<CBullet>(L""), PHYSICAL_BULLET, {place(random), place(random)});
            bullet->SetBoundingCircle(0.2f);
            bullet->Arm({.hitMask = CBullet::DEFAULT_HIT_MASK, .hitEffect = &mHit});
            bullet->SetVelocity({speed(random) * 3.f, speed(random) * 3.f});
            mMovers.push_back(bullet);
        }
        mHit.mOnApply = [this, actors, hitsMoveMonsters, hitsShoot] {
            const std::size_t hit = mHit.mTargets.size();
            if (hitsShoot && mShot < 8) {
                CBullet* bullet = mRegistry->Create<CRootBullet>(L"");
                bullet->Arm({.hitMask = CBullet::DEFAULT_HIT_MASK, .hitEffect = &mHit});
                bullet->SetPosition(mMovers[12 + hit * 13 % std::size_t(actors - 12)]->GetPosition() +
                                        Vector2<float>(0.1f, 0.2f),
                                    true);
                mAll.push_back(bullet);
                mMovers.push_back(bullet);
                ++mShot;
            }
            if (hitsMoveMonsters)
                mMovers[12 + hit * 5 % std::size_t(actors - 12)]->SetPosition(
                    mMovers[12 + hit * 11 % std::size_t(actors - 12)]->GetPosition() + Vector2<float>(0.2f, -0.1f));
            // A wall filed at the root is tried against every mover: this one now lies on a monster.
            std::vector<CSceneNode*>& root = mScene.GetQuadTreeNodes()[0].mOtherPhysicals;
            root[hit % root.size()]->mPhysical->SetPosition(
                mMovers[12 + hit * 7 % std::size_t(actors - 20)]->GetPosition() + Vector2<float>(0.6f, 0.3f), false);
            // Now and then a new wall too, under another monster (it is filed at the root until the next step).
            if (hit % 3 != 0)
                return;
            CWall* wall = mRegistry->Create<CWall>(L"");
            wall->SetCategory(PHYSICAL_WALL);
            wall->SetBoundingRect({1.f, 1.f});
            wall->SetPosition(mMovers[40 + hit % std::size_t(actors - 40)]->GetPosition() + Vector2<float>(-0.3f, 0.6f),
                              true);
            mAll.push_back(wall);
        };
        mScene.UpdateScene();
    }
    ~SCrowdedWorld()
    {
        mRegistry.reset();
        mScene.DropResources();
    }

    void Move()
    {
        for (CPhysical* mover : mMovers)
            mover->CPhysical::Update(STEP);
        mScene.UpdateScene();
    }

    CQuadTreeSceneManager mScene;
    std::unique_ptr<CPhysicalRegistry> mRegistry;
    CCountingEffect mHit;
    int mShot = 0;
    std::vector<CPhysical*> mAll;
    std::vector<CPhysical*> mWalls;
    std::vector<CPhysical*> mMovers;
};

TEST(CollisionsTest, ThePassPushesExactlyAsTryingEveryPairInTurnWould)
{
    for (unsigned seed : {3u, 11u, 29u}) {
        SCrowdedWorld pass(seed), walk(seed);
        int pushes = 0;
        for (int step = 0; step < 30; ++step) {
            std::vector<Vector2<float>> before;
            for (CPhysical* physical : pass.mAll)
                before.push_back(physical->GetPosition());
            {
                CPhysicalRegistry::SPass inPass(*pass.mRegistry);
                CheckAllCollisions(pass.mScene, nullptr);
            }
            {
                CPhysicalRegistry::SPass inPass(*walk.mRegistry);
                EveryPairWalk(walk.mScene);
            }
            ASSERT_EQ(pass.mAll.size(), walk.mAll.size()) << "seed " << seed << " step " << step;
            for (std::size_t i = 0; i < pass.mAll.size(); ++i) {
                ASSERT_EQ(pass.mAll[i]->GetPosition(), walk.mAll[i]->GetPosition())
                    << "seed " << seed << " step " << step << " physical " << i;
                ASSERT_EQ(pass.mAll[i]->IsMarkedForDelete(), walk.mAll[i]->IsMarkedForDelete());
                pushes += i < before.size() && !(before[i] == pass.mAll[i]->GetPosition());
            }
            pass.Move();
            walk.Move();
        }
        // The crowd did collide, and hits did move walls in the middle of passes.
        EXPECT_GT(pushes, 100) << "seed " << seed;
        EXPECT_GT(pass.mHit.mTargets.size(), 3u) << "seed " << seed;
        EXPECT_EQ(pass.mHit.mTargets.size(), walk.mHit.mTargets.size());
    }
}

// The pairs a pass resolves, by the places of their physicals in the world's list of everything.
struct SPairLog final : IPairObserver
{
    void PairMet(CPhysical* first, CPhysical* second) override { mPairs.emplace_back(PlaceOf(first), PlaceOf(second)); }
    int PlaceOf(CPhysical* physical) const
    {
        const auto at = std::find(mWorld->mAll.begin(), mWorld->mAll.end(), physical);
        return at == mWorld->mAll.end() ? -1 : static_cast<int>(at - mWorld->mAll.begin());
    }
    const SCrowdedWorld* mWorld = nullptr;
    std::vector<std::pair<int, int>> mPairs;
};

// Crowds of a few hundred actors packed round the middle, where many are filed in the root and the cells below it:
// the pass resolves the very pairs of the walk over every related pair, in the same order, step after step, also
// when hits move monsters and walls and add walls in the middle of the pass.
TEST(CollisionsTest, ACrowdMeetsTheSamePairsInTheSameOrderAsTheWalkOverEveryPair)
{
    struct SCase
    {
        unsigned seed;
        int actors;
        float spread;
        bool giants;
        bool shoot;
    };
    for (const SCase& crowd :
         {SCase{5u, 300, 4.f, false, false}, SCase{17u, 400, 7.f, false, false}, SCase{23u, 200, 15.5f, false, false},
          SCase{31u, 300, 6.f, true, false}, SCase{37u, 300, 5.f, false, true}}) {
        SCrowdedWorld pass(crowd.seed, crowd.actors, crowd.spread, true, crowd.giants, crowd.shoot);
        SCrowdedWorld walk(crowd.seed, crowd.actors, crowd.spread, true, crowd.giants, crowd.shoot);
        SPairLog passLog, walkLog;
        passLog.mWorld = &pass;
        walkLog.mWorld = &walk;
        std::size_t pairs = 0;
        for (int step = 0; step < 12; ++step) {
            passLog.mPairs.clear();
            walkLog.mPairs.clear();
            {
                CPhysicalRegistry::SPass inPass(*pass.mRegistry);
                SetPairObserver(&passLog);
                CheckAllCollisions(pass.mScene, nullptr);
            }
            {
                CPhysicalRegistry::SPass inPass(*walk.mRegistry);
                SetPairObserver(&walkLog);
                EveryPairWalk(walk.mScene);
            }
            SetPairObserver(nullptr);
            ASSERT_EQ(passLog.mPairs, walkLog.mPairs) << "seed " << crowd.seed << " step " << step;
            ASSERT_EQ(pass.mAll.size(), walk.mAll.size());
            for (std::size_t i = 0; i < pass.mAll.size(); ++i)
                ASSERT_EQ(pass.mAll[i]->GetPosition(), walk.mAll[i]->GetPosition())
                    << "seed " << crowd.seed << " step " << step << " physical " << i;
            pairs += passLog.mPairs.size();
            pass.Move();
            walk.Move();
        }
        EXPECT_GT(pairs, 1000u) << "seed " << crowd.seed;
        EXPECT_GT(pass.mHit.mTargets.size(), 3u) << "seed " << crowd.seed;
    }
}

// Whether every drawable and shadow of the world sits where its physical stands; the first that does not fails.
void ExpectDrawablesOnTheirBodies(const std::vector<CPhysical*>& all, const char* when)
{
    for (std::size_t i = 0; i < all.size(); ++i) {
        const Vector2<float>& p = all[i]->GetPosition();
        if (const CDisplayable* displayable = all[i]->GetDisplayable()) {
            ASSERT_EQ(displayable->GetPosition(), Vector2<float>(p.x * TILE_SIZE, p.y * TILE_SIZE))
                << when << ", physical " << i;
        }
        if (const CDisplayable* shadow = all[i]->GetShadow()) {
            const float offset = all[i]->GetShadowOffset();
            ASSERT_EQ(shadow->GetPosition(), Vector2<float>((p.x + offset) * TILE_SIZE, (p.y + offset) * TILE_SIZE))
                << when << ", shadow of physical " << i;
        }
    }
}

using CollisionsDrawablesTest = WorldFixture;

// A crowd's bodies are pushed many times in a pass: their drawables and shadows follow them to where they end up,
// and stand on them whenever a hit's handler runs in the middle of the pass (the hits also move monsters and shoot).
TEST_F(CollisionsDrawablesTest, DrawablesAndShadowsFollowTheirBodiesThroughTheCrowdsPushes)
{
    SCrowdedWorld world(37u, 300, 5.f, true, false, true);
    for (CPhysical* physical : world.mAll) {
        physical->mHasShadow = true;
        physical->CheckDisplayable();
    }
    int handlers = 0;
    const std::function<void()> hit = world.mHit.mOnApply;
    world.mHit.mOnApply = [&] {
        ++handlers;
        ExpectDrawablesOnTheirBodies(world.mAll, "when a hit is handled");
        hit();
    };
    int pushed = 0;
    for (int step = 0; step < 12; ++step) {
        std::vector<Vector2<float>> before;
        for (CPhysical* physical : world.mAll)
            before.push_back(physical->GetPosition());
        {
            CPhysicalRegistry::SPass inPass(*world.mRegistry);
            CheckAllCollisions(world.mScene, nullptr);
        }
        ExpectDrawablesOnTheirBodies(world.mAll, "after the pass");
        for (std::size_t i = 0; i < before.size(); ++i)
            pushed += !(before[i] == world.mAll[i]->GetPosition());
        world.Move();
    }
    EXPECT_GT(pushed, 500);
    EXPECT_GT(handlers, 3);
}

// Scenarios on the fixture map through the world's step, over a world (the world fixture) or, where the scenario
// runs console lines or a map switch through the game's loop, the game.
template <typename Base> class CollisionsScenarioFixture : public Base
{
protected:
    void SetUp() override
    {
        Base::SetUp();
        mMaps = Map::CMapManager::GetSingleton();
        mPhysicals = CPhysicalManager::GetSingleton();
        ASSERT_TRUE(mMaps->SetMap(MAP_A, true, ""));
    }
    void TearDown() override
    {
        VarnelUtils::isGameInQuellanMode = false;
        Base::TearDown();
    }

    template <typename T> T* Make(const std::wstring& id, int category, Vector2<float> at, float radius = 0.4f)
    {
        T* physical = mPhysicals->Create<T>(id);
        physical->SetCategory(category);
        physical->SetBoundingCircle(radius);
        physical->SetPosition(at, true);
        return physical;
    }
    CWall* MakeWall(Vector2<float> at)
    {
        CWall* wall = mPhysicals->Create<CWall>(L"");
        wall->SetCategory(PHYSICAL_WALL);
        wall->SetBoundingRect({1.f, 1.f});
        wall->SetPosition(at, true);
        return wall;
    }
    // Moves the physical as its own step would, so that it comes from where it was.
    static void MoveTo(CPhysical* physical, Vector2<float> to)
    {
        physical->SetVelocity({0.f, 0.f});
        physical->SetPosition(to, false);
    }
    // One logic step as the game runs it: the scene re-filed, the world updated and collided, the marked
    // physicals deleted, the map manager's step (which makes a switch kept for after the pass).
    void Step(int steps = 1)
    {
        for (int i = 0; i < steps; ++i) {
            mMaps->GetSceneManager()->UpdateScene();
            World::StepPhysicals(STEP);
            mPhysicals->FrameStarted(STEP);
            mMaps->FrameStarted(STEP);
        }
    }
    bool Alive(CPhysical* physical) const
    {
        for (CPhysical* p : mPhysicals->GetPhysicals())
            if (p == physical)
                return true;
        return false;
    }

    Map::CMapManager* mMaps = nullptr;
    CPhysicalManager* mPhysicals = nullptr;
};

using CollisionsScenarioTest = CollisionsScenarioFixture<WorldFixture>;

// The game playing, with its console and the logic controller's commands: the exit's switch is scheduled with the
// game's loop, and the pick-up's lines run in the game's command interpreter.
class GamePlaying : public testing::Test
{
protected:
    void SetUp() override
    {
        TestSupport::HeadlessGame();
        CConsole::GetSingleton();
        RegisterLogicCommands();
        CLogic::GetSingleton()->SetState(L"playing");
        TestSupport::HostWorld();
    }
};
using CollisionsGameScenarioTest = CollisionsScenarioFixture<GamePlaying>;

TEST_F(CollisionsScenarioTest, WallsAndClosedDoorsBlockAndAnOpenDoorLetsThrough)
{
    CActor* hero = Make<CActor>(L"hero", PHYSICAL_PLAYER, {5.5f, 6.5f});
    MakeWall({6.5f, 6.5f});
    MoveTo(hero, {5.9f, 6.5f});
    Step();
    EXPECT_NEAR(hero->GetPosition().x, 5.6f, 1e-3f);

    CDoor* door = mPhysicals->Create<CDoor>(L"door");
    door->SetBoundingRect({1.f, 1.f});
    door->SetPosition({7.5f, 4.5f}, true);
    CActor* walker = Make<CActor>(L"walker", PHYSICAL_MONSTER, {6.5f, 4.5f});
    MoveTo(walker, {6.9f, 4.5f});
    Step();
    EXPECT_FALSE(door->GetOpened());
    EXPECT_NEAR(walker->GetPosition().x, 6.6f, 1e-3f);

    door->SetOpened(false);
    EXPECT_TRUE(door->GetOpened());
    EXPECT_FALSE(door->IsAutomatic());
    MoveTo(walker, {7.3f, 4.5f});
    Step();
    EXPECT_NEAR(walker->GetPosition().x, 7.3f, 1e-3f);
}

// The pass keeps its copy of the walls' places from step to step while none of them changes: a wall moved onto a
// walker's way, or grown until it reaches it, blocks in the very next step. Both walls lie across the map's middle
// row, so they stay in the root cell and no re-filing tells of the change.
TEST_F(CollisionsScenarioTest, AWallMovedOrGrownBetweenStepsBlocksInTheNextOne)
{
    CActor* walker = Make<CActor>(L"walker", PHYSICAL_MONSTER, {3.5f, 4.f});
    CWall* moved = MakeWall({8.5f, 4.f});
    CWall* grown = MakeWall({1.5f, 4.f});
    grown->SetBoundingRect({0.2f, 0.2f});
    Step();
    ASSERT_EQ(moved->GetSceneNode()->mCellId, 0);
    ASSERT_EQ(grown->GetSceneNode()->mCellId, 0);

    moved->SetPosition({4.5f, 4.f}, true);
    MoveTo(walker, {3.9f, 4.f});
    Step();
    EXPECT_NEAR(walker->GetPosition().x, 3.6f, 1e-3f);

    MoveTo(walker, {2.3f, 4.f});
    Step();
    EXPECT_NEAR(walker->GetPosition().x, 2.3f, 1e-3f);
    grown->SetBoundingRect({1.f, 1.f});
    MoveTo(walker, {2.2f, 4.f});
    Step();
    EXPECT_NEAR(walker->GetPosition().x, 2.4f, 1e-3f);
    EXPECT_EQ(grown->GetSceneNode()->mCellId, 0);
}

TEST_F(CollisionsScenarioTest, ACorpseIsWalkedOverWhateverClassWasAskedAboutBefore)
{
    // Whether a side is an actor is remembered per class: asking of one class must never answer for another. A
    // plain physical marked for deletion is no corpse (only actors die), and a dead actor is one whatever came
    // before it.
    CActor living, corpse;
    living.SetCategory(PHYSICAL_MONSTER);
    corpse.SetCategory(PHYSICAL_MONSTER);
    corpse.Kill();
    ASSERT_TRUE(corpse.IsDead());
    CPhysical plain, leaving;
    plain.SetCategory(PHYSICAL_MONSTER);
    leaving.SetCategory(PHYSICAL_MONSTER);
    leaving.MarkForDelete();
    struct SCase
    {
        CPhysical* mFirst;
        CPhysical* mSecond;
        bool mSeparate;
    };
    const SCase cases[] = {
        {&living, &plain, true},  {&leaving, &plain, true},  {&corpse, &plain, false},   {&plain, &corpse, false},
        {&plain, &leaving, true}, {&living, &leaving, true}, {&leaving, &corpse, false}, {&corpse, &living, false},
        {&living, &living, true}, {&plain, &plain, true},
    };
    for (const SCase& c : cases) {
        bool separate = !c.mSeparate;
        LogicalResponse(c.mFirst, c.mSecond, separate);
        EXPECT_EQ(separate, c.mSeparate) << &c - cases;
    }
}

// What the rules make of a pair is worked out once per pair of categories: whatever pair came before, either side
// dead or not, each answer is the table's. Actors reach no handler, so the first rule without one that applies
// decides. The pairs are asked in two orders, so that each follows pairs of other categories and flags.
TEST_F(CollisionsScenarioTest, EachPairOfCategoriesGetsTheTablesAnswerWhateverCameBefore)
{
    const int categories[] = {PHYSICAL_DETECTOR, PHYSICAL_PLAYER,
                              PHYSICAL_MONSTER,  PHYSICAL_NPC,
                              PHYSICAL_BULLET,   PHYSICAL_LAIR,
                              PHYSICAL_WALL,     PHYSICAL_ITEM,
                              PHYSICAL_DOOR,     PHYSICAL_TRAP,
                              PHYSICAL_REGION,   PHYSICAL_OBSTACLE,
                              PHYSICAL_HOOK,     PHYSICAL_MONSTER | PHYSICAL_NPC};
    const auto matches = [](ECategoryMatch match, int mask, int category) {
        return match == MATCH_ANY || (match == MATCH_IS && category == mask) ||
               (match == MATCH_IN && (category & mask) != 0) || (match == MATCH_IS_NOT && category != mask);
    };
    const auto tableSeparates = [&](int first, int second, bool firstDead, bool secondDead) {
        for (std::size_t i = 0; i < PairRuleCount; ++i) {
            const SPairRule& rule = PairRules[i];
            if (!matches(rule.mFirstMatch, rule.mFirst, first) || !matches(rule.mSecondMatch, rule.mSecond, second) ||
                (rule.mDead == DEAD_FIRST && !firstDead) || (rule.mDead == DEAD_SECOND && !secondDead))
                continue;
            if (rule.mAction == PAIR_IGNORE || rule.mAction == PAIR_SEPARATE)
                return rule.mAction == PAIR_SEPARATE;
        }
        return true;
    };
    CActor living[2], dead[2];
    dead[0].Kill();
    dead[1].Kill();
    const std::size_t count = std::size(categories);
    for (bool reversed : {false, true})
        for (std::size_t n = 0; n < count * count * 4; ++n) {
            const std::size_t k = reversed ? count * count * 4 - 1 - n : n;
            const int first = categories[k / (count * 4)];
            const int second = categories[k / 4 % count];
            const bool firstDead = (k & 2) != 0, secondDead = (k & 1) != 0;
            CActor& a = firstDead ? dead[0] : living[0];
            CActor& b = secondDead ? dead[1] : living[1];
            a.SetCategory(first);
            b.SetCategory(second);
            bool separate = !tableSeparates(first, second, firstDead, secondDead);
            LogicalResponse(&a, &b, separate);
            EXPECT_EQ(separate, tableSeparates(first, second, firstDead, secondDead))
                << first << (firstDead ? " (dead)" : "") << " with " << second << (secondDead ? " (dead)" : "");
        }
}

TEST_F(CollisionsScenarioTest, APlayerPicksUpAnItemAndAMonsterWalksOverOne)
{
    CPlayer* player = mPhysicals->CreatePlayer(L"player0");
    player->SetCategory(PHYSICAL_PLAYER);
    player->SetBoundingCircle(0.4f);
    player->SetPosition({5.f, 5.f}, true);
    CCountingEffect potion;
    CItem* item = Make<CItem>(L"potion", PHYSICAL_ITEM, {5.2f, 5.f}, 0.3f);
    item->SetEffect(&potion);
    CActor* monster = Make<CActor>(L"orc", PHYSICAL_MONSTER, {2.f, 6.5f});
    CItem* other = Make<CItem>(L"ring", PHYSICAL_ITEM, {2.1f, 6.5f}, 0.3f);
    other->SetEffect(&potion);

    Step();
    ASSERT_EQ(potion.mTargets.size(), 1u);
    EXPECT_EQ(potion.mTargets[0], player);
    EXPECT_FALSE(Alive(item));
    EXPECT_TRUE(Alive(other));
    EXPECT_EQ(monster->GetPosition(), Vector2<float>(2.f, 6.5f));
    EXPECT_EQ(player->GetPosition(), Vector2<float>(5.f, 5.f));
}

// What lies exactly under a body touches it like anything overlapping it: the player picks up the item under its
// feet, a non-player character is pushed off one, and two monsters put on one spot part.
TEST_F(CollisionsScenarioTest, WhatLiesRightUnderABodyStillMeetsIt)
{
    CPlayer* player = mPhysicals->CreatePlayer(L"player0");
    player->SetCategory(PHYSICAL_PLAYER);
    player->SetBoundingCircle(0.4f);
    player->SetPosition({5.f, 5.f}, true);
    CCountingEffect potion;
    CItem* underPlayer = Make<CItem>(L"potion", PHYSICAL_ITEM, {5.f, 5.f}, 0.3f);
    underPlayer->SetEffect(&potion);
    CActor* villager = Make<CActor>(L"villager", PHYSICAL_NPC, {7.f, 6.f});
    CItem* underVillager = Make<CItem>(L"ring", PHYSICAL_ITEM, {7.f, 6.f}, 0.3f);
    underVillager->SetEffect(&potion);
    CActor* orc = Make<CActor>(L"orc", PHYSICAL_MONSTER, {6.5f, 3.5f});
    CActor* troll = Make<CActor>(L"troll", PHYSICAL_MONSTER, {6.5f, 3.5f});

    Step();
    ASSERT_EQ(potion.mTargets.size(), 1u);
    EXPECT_EQ(potion.mTargets[0], player);
    EXPECT_FALSE(Alive(underPlayer));
    EXPECT_EQ(player->GetPosition(), Vector2<float>(5.f, 5.f));
    EXPECT_TRUE(Alive(underVillager));
    EXPECT_NEAR(Length(villager->GetPosition() - underVillager->GetPosition()), 0.7f, 1e-4f);
    EXPECT_NEAR(Length(orc->GetPosition() - troll->GetPosition()), 0.8f, 1e-4f);
}

TEST_F(CollisionsGameScenarioTest, AnExitRegionSchedulesTheSwitchForAfterTheStep)
{
    CPlayer* player = mPhysicals->CreatePlayer(L"player0");
    player->SetCategory(PHYSICAL_PLAYER);
    player->SetBoundingCircle(0.4f);
    auto* exit = dynamic_cast<CDynamicRegion*>(mPhysicals->GetPhysicalById(L"exit"));
    ASSERT_NE(exit, nullptr);
    player->SetPosition(exit->GetPosition(), true);

    testing::internal::CaptureStderr();
    Step();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("scheduled set map for tests/fixtures/maps/small-b.xml from region exit"), std::string::npos)
        << err;
    EXPECT_TRUE(exit->IsTriggered());
    CGame* game = CGame::GetSingleton();
    ASSERT_TRUE(game->IsLoadingScheduled());
    EXPECT_EQ(mMaps->GetCurrentMap()->GetFilename(), MAP_A);
    // The main loop runs the routine between steps.
    EXPECT_TRUE(game->RunScheduledLoadingNow());
    EXPECT_EQ(mMaps->GetCurrentMap()->GetFilename(), MAP_B);
}

TEST_F(CollisionsScenarioTest, RegionsTriggerForPlayersOnlyAndStayTriggeredHalfASecond)
{
    auto* entry = dynamic_cast<CDynamicRegion*>(mPhysicals->GetPhysicalById(L"entry"));
    ASSERT_NE(entry, nullptr);
    CCountingEffect onEnter;
    entry->SetEffectOnEnter(&onEnter);
    CActor* monster = Make<CActor>(L"orc", PHYSICAL_MONSTER, entry->GetPosition());
    Step();
    EXPECT_FALSE(entry->IsTriggered());
    EXPECT_TRUE(onEnter.mPoints.empty());
    EXPECT_EQ(monster->GetPosition(), entry->GetPosition());

    // Regions never move, whatever velocity they are given.
    const Vector2<float> at = entry->GetPosition();
    entry->SetVelocity({1.f, 0.f});
    CActor* hero = Make<CPlayer>(L"player0", PHYSICAL_PLAYER, entry->GetPosition());
    Step();
    EXPECT_EQ(entry->GetPosition(), at);
    EXPECT_TRUE(entry->IsTriggered());
    EXPECT_EQ(onEnter.mPoints.size(), 1u);
    MoveTo(hero, {7.f, 7.f});
    Step(18);
    EXPECT_TRUE(entry->IsTriggered());
    Step(3);
    EXPECT_FALSE(entry->IsTriggered());
    EXPECT_EQ(onEnter.mPoints.size(), 1u);
}

TEST_F(CollisionsGameScenarioTest, AConsoleLineRunByAPickUpNeitherDeletesNorSwitchesUnderThePass)
{
    // The item's effect destroys both colliders and another player, and loads a map at once; the special mode's
    // command of a second item destroys a third object. All of it waits for the end of the pass.
    VarnelUtils::isGameInQuellanMode = true;
    CPlayer* player = mPhysicals->CreatePlayer(L"player0");
    player->SetCategory(PHYSICAL_PLAYER);
    player->SetBoundingCircle(0.4f);
    player->SetPosition({5.f, 5.f}, true);
    CActor* bystander = Make<CActor>(L"bystander", PHYSICAL_MONSTER, {5.f, 5.5f});
    CCountingEffect trap;
    trap.mOnApply = [] {
        CCommands* commands = CCommands::GetSingleton();
        commands->ParseCommand(L"destroy-physical player0");
        commands->ParseCommand(L"destroy-physical trap");
        commands->ParseCommand(L"destroy-physical bystander");
        commands->ParseCommand(L"load-map tests/fixtures/maps/small-b.xml entry now");
    };
    CItem* item = Make<CItem>(L"trap", PHYSICAL_ITEM, {5.1f, 5.f}, 0.3f);
    item->SetEffect(&trap);
    Make<CActor>(L"victim", PHYSICAL_MONSTER, {1.f, 1.f});
    CItem* scroll = Make<CItem>(L"scroll", PHYSICAL_ITEM, {4.9f, 5.f}, 0.3f);
    scroll->mCommand = L"destroy-physical victim";

    mMaps->GetSceneManager()->UpdateScene();
    World::StepPhysicals(STEP);
    // Right after the pass everything is still there, only marked, and the map has not changed.
    EXPECT_EQ(trap.mTargets.size(), 1u);
    EXPECT_TRUE(Alive(player) && Alive(item) && Alive(bystander));
    EXPECT_TRUE(player->IsMarkedForDelete());
    EXPECT_TRUE(mPhysicals->GetPhysicalById(L"victim")->IsMarkedForDelete());
    EXPECT_EQ(mMaps->GetCurrentMap()->GetFilename(), MAP_A);
    EXPECT_TRUE(mMaps->HasDeferredSwitch());

    mPhysicals->FrameStarted(STEP);
    mMaps->FrameStarted(STEP);
    EXPECT_FALSE(Alive(player));
    EXPECT_EQ(mPhysicals->GetPhysicalById(L"victim"), nullptr);
    EXPECT_EQ(mMaps->GetCurrentMap()->GetFilename(), MAP_B);
}

TEST_F(CollisionsGameScenarioTest, DataLinesThatLeaveOrReplaceTheMapUnderThePassTakeEffectAfterTheStep)
{
    // A pick-up's data lines run the game's scripts that leave the map (and, for a new game, load the first one)
    // while the collision pass walks the scene: the scene stays whole until the step ends, and the line after runs.
    // "startup-no-map" makes a new player after leaving: it goes last.
    for (const wchar_t* name : {L"pre-new-game", L"startup-no-map"}) {
        SCOPED_TRACE(StringUtils::ConvertToString(name));
        if (!mMaps->GetCurrentMap()) {
            ASSERT_TRUE(mMaps->SetMap(MAP_A, true, ""));
        }
        CPlayer* player = mPhysicals->CreatePlayer(L"player0");
        player->SetCategory(PHYSICAL_PLAYER);
        player->SetBoundingCircle(0.4f);
        player->SetPosition({5.f, 5.f}, true);
        Make<CActor>(L"bystander", PHYSICAL_MONSTER, {5.f, 5.5f});
        CCountingEffect trap;
        const std::wstring script = name;
        trap.mOnApply = [script] {
            CCommands::GetSingleton()->RunDataLines({L"exec " + script, L"echo the-next-line-ran"});
        };
        CItem* item = Make<CItem>(L"", PHYSICAL_ITEM, {5.1f, 5.f}, 0.3f);
        item->SetEffect(&trap);
        CConsole::GetSingleton()->CleanScreen();

        mMaps->GetSceneManager()->UpdateScene();
        World::StepPhysicals(STEP);
        EXPECT_EQ(trap.mTargets.size(), 1u);
        ASSERT_NE(mMaps->GetCurrentMap(), nullptr);
        EXPECT_EQ(mMaps->GetCurrentMap()->GetFilename(), MAP_A);
        EXPECT_TRUE(mMaps->HasDeferredSwitch());
        const std::deque<std::wstring>& lines = CConsole::GetSingleton()->GetOutputLines();
        EXPECT_NE(std::find(lines.begin(), lines.end(), L"the-next-line-ran "), lines.end());

        mPhysicals->FrameStarted(STEP);
        mMaps->FrameStarted(STEP);
        EXPECT_FALSE(mMaps->HasDeferredSwitch());
        EXPECT_EQ(mMaps->GetCurrentMap(), nullptr);
        EXPECT_FALSE(Alive(item));
        // The world goes on stepping without a map.
        World::StepPhysicals(STEP);
        mPhysicals->FrameStarted(STEP);
        mMaps->FrameStarted(STEP);
    }
}

TEST_F(CollisionsGameScenarioTest, AMapLeftUnderThePassDropsTheSwitchAskedBeforeAndKeepsTheOneAfter)
{
    CPlayer* player = mPhysicals->CreatePlayer(L"player0");
    player->SetCategory(PHYSICAL_PLAYER);
    player->SetBoundingCircle(0.4f);
    player->SetPosition({5.f, 5.f}, true);
    CCountingEffect trap;
    trap.mOnApply = [] {
        CCommands* commands = CCommands::GetSingleton();
        commands->ParseCommand(L"load-map tests/fixtures/maps/small-b.xml entry now");
        commands->ParseCommand(L"unload-map");
        commands->ParseCommand(L"load-map " + StringUtils::WidenBytes(MAP_A) + L" entry now");
    };
    CItem* item = Make<CItem>(L"", PHYSICAL_ITEM, {5.1f, 5.f}, 0.3f);
    item->SetEffect(&trap);
    Step();
    ASSERT_NE(mMaps->GetCurrentMap(), nullptr);
    EXPECT_EQ(mMaps->GetCurrentMap()->GetFilename(), MAP_A);
    EXPECT_FALSE(mMaps->HasDeferredSwitch());
}

TEST_F(CollisionsScenarioTest, ABulletHitsAMonsterAndExplodesAfterItsShooterIsGone)
{
    CActor* monster = Make<CActor>(L"orc", PHYSICAL_MONSTER, {6.f, 5.f});
    CActor* archer = Make<CActor>(L"archer", PHYSICAL_PLAYER, {2.f, 2.f});
    CCountingEffect arrow;
    CCountingEffect blast;
    CBullet* bullet = mPhysicals->CreateBullet(L"");
    bullet->SetBoundingCircle(0.1f);
    bullet->SetPosition({5.3f, 5.f}, true);
    bullet->SetVelocity({12.f, 0.f});
    bullet->Arm({.hitMask = CBullet::DEFAULT_HIT_MASK,
                 .hitEffect = &arrow,
                 .explosion = &blast,
                 .source = new CEffectSource(CEffectSource::KIND_ACTOR, archer)});
    EXPECT_EQ(bullet->GetCategory(), PHYSICAL_BULLET);

    // The shooter dies before the hit: the bullet flies on and its sources only lead to a gone physical.
    mPhysicals->DestroyPhysical(archer);
    Step();
    ASSERT_EQ(arrow.mTargets.size(), 1u);
    EXPECT_EQ(arrow.mTargets[0], monster);
    ASSERT_EQ(blast.mPoints.size(), 1u);
    EXPECT_NEAR(blast.mPoints[0].x, 5.6f, 1e-3f);
    EXPECT_FALSE(Alive(bullet));
    EXPECT_EQ(monster->GetPosition(), Vector2<float>(6.f, 5.f));
    EXPECT_EQ(arrow.mSources[0]->DeterminePhysicalSource(), nullptr);
    EXPECT_EQ(arrow.mSources[0]->mSecondary.mKind, CEffectSource::KIND_NEXT);
}

TEST_F(CollisionsScenarioTest, BulletsPassWhatTheyDoNotHitAndHitEachThingOnce)
{
    CActor* first = Make<CActor>(L"orc1", PHYSICAL_MONSTER, {6.f, 5.f});
    Make<CActor>(L"orc2", PHYSICAL_MONSTER, {6.f, 5.3f});
    CActor* npc = Make<CActor>(L"npc", PHYSICAL_NPC, {3.f, 3.f});
    CCountingEffect arrow;
    CBullet* through = mPhysicals->CreateBullet(L"");
    through->SetBoundingCircle(0.1f);
    through->SetPosition({3.f, 3.f}, true);
    through->Arm({.hitMask = CBullet::DEFAULT_HIT_MASK, .hitEffect = &arrow});
    CBullet* bullet = mPhysicals->CreateBullet(L"");
    bullet->SetBoundingCircle(0.1f);
    bullet->SetPosition({6.f, 5.15f}, true);
    bullet->Arm({.hitMask = CBullet::DEFAULT_HIT_MASK, .hitEffect = &arrow});
    Step();
    // Touching both monsters in one pass, the bullet hits only one.
    ASSERT_EQ(arrow.mTargets.size(), 1u);
    EXPECT_NE(arrow.mTargets[0], npc);
    EXPECT_TRUE(Alive(through));
    EXPECT_FALSE(Alive(bullet));
    (void)first;
}

TEST_F(CollisionsScenarioTest, AHomingBulletTurnsTowardsItsTarget)
{
    CActor* monster = Make<CActor>(L"orc", PHYSICAL_MONSTER, {2.f, 4.f});
    CFixedChooser chooser;
    chooser.mChoice = monster;
    CBullet* bullet = mPhysicals->CreateBullet(L"");
    bullet->SetPosition({6.f, 4.f}, true);
    bullet->SetVelocity({0.f, -4.f});
    bullet->Arm({.trackingTime = 1.f, .turningSpeed = 90.f, .targetChooser = &chooser});
    Step();
    EXPECT_EQ(bullet->GetTarget(), monster);
    // Up is 360, left 90: it turns by at most 2.25 degrees towards growing angles, keeping its speed.
    EXPECT_LT(bullet->GetVelocity().x, 0.f);
    EXPECT_NEAR(Length(bullet->GetVelocity()), 4.f, 1e-4f);
    EXPECT_EQ(bullet->GetRotation(), 2);
    Step(40);
    EXPECT_GT(RotationFromVector(bullet->GetVelocity()), 60);
    EXPECT_FALSE(bullet->IsHoming());

    // Without a chooser, or without tracking time, it flies straight.
    CBullet* straight = mPhysicals->CreateBullet(L"");
    straight->SetPosition({6.f, 6.f}, true);
    straight->SetVelocity({0.f, -4.f});
    straight->Arm({.turningSpeed = 90.f, .targetChooser = &chooser});
    Step();
    EXPECT_EQ(straight->GetVelocity(), Vector2<float>(0.f, -4.f));
}

TEST(CBulletTest, SpinsLifetimeRangeAndAcceleration)
{
    CBullet bullet;
    bullet.Arm({.angularSpeed = 90});
    const int expected[] = {2, 4, 6, 9};
    for (int rotation : expected) {
        bullet.Update(STEP);
        EXPECT_EQ(bullet.GetRotation(), rotation);
    }
    // Made without an emitter it never ends, turns or speeds up.
    EXPECT_FALSE(bullet.IsMarkedForDelete());
    // Without spin the picture's rotation is still brought within a turn each step: straight up is 0.
    CBullet still;
    still.SetRotation(360);
    still.Update(STEP);
    EXPECT_EQ(still.GetRotation(), 0);

    CCountingEffect blast;
    CBullet fading;
    fading.Arm({.range = 0.3f, .explosion = &blast});
    fading.SetVelocity({10.f, 0.f});
    fading.Update(STEP);
    EXPECT_FALSE(fading.IsMarkedForDelete());
    fading.Update(STEP);
    EXPECT_TRUE(fading.IsMarkedForDelete());
    EXPECT_TRUE(blast.mPoints.empty());
    CBullet exploding;
    exploding.Arm({.timeToLive = 0.01f, .explodeOnFade = true, .explosion = &blast});
    exploding.Update(STEP);
    EXPECT_TRUE(exploding.IsMarkedForDelete());
    EXPECT_EQ(blast.mPoints.size(), 1u);

    CBullet slowing;
    slowing.SetVelocity({0.f, 1.f});
    slowing.Arm({.acceleration = -20.f});
    slowing.Update(STEP);
    EXPECT_NEAR(slowing.GetVelocity().y, 0.5f, 1e-5f);
    slowing.Update(STEP);
    slowing.Update(STEP);
    EXPECT_EQ(slowing.GetVelocity(), Vector2<float>(0.f, 0.f));

    // A target within a whole degree of the heading changes nothing.
    CActor target;
    target.SetPosition({0.01f, -5.f}, true);
    CBullet aimed;
    aimed.SetVelocity({0.f, -3.f});
    aimed.Arm({.turningSpeed = 1000.f});
    aimed.SetRotation(17);
    aimed.TurnTowards(&target, STEP);
    EXPECT_EQ(aimed.GetVelocity(), Vector2<float>(0.f, -3.f));
    EXPECT_EQ(aimed.GetRotation(), 17);
}

TEST_F(CollisionsScenarioTest, AMeleeDetectorReachesOnlyWhatLiesInItsCone)
{
    CActor* front = Make<CActor>(L"front", PHYSICAL_MONSTER, {5.f, 3.6f}, 0.5f);
    Make<CActor>(L"behind", PHYSICAL_MONSTER, {5.f, 6.2f}, 0.5f);
    Make<CActor>(L"far", PHYSICAL_MONSTER, {3.f, 3.f}, 0.5f);
    CActor* friendly = Make<CActor>(L"friend", PHYSICAL_PLAYER, {6.2f, 4.2f}, 0.5f);
    CDetector* swing = mPhysicals->CreateDetector(L"");
    swing->SetPosition({5.f, 5.f}, true);
    swing->SetBoundingCircle(2.f);
    swing->SetRotation(0);
    swing->SetCollidingPhysicals(PHYSICAL_MONSTER | PHYSICAL_LAIR)
        ->SetBehaviour(CDetector::BEHAVIOUR_MELEE | CDetector::BEHAVIOUR_COLLECT | CDetector::BEHAVIOUR_APPLY_EFFECT)
        ->SetMeleeAngle(90.f);
    swing->SetFramesToDeath(1);
    Step();
    ASSERT_EQ(swing->GetCollected().size(), 1u);
    EXPECT_EQ(swing->GetCollected()[0], front);
    EXPECT_EQ(friendly->GetPosition(), Vector2<float>(6.2f, 4.2f));
    // One frame: the next Update ends it, and the manager's step after it deletes it.
    Step();
    EXPECT_FALSE(Alive(swing));

    // Within the reach by its circles but not by the melee test: 2.2² = 4.84 > 0.5 + 2².
    CDetector reach;
    reach.SetBoundingCircle(2.f);
    reach.SetMeleeAngle(360.f);
    CActor target;
    target.SetBoundingCircle(0.5f);
    target.SetPosition({0.f, -2.2f}, true);
    EXPECT_FALSE(reach.InMeleeRange(&target));
    target.SetPosition({0.f, -2.1f}, true);
    EXPECT_TRUE(reach.InMeleeRange(&target));
}

// An area cast at the caster's feet lies on the caster's own centre: it touches the caster, whom nothing pushes.
TEST_F(CollisionsScenarioTest, ADetectorCentredOnAPhysicalTouchesIt)
{
    CActor* caster = Make<CActor>(L"caster", PHYSICAL_PLAYER, {5.f, 5.f}, 0.5f);
    CDetector* circle = mPhysicals->CreateDetector(L"");
    circle->SetPosition({5.f, 5.f}, true);
    circle->SetBoundingCircle(3.f);
    circle->SetCollidingPhysicals(PHYSICAL_PLAYER)->SetBehaviour(CDetector::BEHAVIOUR_COLLECT);
    circle->SetFramesToDeath(1);
    Step();
    ASSERT_EQ(circle->GetCollected().size(), 1u);
    EXPECT_EQ(circle->GetCollected()[0], caster);
    EXPECT_EQ(caster->GetPosition(), Vector2<float>(5.f, 5.f));
}

TEST_F(CollisionsScenarioTest, ATalkDetectorFindsTheNonPlayerCharacterAndOpensItsDialog)
{
    struct SDialogs : World::CNoGameHost
    {
        void DisplayDialog(CDialogGraph& dialog) override { mShown = &dialog; }
        CDialogGraph* mShown = nullptr;
    } game;
    World::IGameHost::Install(&game);
    CNPC* npc = Make<CNPC>(L"elder", PHYSICAL_NPC, {4.f, 4.f});
    Make<CActor>(L"orc", PHYSICAL_MONSTER, {4.5f, 4.f});
    CDetector* talk = mPhysicals->CreateDetector(L"");
    talk->SetPosition({5.f, 4.f}, true);
    talk->SetBoundingCircle(2.f);
    talk->SetCollidingPhysicals(PHYSICAL_NPC)->SetBehaviour(CDetector::BEHAVIOUR_TALK);
    talk->SetFramesToDeath(1);
    Step();
    EXPECT_EQ(talk->GetTalkTarget(), npc);
    EXPECT_EQ(game.mShown, nullptr);
    testing::internal::CaptureStderr();
    Step();
    EXPECT_NE(testing::internal::GetCapturedStderr().find("I want to talk to you!"), std::string::npos);
    EXPECT_EQ(game.mShown, &npc->mDialogs);
    World::IGameHost::Install(nullptr);
}

TEST_F(CollisionsScenarioTest, DetectorsKeepTheirHitFlagWhileTouchedAndEndOnTime)
{
    CDetector* spawnPoint = mPhysicals->CreateDetector(L"");
    spawnPoint->SetPosition({5.f, 5.f}, true);
    spawnPoint->SetBoundingCircle(1.f);
    spawnPoint->SetCollidingPhysicals(PHYSICAL_PLAYER | PHYSICAL_MONSTER)->SetBehaviour(CDetector::BEHAVIOUR_HIT_ONCE);
    CActor* monster = Make<CActor>(L"orc", PHYSICAL_MONSTER, {5.5f, 5.f});
    Step(2);
    EXPECT_TRUE(spawnPoint->WasHitLastStep());
    MoveTo(monster, {8.f, 7.f});
    Step();
    EXPECT_TRUE(spawnPoint->WasHitLastStep());
    Step();
    EXPECT_FALSE(spawnPoint->WasHitLastStep());

    CDetector timed;
    timed.SetTimeToDeath(0.03f);
    timed.Update(STEP);
    timed.Update(STEP);
    EXPECT_TRUE(timed.IsActive());
    timed.Update(STEP);
    EXPECT_FALSE(timed.IsActive());
    CDetector none;
    none.SetFramesToDeath(0);
    EXPECT_FALSE(none.IsActive());
}

// The game's detectors draw nothing, for none is given a picture; one that is given a picture shows it where it
// stands, and still senses what touches it.
TEST_F(CollisionsScenarioTest, ADetectorGivenAPictureShowsItAndStillSenses)
{
    CDetector* marker = mPhysicals->CreateDetector(L"");
    marker->SetPosition({5.f, 5.f}, true);
    marker->SetBoundingCircle(1.f);
    marker->SetCollidingPhysicals(PHYSICAL_MONSTER)->SetBehaviour(CDetector::BEHAVIOUR_HIT_ONCE);
    EXPECT_EQ(marker->GetDisplayable(), nullptr);
    marker->SetImage("data/GUI/btn-up.png");
    ASSERT_NE(marker->GetDisplayable(), nullptr);
    Make<CActor>(L"orc", PHYSICAL_MONSTER, {5.5f, 5.f});
    marker->SetPosition({5.5f, 5.f});
    Step(2);
    EXPECT_TRUE(marker->WasHitLastStep());
    EXPECT_EQ(marker->GetDisplayable()->GetPosition(), Vector2<float>(5.5f * TILE_SIZE, 5.f * TILE_SIZE));
}

TEST_F(CollisionsScenarioTest, BulletsPassOpenDoorsAndDyingObstacles)
{
    CDoor* door = mPhysicals->Create<CDoor>(L"door");
    door->SetBoundingRect({1.f, 1.f});
    door->SetPosition({5.5f, 2.5f}, true);
    CObstacle* crate = mPhysicals->Create<CObstacle>(L"crate");
    crate->SetBoundingRect({1.f, 1.f});
    crate->SetPosition({5.5f, 6.5f}, true);
    CCountingEffect arrow;
    auto fire = [&](Vector2<float> at) {
        CBullet* bullet = mPhysicals->CreateBullet(L"");
        bullet->SetBoundingCircle(0.1f);
        bullet->SetPosition(at, true);
        bullet->Arm({.hitMask = CBullet::DEFAULT_HIT_MASK, .hitEffect = &arrow});
        return bullet;
    };
    fire({5.5f, 2.5f});
    Step();
    EXPECT_EQ(arrow.mTargets.size(), 1u);
    door->SetOpened(true);
    CBullet* passing = fire({5.5f, 2.5f});
    Step();
    EXPECT_EQ(arrow.mTargets.size(), 1u);
    EXPECT_TRUE(Alive(passing));

    // Without a death animation an obstacle goes at once; this one plays one, and bullets pass while it dies.
    SAnimation death;
    crate->SetDeathAnimation(&death);
    crate->Kill();
    EXPECT_TRUE(crate->IsDying());
    fire({5.5f, 6.5f});
    Step();
    EXPECT_EQ(arrow.mTargets.size(), 1u);
    EXPECT_FALSE(Alive(crate));

    CObstacle* barrel = mPhysicals->Create<CObstacle>(L"barrel");
    barrel->Kill();
    EXPECT_TRUE(barrel->IsMarkedForDelete());
}

TEST(CMapObjectsTest, DoorsFollowTheirConditionAndPerformTheirEffectOnOpening)
{
    struct CSwitch : CCondition
    {
        bool SpecificCheck() override { return mOn; }
        bool mOn = false;
    };
    CSwitch condition;
    CCountingEffect opened;
    CDoor door;
    door.SetCondition(&condition);
    door.SetOnOpened(&opened);
    door.Update(STEP);
    EXPECT_FALSE(door.LetThrough());
    condition.mOn = true;
    door.Update(STEP);
    EXPECT_TRUE(door.LetThrough());
    EXPECT_EQ(opened.mPoints.size(), 1u);
    condition.mOn = false;
    door.Update(STEP);
    condition.mOn = true;
    door.Update(STEP);
    EXPECT_EQ(opened.mPoints.size(), 2u);

    // Open from the start: no effect; pinned open: the condition no longer counts.
    CDoor early;
    early.SetCondition(&condition);
    early.SetOnOpened(&opened);
    early.Update(STEP);
    EXPECT_EQ(opened.mPoints.size(), 2u);
    CDoor pinned;
    pinned.SetCondition(&condition);
    condition.mOn = false;
    pinned.SetOpened(false);
    pinned.Update(STEP);
    EXPECT_TRUE(pinned.GetOpened());
    pinned.SetOpenedAuto();
    pinned.Update(STEP);
    EXPECT_FALSE(pinned.GetOpened());

    // A door without a condition stays closed until opened.
    CDoor plain;
    plain.Update(STEP);
    EXPECT_FALSE(plain.LetThrough());

    CHook hook;
    EXPECT_EQ(hook.GetCategory(), PHYSICAL_HOOK);
    EXPECT_FALSE(hook.mHasDisplayable);
    EXPECT_NE(hook.GetAppliedEffectContainer(), nullptr);
}

} // namespace
