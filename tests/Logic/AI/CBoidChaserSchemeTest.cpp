// Flocking: who counts as a neighbour (range, heading, the dead, itself), the steering rules on small fixtures,
// neighbours found through the member grid equal to a walk over the whole flock, the flock's centre and spread,
// and the plain boids scheme's alignment, cohesion and separation.

#include "AITestWorld.h"
#include "Logic/AI/CActorFlock.h"
#include "Logic/AI/CBoidChaserScheme.h"
#include "Logic/AI/CBoidsScheme.h"
#include "Utils/AIGeometry.h"
#include "Utils/CRandomGenerator.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

class BoidChaserSchemeTest : public AITestWorld
{
protected:
    void SetUp() override
    {
        AITestWorld::SetUp();
        mBoids = dynamic_cast<CBoidChaserScheme*>(mSchemes->GetScheme(L"boid-chaser"));
        ASSERT_NE(mBoids, nullptr);
    }
    // A flock member of base radius 0.5 (neighbour range 1) moving with the velocity.
    CEnemy* Member(Vector2f position, Vector2f velocity = Vector2f(1.f, 0.f))
    {
        CEnemy* enemy = Enemy(position, L"boid-chaser", 0.5f, 2.f);
        enemy->SetVelocity(velocity);
        return enemy;
    }
    std::vector<CActor*> Neighbours(CEnemy* enemy)
    {
        std::vector<CActor*> found;
        mBoids->GetNeighbours(enemy->GetAI(), found);
        return found;
    }
    CBoidChaserScheme* mBoids = nullptr;
};

TEST_F(BoidChaserSchemeTest, NeighboursAreLivingMembersInRangeHeadingAlike)
{
    CEnemy* actor = Member(Vector2f(10.f, 10.f));
    CEnemy* atRange = Member(Vector2f(11.f, 10.f), Vector2f(0.5f, 0.f));
    Member(Vector2f(11.001f, 10.5f), Vector2f(0.5f, 0.f)); // beyond
    CEnemy* dead = Member(Vector2f(10.f, 10.5f), Vector2f(0.5f, 0.f));
    dead->Kill();
    // The heading test compares the angle of the actor's velocity with that of the difference of velocities:
    // a difference straight up (x 0, y below 0) counts as three quarters of a turn and fails, and so does no
    // difference at all.
    CEnemy* faster = Member(Vector2f(9.5f, 10.f), Vector2f(1.f, 1.f));
    Member(Vector2f(10.5f, 10.f), Vector2f(1.f, 0.f));
    CEnemy* slower = Member(Vector2f(10.f, 9.5f), Vector2f(3.f, 0.f));
    const std::vector<CActor*> found = Neighbours(actor);
    EXPECT_NE(std::find(found.begin(), found.end(), atRange), found.end());
    EXPECT_NE(std::find(found.begin(), found.end(), slower), found.end());
    EXPECT_EQ(std::find(found.begin(), found.end(), faster), found.end());
    EXPECT_EQ(std::find(found.begin(), found.end(), dead), found.end());
    EXPECT_EQ(std::find(found.begin(), found.end(), actor), found.end());
    EXPECT_EQ(found.size(), 2u);
}

