// The rules of the particle affectors.

#include "Logic/CPhysical.h"
#include "Rendering/Particles/Affectors/CFooAffector.h"
#include "Rendering/Particles/Affectors/CIncremental.h"
#include "Rendering/Particles/Affectors/CMerge.h"
#include "Rendering/Particles/Affectors/CMerge3.h"
#include "Rendering/Particles/Affectors/CPointMass.h"
#include "Rendering/Particles/Affectors/CRandom.h"
#include "Rendering/Particles/Affectors/CSprayAffector.h"
#include "Rendering/Particles/CParticle.h"
#include "EngineTest.h"
#include "TestSupport.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

// Applies single affectors to hand-made particles and checks the arithmetic of each, with no
// manager, emitter or particle file involved. Living supplies a particle of life 0.5 and velocity
// (3, 4); a test sets the public fields of an affector, calls Modify with a time step in seconds
// and compares the particle afterwards. The expected numbers also rest on the particle's defaults
// of position zero, rotation 0 and size 1, so changing those breaks these tests.
part::CParticle Living()
{
    part::CParticle p;
    p.mLife = 0.5f;
    p.mVelocity = Vector2<float>(3.f, 4.f);
    return p;
}

using Affectors = TestSupport::EngineTest;

// Velocity and gravity are both plain drifts in pixels per second: two steps of 0.1 s give 10 *
// 0.2 = 2 across and 5 * 0.2 = 1 down. Gravity does not build up from step to step.
TEST_F(Affectors, IncrementalDriftsWithoutAccelerating)
{
    part::affector::CIncremental a;
    a.mVelocity = Vector2<float>(10.f, 0.f);
    a.mGravity = Vector2<float>(0.f, 5.f);
    part::CParticle p = Living();
    a.Modify(p, 0.1f);
    a.Modify(p, 0.1f);
    EXPECT_NEAR(p.mPosition.x, 2.f, 1e-5f);
    EXPECT_NEAR(p.mPosition.y, 1.f, 1e-5f);
    EXPECT_EQ(p.mVelocity, Vector2<float>(3.f, 4.f)) << "the particle's own velocity is untouched";
}

TEST_F(Affectors, IncrementalRatesAndLifeClamp)
{
    struct Case
    {
        float lifeRate;
        int steps;
        float expectedLife;
    };
    // The life rate is a decay, so a negative one lengthens life. At -5 each step adds 0.5 and
    // life stops at 1; at 5 it loses 0.5 a step and stops at -1; at 1 a single step leaves 0.5 -
    // 0.1 = 0.4.
    const Case cases[] = {{-5.f, 10, 1.f}, {5.f, 10, -1.f}, {1.f, 1, 0.4f}};
    for (const Case& c : cases) {
        part::affector::CIncremental a;
        a.mLife = c.lifeRate;
        a.mRotation = 90.f;
        a.mSize = 2.f;
        part::CParticle p = Living();
        for (int i = 0; i < c.steps; ++i)
            a.Modify(p, 0.1f);
        EXPECT_NEAR(p.mLife, c.expectedLife, 1e-5f) << "rate " << c.lifeRate;
        EXPECT_NEAR(p.mRotation, 9.f * static_cast<float>(c.steps), 1e-3f);
        EXPECT_NEAR(p.mSize, 1.f + 0.2f * static_cast<float>(c.steps), 1e-4f);
    }
}

TEST_F(Affectors, RandomRatesStayWithinTheirBoundsAndVaryFromStepToStep)
{
    part::affector::CRandom a;
    a.mSizeMin = 1.f;
    a.mSizeMax = 3.f;
    a.mVelocityMin = Vector2<float>(-2.f, 10.f);
    a.mVelocityMax = Vector2<float>(2.f, 20.f);
    float lowest = 1e9f, highest = -1e9f;
    for (int i = 0; i < 200; ++i) {
        part::CParticle p = Living();
        // With a step of one second the change equals the rate that was drawn, so size minus its
        // starting value of 1 can be held against the bounds directly.
        a.Modify(p, 1.f);
        const float rate = p.mSize - 1.f;
        lowest = std::min(lowest, rate);
        highest = std::max(highest, rate);
        EXPECT_GE(p.mPosition.x, -2.f);
        EXPECT_LE(p.mPosition.x, 2.f);
        EXPECT_GE(p.mPosition.y, 10.f);
        EXPECT_LE(p.mPosition.y, 20.f);
        EXPECT_NEAR(p.mLife, 0.5f - 0.001f, 1e-6f) << "default life rate 0.001";
    }
    EXPECT_GE(lowest, 1.f);
    EXPECT_LE(highest, 3.f);
    // Equal extremes would mean that one rate was drawn and then reused for every step.
    EXPECT_LT(lowest, highest);
}