TEST_F(BoidChaserSchemeTest, RulesSteerOnFixtures)
{
    CEnemy* actor = Member(Vector2f(10.f, 10.f), Vector2f(1.f, 0.f));
    CEnemy* other = Member(Vector2f(10.f, 10.8f), Vector2f(0.f, 1.f));
    CActorAI* ai = actor->GetAI();
    const std::vector<CActor*> neighbours{other};

    // Rule 0: 0.4 x speed 2 away from the waypoint, toward (and past) the actor.
    ai->mData.mWaypoint = Vector2f(10.f, 10.5f);
    Vector2f point = ai->mData.mWaypoint;
    mBoids->Rule0_EatThePlayer(ai, point, 0.4f);
    EXPECT_NEAR(point.y, 9.7f, 1e-5f);

    // Rule 1: toward the neighbours' mean velocity.
    point = Vector2f(0.f, 0.f);
    mBoids->Rule1_MoveLikeOthers(ai, point, neighbours, 0.2f);
    EXPECT_NEAR(point.x, -0.2f, 1e-6f);
    EXPECT_NEAR(point.y, 0.2f, 1e-6f);

    // Rule 2 with one neighbour: it is at the mean distance, so nothing.
    point = Vector2f(0.f, 0.f);
    mBoids->Rule2_BeInCenter(ai, point, neighbours, 0.2f);
    EXPECT_NEAR(AIGeometry::Length(point), 0.f, 1e-6f);

    // Rule 3: 0.8 apart with a safe distance of 1.25 pushes away by 0.2 x 0.45.
    point = Vector2f(0.f, 0.f);
    mBoids->Rule3_KeepSafeDistance(ai, point, neighbours, 0.2f, 1.25f);
    EXPECT_NEAR(point.y, -0.09f, 1e-5f);

    // Rule 4: a wall within r x 2.5 / 2 pushes 1.5 times as hard.
    Wall(Vector2f(10.2f, 9.8f), Vector2f(10.6f, 10.2f));
    mMaps->GetSceneManager()->Initialize(Vector2i(20, 20));
    mMaps->GetSceneManager()->AddSceneNode(mWalls.back()->GetSceneNode());
    mMaps->GetSceneManager()->UpdateScene();
    point = Vector2f(0.f, 0.f);
    mBoids->Rule4_AvoidObstacles(ai, point, 0.2f, 2.5f);
    EXPECT_NEAR(point.x, -0.2f * 1.5f * (2.5f - 0.4f), 1e-4f);
}

TEST_F(BoidChaserSchemeTest, GridNeighboursEqualAWalkOverTheWholeFlock)
{
    // The same flock laid out again: crowded on the map, across both axes' zero (cells below zero sort apart),
    // left of zero only, and spread so far that the grid has many more columns than members.
    struct SLayout
    {
        Vector2f corner;
        float side;
    };
    const SLayout layouts[] = {
        {Vector2f(5.f, 5.f), 12.f},
        {Vector2f(-6.f, -6.f), 12.f},
        {Vector2f(-9.f, 5.f), 12.f},
        {Vector2f(3.f, 3.f), 3000.f},
    };
    CRandomGenerator scatter(7);
    std::vector<CEnemy*> flock;
    for (int i = 0; i < 200; ++i)
        flock.push_back(Member(Vector2f(0.f, 0.f)));
    flock[3]->Kill();
    const float range = 1.f;
    for (const SLayout& layout : layouts) {
        SCOPED_TRACE(layout.side);
        for (CEnemy* member : flock) {
            const float u = scatter.Fraction();
            const float v = scatter.Fraction();
            const float a = scatter.Uniform(0.f, 6.283f);
            member->SetPosition(layout.corner + Vector2f(u, v) * layout.side);
            member->SetVelocity(Vector2f(std::cos(a), std::sin(a)));
        }
        mBoids->Update(DT);
        for (size_t i = 0; i < flock.size(); ++i) {
            CEnemy* actor = flock[i];
            std::vector<CActor*> expected;
            for (const auto& member : mBoids->GetMainFlock().GetMembers()) {
                CActor* other = member->mActor;
                if (other == actor || other->IsDead())
                    continue;
                if (AIGeometry::LengthSquared(other->GetPosition() - actor->GetPosition()) > range * range)
                    continue;
                const Vector2f own = actor->GetVelocity();
                if (std::fabs(AIGeometry::HeadingAngle(own) - AIGeometry::HeadingAngle(own - other->GetVelocity())) <
                    2.3561945f)
                    expected.push_back(other);
            }
            ASSERT_EQ(Neighbours(actor), expected) << "member " << i;
            // Members move between two flock steps: the grid still finds them. Also one thrown tiles away after the
            // grid was built (a knock-back, a console line), whether it has asked for its neighbours yet or not.
            actor->SetPosition(actor->GetPosition() + actor->GetVelocity() * (2.f * DT));
            if (i % 25 == 0) {
                CEnemy* thrown = flock[(i * 7 + 3) % flock.size()];
                thrown->SetPosition(thrown->GetPosition() + Vector2f(i % 2 ? 3.f : -2.f, 2.5f));
            }
        }
    }
}