TEST_F(Affectors, SprayReplacesTheVelocityInProportionToTheStep)
{
    part::affector::CSprayAffector random;
    for (int i = 0; i < 100; ++i) {
        part::CParticle p = Living();
        random.Modify(p, 0.025f);
        EXPECT_LE(std::fabs(p.mVelocity.x), 25.0001f);
        EXPECT_LE(std::fabs(p.mVelocity.y), 25.0001f);
        // The speed is the bound times the step times 1000, here 1 * 0.025 * 1000 = 25, whatever
        // the direction. Nothing of the old (3, 4) is left.
        EXPECT_NEAR(std::hypot(p.mVelocity.x, p.mVelocity.y), 25.f, 1e-3f) << "bounds 1..1: a circle of 25";
    }

    part::affector::CSprayAffector along;
    // Without a random direction the particle's own rotation steers the spray, sine for x and
    // cosine for y. Equal bounds fix the draw, and 0.01 * 1000 gives the factor 10.
    along.mRandomDirection = false;
    along.mMinX = along.mMaxX = 2.f;
    along.mMinY = along.mMaxY = 3.f;
    part::CParticle p = Living();
    p.mRotation = 0.5f; // used as radians
    along.Modify(p, 0.01f);
    EXPECT_NEAR(p.mVelocity.x, 2.f * std::sin(0.5f) * 10.f, 1e-4f);
    EXPECT_NEAR(p.mVelocity.y, 3.f * std::cos(0.5f) * 10.f, 1e-4f);
}

TEST_F(Affectors, PointMassPullsWithinItsFieldAndCapsInsideTheInnerRadius)
{
    CPhysical physical;
    physical.SetPosition(Vector2<float>(10.f, 10.f));
    part::affector::CPointMass a;
    a.mStrength = 9.f;
    // Both limits are squared distances in tiles, so the field reaches from 1 to 4 tiles.
    a.mMinDistance2 = 1.f;
    a.mMaxDistance2 = 16.f;
    a.AddPhysical(&physical);

    struct Case
    {
        float tilesLeft; // particle this far to the left of the physical
        float expectedPull;
    };
    // Strength / 9 at 3 tiles, strength / 1 inside the inner radius, nothing beyond the outer one.
    const Case cases[] = {{3.f, 1.f}, {0.5f, 9.f}, {5.f, 0.f}, {0.f, 0.f}};
    for (const Case& c : cases) {
        part::CParticle p = Living();
        p.mVelocity = Vector2<float>();
        // The particle is placed in pixels and the physical in tiles: 3 tiles to the left is (10 -
        // 3) * 64 = 448.
        p.mPosition = Vector2<float>((10.f - c.tilesLeft) * 64.f, 640.f);
        a.Modify(p, 1.f);
        EXPECT_NEAR(p.mVelocity.x, c.expectedPull, 1e-4f) << c.tilesLeft << " tiles";
        EXPECT_NEAR(p.mVelocity.y, 0.f, 1e-6f);
    }

    a.mPhysicals.push_back(nullptr);
    part::CParticle p = Living();
    a.Modify(p, 1.f);
    EXPECT_EQ(a.mPhysicals.size(), 1u) << "null entries are dropped";
    a.RemovePhysical(&physical);
    EXPECT_TRUE(a.mPhysicals.empty());
}

// Only the strength is set, and without distances even 100 must leave the velocity alone.
TEST_F(Affectors, PointMassWithDefaultFieldHasNoEffect)
{
    CPhysical physical;
    part::affector::CPointMass a;
    a.mStrength = 100.f;
    a.AddPhysical(&physical);
    part::CParticle p = Living();
    p.mPosition = Vector2<float>(10.f, 0.f);
    a.Modify(p, 1.f);
    EXPECT_EQ(p.mVelocity, Vector2<float>(3.f, 4.f));
}

TEST_F(Affectors, MergesApplyTheirPartsInOrder)
{
    part::affector::CSprayAffector spray;
    part::affector::CIncremental drift;
    drift.mVelocity = Vector2<float>(100.f, 0.f);
    part::affector::CFooAffector foo;
    // The parts live on the stack and drift is later used twice in one merge, so a merge must not
    // delete what it is given.
    part::affector::CMerge merge(&spray, &drift);
    part::CParticle p = Living();
    merge.Modify(p, 0.01f);
    // The spray replaced the velocity before the drift moved the particle by exactly 1 pixel.
    EXPECT_NEAR(p.mPosition.x, 1.f, 1e-5f);
    EXPECT_NEAR(std::hypot(p.mVelocity.x, p.mVelocity.y), 10.f, 1e-3f);

    part::affector::CMerge3 merge3(&drift, &foo, &drift);
    part::CParticle q = Living();
    merge3.Modify(q, 0.01f);
    // Both uses of drift count, 1 pixel each, and foo between them adds nothing.
    EXPECT_NEAR(q.mPosition.x, 2.f, 1e-5f);
    EXPECT_EQ(merge3.AffectorName(), "Merge3");
    EXPECT_EQ(foo.AffectorName(), "Foo");
}

} // namespace