// Between two flock steps a member may leave and another come in its place: a query then reads the newcomer, not
// the actor the member grid was built with.
TEST_F(BoidChaserSchemeTest, NeighboursFollowAMemberPutInAnothersPlaceWithinAStep)
{
    CEnemy* actor = Member(Vector2f(10.f, 10.f));
    CEnemy* leaving = Member(Vector2f(10.5f, 10.f), Vector2f(0.5f, 0.f));
    ASSERT_EQ(Neighbours(actor), std::vector<CActor*>{leaving});
    CActorFlock& flock = mBoids->GetMainFlock();
    ASSERT_EQ(flock.GetMembers().size(), 2u);
    flock.RemoveActor(1);
    leaving->SetPosition(Vector2f(50.f, 50.f));
    CEnemy* coming = Member(Vector2f(10.5f, 10.f), Vector2f(0.5f, 0.f));
    ASSERT_EQ(flock.GetMembers().size(), 2u);
    EXPECT_EQ(Neighbours(actor), std::vector<CActor*>{coming});
}

TEST_F(BoidChaserSchemeTest, FlockCentreSpreadAndMembership)
{
    CEnemy* a = Member(Vector2f(0.f, 0.f));
    CEnemy* b = Member(Vector2f(4.f, 0.f));
    mBoids->RegisterAI(b->GetAI());
    CActorFlock& flock = mBoids->GetMainFlock();
    EXPECT_EQ(flock.GetMembers().size(), 3u); // registering twice makes two entries
    mBoids->UnregisterAI(Enemy(Vector2f(1.f, 1.f))->GetAI());
    EXPECT_EQ(mBoids->GetRegisteredAIs().size(), 3u);
    flock.Update(DT);
    EXPECT_NEAR(flock.GetCentre().x, 8.f / 3.f, 1e-5f);
    mPhysicals->DestroyPhysical(b);
    a->Kill(); // dead but still a member
    mBoids->Update(DT);
    EXPECT_EQ(flock.GetMembers().size(), 1u);
    EXPECT_EQ(flock.GetCentre(), Vector2f(0.f, 0.f));
    EXPECT_FLOAT_EQ(flock.GetSpread(), 0.f);
    EXPECT_EQ(mBoids->GetRegisteredAIs().size(), 1u);
}

// Merging takes the other flock's members in and deletes it; its members then name this flock. A flock never
// splits.
TEST_F(BoidChaserSchemeTest, AMergedFlockHandsOverItsMembersAndGoes)
{
    CEnemy* a = Enemy(Vector2f(0.f, 0.f));
    CEnemy* b = Enemy(Vector2f(4.f, 0.f));
    CEnemy* c = Enemy(Vector2f(2.f, 3.f));
    CActorFlock flock;
    flock.AddActor(c->GetAI());
    auto* other = new CActorFlock;
    other->AddActor(a->GetAI());
    other->AddActor(b->GetAI());
    ASSERT_EQ(a->GetAI()->mData.mFlock, other);
    flock.Merge(other);
    EXPECT_EQ(flock.GetMembers().size(), 3u);
    for (CEnemy* member : {a, b, c})
        EXPECT_EQ(member->GetAI()->mData.mFlock, &flock);
    EXPECT_EQ(flock.GetCentre(), Vector2f(2.f, 1.f));
    EXPECT_GT(flock.GetSpread(), 0.f);

    const unsigned membership = flock.GetMembership();
    flock.Merge(nullptr);
    flock.Merge(&flock);
    EXPECT_EQ(flock.Split(), 0);
    EXPECT_EQ(flock.GetMembers().size(), 3u);
    EXPECT_EQ(flock.GetMembership(), membership);
}

TEST_F(BoidChaserSchemeTest, ChasingFlockMembersSteerAndTheFlockPicksATarget)
{
    Build(Vector2i(30, 30));
    CPlayer* player = Player(0, Vector2f(20.f, 10.f));
    Build(Vector2i(30, 30));
    CEnemy* lone = Member(Vector2f(14.f, 14.f));
    CEnemy* first = Member(Vector2f(14.f, 10.f));
    CEnemy* second = Member(Vector2f(14.f, 10.6f), Vector2f(0.5f, 0.f));
    mBoids->Update(DT);
    EXPECT_EQ(mBoids->GetMainFlock().mAIData.mTarget.Get(), player);
    // Alone, the waypoint is the chaser's own; in company it is bent.
    lone->GetAI()->Update(DT);
    EXPECT_FLOAT_EQ(lone->GetAI()->mData.mWaypointTolerance, -lone->GetCircleRadius());
    first->GetAI()->Update(DT);
    EXPECT_FLOAT_EQ(first->GetAI()->mData.mWaypointTolerance, first->GetCircleRadius());
    (void)second;
}

using BoidsSchemeTest = WorldFixture;

TEST_F(BoidsSchemeTest, AlignmentCohesionAndSeparationOnFixtures)
{
    CBoidsScheme boids;
    EXPECT_EQ(boids.GetName(), "CBoidGroup");
    auto make = [](Vector2f position, Vector2f velocity) {
        auto* enemy = new CEnemy;
        enemy->mStats.SetBaseAspect(Aspects::radius, 1.f);
        enemy->SetPosition(position, true);
        enemy->SetVelocity(velocity);
        return enemy;
    };
    std::unique_ptr<CEnemy> actor(make(Vector2f(0.f, 0.f), Vector2f(1.f, 0.f)));
    std::unique_ptr<CEnemy> near(make(Vector2f(0.f, 0.5f), Vector2f(0.f, 0.f)));
    std::unique_ptr<CEnemy> edge(make(Vector2f(0.f, -1.f), Vector2f(0.f, 0.f)));
    std::unique_ptr<CEnemy> far(make(Vector2f(1.01f, 0.f), Vector2f(0.f, 0.f)));
    for (CEnemy* e : {actor.get(), near.get(), edge.get(), far.get()})
        boids.RegisterAI(e->GetAI());
    EXPECT_EQ(boids.GetNeighbours(actor.get(), 1.f, 2.3561945f), (std::vector<CActor*>{near.get(), edge.get()}));
    boids.UnregisterAI(far->GetAI());
    EXPECT_EQ(boids.GetActors().size(), 3u);

    CActorAIData& ai = actor->GetAI()->mData;
    boids.UpdateAI(&ai, 0.025f);
    // Alignment: 0.1 x ((0, 0) - (1, 0)); cohesion: distances 0.5 and 1 around a mean of 0.75 pull toward the
    // far one and push from the near one; separation keeps each 1 tile away.
    const Vector2f alignment(-0.1f, 0.f);
    const Vector2f cohesion = Vector2f(0.f, 0.5f) * (0.1f * -0.25f / 0.5f) + Vector2f(0.f, -1.f) * (0.1f * 0.25f);
    const Vector2f separation = -(Vector2f(0.f, 1.f) - Vector2f(0.f, 0.5f)) * 0.1f;
    const Vector2f expected = Vector2f(1.f, 0.f) + alignment + cohesion + separation;
    EXPECT_EQ(ai.mMoveMode, CActorAIData::MOVE_TO_WAYPOINT);
    EXPECT_NEAR(ai.mWaypoint.x, expected.x, 1e-5f);
    EXPECT_NEAR(ai.mWaypoint.y, expected.y, 1e-5f);
    EXPECT_FLOAT_EQ(ai.mWaypointTolerance, 0.f);
}

} // namespace
