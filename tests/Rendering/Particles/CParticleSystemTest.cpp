// Live particle systems: the emission schedule, the life of a system, detaching and the slot counters.

#include "Logic/CPhysical.h"
#include "Logic/CPhysicalManager.h"
#include "Rendering/Particles/Affectors/CPointMass.h"
#include "Rendering/Particles/CParticle.h"
#include "Rendering/Particles/CParticleManager.h"
#include "Rendering/Particles/CParticlePool.h"
#include "Rendering/Particles/CParticleSystem.h"
#include "Rendering/Particles/CSpriteRenderer.h"
#include "Rendering/Particles/Emitters/CEmiter.h"
#include "EngineTest.h"
#include "TestSupport.h"
#include "Utils/StringUtils.h"

#include <gtest/gtest.h>

namespace {

// Moves emitters and whole particle systems forward in fixed steps of 0.025 s and checks how many
// slots are in use, which state a system is in and when it disappears. The Emitter tests call Emit
// on a plain array of slots, while the others load templates, add a system through the manager and
// drive it with Update. A system emits while alive, turns to ending when its emission time is
// over, and is removed once its particles are dead or its slots are empty. The expected step
// counts follow from the step length, so changing STEP means working them out again.
constexpr float STEP = 0.025f;

std::uint64_t H(const std::string& name)
{
    return StringUtils::GetStringHash(name);
}

// Holds the loaded manager and helpers for adding and finding systems. The systems belong to the
// manager, which may delete them during any Update, so a test keeps only borrowed pointers.
class ParticleSystems : public TestSupport::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // The renderer comes first, because texture ranges are checked against its pictures while
        // the particle file is read.
        part::renderer::CSpriteRenderer::GetSingleton()->LoadConfiguration(BRANNOC_FIXTURES
                                                                           "/Rendering/Particles/renderer2.xml");
        mManager = part::CParticleManager::GetSingleton();
        ASSERT_TRUE(mManager->LoadConfiguration(BRANNOC_FIXTURES "/Rendering/Particles/systems.xml"));
    }

    // A new system of the template, fixed at (1, 2) tiles unless told otherwise.
    part::CParticleSystem* Add(const std::string& name, float duration, bool place = true)
    {
        EXPECT_TRUE(mManager->QuickAddParticleSystem(H(name), duration));
        part::CParticleSystem* system = mManager->GetLastSystem();
        if (place)
            static_cast<part::emiter::CEmiter*>(system->GetEmiter())->SetPosition(Vector2<float>(1.f, 2.f));
        return system;
    }

    // Compares addresses only and never reads through the pointer, so it may be asked about a
    // system that has already been deleted.
    bool Alive(part::CParticleSystem* system) const
    {
        for (part::CParticleSystem* s : mManager->GetSystems())
            if (s == system)
                return true;
        return false;
    }

    part::CParticleManager* mManager = nullptr;
};

TEST(Emitter, EmissionScheduleGrowsTheSlotsInUse)
{
    struct Case
    {
        float speed;
        int steps;
        unsigned expected;
    };
    // One slot per 0.025 s step at speed 0.01 (0.025 - 8 * 0.01 is clamped to 0); at 0.0001 a fresh emitter
    // fills four slots in one step; never more than the total.
    const Case cases[] = {{0.01f, 1, 1}, {0.01f, 3, 3}, {0.0001f, 1, 4}, {0.01f, 20, 8}};
    for (const Case& c : cases) {
        part::emiter::SEmiterTemplate t;
        t.mSpeed = c.speed;
        t.mLifeMin = t.mLifeMax = 1.f;
        part::emiter::CEmiter emiter(t, Vector2<float>(1.f, 2.f));
        part::CParticle slots[8];
        unsigned active = 0;
        // Emit returns the new number of slots in use, which has to be passed back in on the next
        // call; the slots belong to the caller.
        for (int i = 0; i < c.steps; ++i)
            active = emiter.Emit(slots, active, 8, STEP);
        EXPECT_EQ(active, c.expected) << "speed " << c.speed << " steps " << c.steps;
        for (unsigned i = 0; i < active; ++i) {
            // The emitter stands at (1, 2) tiles, which is 64 and 128 pixels.
            EXPECT_EQ(slots[i].mPosition, Vector2<float>(64.f, 128.f));
            EXPECT_EQ(slots[i].mColor.a, 255);
        }
    }
}

// The particle file refuses a speed of 0, but SetSpeed can still set one. Emit then has to come
// back without filling any slot.
TEST(Emitter, SpeedOfZeroSetAtRunTimeEmitsNothingAndReturns)
{
    part::emiter::SEmiterTemplate t;
    part::emiter::CEmiter emiter(t, Vector2<float>());
    emiter.SetSpeed(0.f);
    part::CParticle slots[4];
    EXPECT_EQ(emiter.Emit(slots, 0, 4, STEP), 0u);
}

TEST(Emitter, DetachedOrLostPhysicalEmitsNothing)
{
    part::emiter::SEmiterTemplate t;
    part::CParticle slots[4];
    part::emiter::CEmiter detached(t);
    // Two slots are passed in as used and the answer is still 0: without a place the emitter gives
    // up the whole count.
    EXPECT_EQ(detached.Emit(slots, 2, 4, STEP), 0u);
    EXPECT_FALSE(detached.IsDetached()) << "never placed: it may still be";
    part::emiter::CEmiter lost(t, static_cast<const CPhysical*>(nullptr));
    EXPECT_EQ(lost.Emit(slots, 2, 4, STEP), 0u);
    // An emitter whose physical is gone counts as detached for good, unlike one that was never
    // placed. This difference decides whether its system may end.
    EXPECT_TRUE(lost.IsDetached());
}

TEST_F(ParticleSystems, ShortEmissionEmitsInTheFirstStepThenEndsWithItsParticles)
{
    part::CParticleSystem* system = Add("burst", 0.01f);
    // The emission time of 0.01 s is shorter than one step, yet the first step still emits before
    // the system turns to ending.
    mManager->Update(STEP);
    EXPECT_EQ(system->AliveParticles(), 4u);
    EXPECT_EQ(system->GetState(), part::State::SS_ENDING);
    for (int i = 0; i < 3; ++i)
        mManager->Update(STEP);
    // This is the fourth step, and life has just run out: 1 - 4 * 0.25 = 0. The count drops only
    // in a later step.
    EXPECT_EQ(system->AliveParticles(), 4u) << "no emission after the first step";
    // Life 1 at a decay of 10 per second: dead after four steps, the system goes in the step that sees it.
    for (int i = 0; i < 3 && Alive(system); ++i)
        mManager->Update(STEP);
    EXPECT_FALSE(Alive(system));
}

TEST_F(ParticleSystems, DeadParticlesTurnInvisibleAndAreRespawnedWhileAlive)
{
    part::CParticleSystem* system = Add("steady", 0.f);
    EXPECT_GE(system->GetDuration(), 10.f) << "no duration given: 10 to 15 s";
    EXPECT_LE(system->GetDuration(), 15.f);
    for (int i = 0; i < 4; ++i)
        mManager->Update(STEP);
    // The reference points into the system's own slots, so it is good only while the system
    // exists.
    const part::CParticle& first = system->GetParticles()[0];
    // A slot already ages in the step that fills it, so four steps at 0.25 use up its life of 1.
    EXPECT_LE(first.mLife, 0.f);
    EXPECT_EQ(first.mColor.a, 0);
    EXPECT_EQ(first.mTexture, 1u) << "equal texture bounds give that picture";
    // The fifth step finds the dead slot and fills it again, since the system is still emitting.
    mManager->Update(STEP);
    EXPECT_GT(system->GetParticles()[0].mLife, 0.f);
    EXPECT_EQ(system->GetState(), part::State::SS_ALIVE);
}

// The age counts the time spent emitting; setting it back to none gives the system its whole emission time again.
TEST_F(ParticleSystems, ResettingTheAgeRestartsTheEmissionTime)
{
    // An emission time of 0.1 s is four steps long; the two steps before the reset would use up
    // half of it.
    part::CParticleSystem* system = Add("steady", 0.1f);
    mManager->Update(STEP);
    mManager->Update(STEP);
    EXPECT_FLOAT_EQ(system->GetSystemAge(), 2 * STEP);
    system->ResetSystemAge();
    EXPECT_EQ(system->GetSystemAge(), 0.f);
    for (int i = 0; i < 3; ++i)
        mManager->Update(STEP);
    EXPECT_EQ(system->GetState(), part::State::SS_ALIVE) << "five steps in all, but only three since the reset";
    // Five steps since the reset make 0.125 s. Stopping at four would land on the limit itself,
    // where rounding decides.
    mManager->Update(STEP);
    mManager->Update(STEP);
    EXPECT_EQ(system->GetState(), part::State::SS_ENDING);
    // The box is all zeros even though the system has been emitting, so it says nothing about
    // where the particles are.
    const Rect<float> box = system->GetBoundingBox();
    EXPECT_EQ(box.Left, 0.f);
    EXPECT_EQ(box.Top, 0.f);
    EXPECT_EQ(box.Right, 0.f);
    EXPECT_EQ(box.Bottom, 0.f);
}

// Its owner may still place it: until then it emits nothing and stays, even past its emission time.
TEST_F(ParticleSystems, NeverPlacedSystemEmitsNothingAndStays)
{
    // The emission time is two steps and the test runs ten. The state does change to ending, but a
    // system that was never placed is not removed.
    part::CParticleSystem* system = Add("steady", 0.05f, false);
    for (int i = 0; i < 10; ++i)
        mManager->Update(STEP);
    ASSERT_TRUE(Alive(system));
    EXPECT_EQ(system->AliveParticles(), 0u);
    EXPECT_EQ(system->GetState(), part::State::SS_ENDING);
    EXPECT_FALSE(system->GetEmiter()->IsDetached());
}

TEST_F(ParticleSystems, DetachedSystemEndsOnceItsParticlesAreDead)
{
    CPhysical* physical = CPhysicalManager::GetSingleton()->Create<CPhysical>(L"carrier");
    ASSERT_TRUE(mManager->AddParticleSystem(H("long"), physical, 0.f));
    part::CParticleSystem* system = mManager->GetLastSystem();
    for (int i = 0; i < 3; ++i)
        mManager->Update(STEP);
    EXPECT_EQ(system->AliveParticles(), 3u);

    // The emitter follows the physical by pointer, so destroying it must detach the emitter before
    // the next step.
    CPhysicalManager::GetSingleton()->DestroyPhysical(physical);
    mManager->Update(STEP);
    ASSERT_TRUE(Alive(system)) << "particles already alive live out their life";
    // The count is what the emitter returned, and that is 0 once detached, although the particles
    // themselves are still living.
    EXPECT_EQ(system->AliveParticles(), 0u);
    // Life 1 at 0.1 per second: ten seconds.
    for (int i = 0; i < 400 && Alive(system); ++i)
        mManager->Update(STEP);
    // With the four steps above, the loop reaches step 404. The last particle, born in step 3,
    // needs 400 steps to die. That is about 10.1 s, so the system goes because it is detached,
    // even if its emission time was drawn longer.
    EXPECT_FALSE(Alive(system));
}

TEST_F(ParticleSystems, SystemWithoutSlotsEndsAfterItsEmissionTime)
{
    // This emitter has a place but no slots, so there is nothing to wait for and the system may go
    // when its time is up.
    part::CParticleSystem* system = Add("empty", 0.05f);
    for (int i = 0; i < 4; ++i)
        mManager->Update(STEP);
    EXPECT_FALSE(Alive(system));
}

TEST_F(ParticleSystems, RemoveFromPhysicalDetachesOnlyTheGivenHandle)
{
    CPhysical* physical = CPhysicalManager::GetSingleton()->Create<CPhysical>(L"carrier");
    ASSERT_TRUE(mManager->AddParticleSystem(H("long"), physical, 0.f));
    auto* longEmiter = static_cast<part::emiter::CEmiter*>(mManager->GetLastSystem()->GetEmiter());
    ASSERT_TRUE(mManager->AddParticleSystem(H("other-long"), physical, 0.f));
    auto* otherEmiter = static_cast<part::emiter::CEmiter*>(mManager->GetLastSystem()->GetEmiter());

    // The handle picks out one system on the physical; the other must go on following it.
    mManager->RemoveFromPhysical(physical, H("other-long"));
    EXPECT_EQ(longEmiter->GetMode(), part::emiter::CEmiter::MODE_FOLLOW);
    EXPECT_EQ(otherEmiter->GetMode(), part::emiter::CEmiter::MODE_DETACHED);
    // A handle of 0 means every system on the physical, whatever its template.
    mManager->RemoveFromPhysical(physical, 0);
    EXPECT_EQ(longEmiter->GetMode(), part::emiter::CEmiter::MODE_DETACHED);
    EXPECT_EQ(longEmiter->GetPhysical(), nullptr);
}

TEST_F(ParticleSystems, DestroyedPhysicalLeavesEveryPointMass)
{
    CPhysical* physical = CPhysicalManager::GetSingleton()->Create<CPhysical>(L"magnet");
    physical->SetPosition(Vector2<float>(3.f, 2.f));
    auto* pull = dynamic_cast<part::affector::CPointMass*>(mManager->FindAffector(H("pull")));
    ASSERT_NE(pull, nullptr);
    part::CParticleSystem* system = Add("pulled", 0.f);
    // AssignPhysical passes the physical on to the affector of the system, and AddPhysical adds it
    // again. Duplicates are kept, which gives two entries, and destroying the physical has to
    // remove both.
    system->AssignPhysical(physical);
    pull->AddPhysical(physical);
    EXPECT_EQ(pull->mPhysicals.size(), 2u);
    mManager->Update(STEP);
    // The system stands at x = 1 and the physical at x = 3 on the same row, so the pull is towards
    // positive x.
    EXPECT_GT(system->GetParticles()[0].mVelocity.x, 0.f) << "pulled towards the physical";

    CPhysicalManager::GetSingleton()->DestroyPhysical(physical);
    EXPECT_TRUE(pull->mPhysicals.empty());
    mManager->Update(STEP); // would read the destroyed physical
}

TEST_F(ParticleSystems, UnknownTemplateIsReported)
{
    testing::internal::CaptureStderr();
    // An unknown handle gives false and a message, and no empty system is left in the list.
    EXPECT_FALSE(mManager->QuickAddParticleSystem(H("no-such-system"), 1.f));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "ERROR: CParticleManager - invalid particle system template handle\n");
    EXPECT_TRUE(mManager->GetSystems().empty());
}

TEST_F(ParticleSystems, SlotArraysAreCounted)
{
    part::CParticlePool* pool = part::CParticlePool::GetSingleton();
    // The pool is shared and its counters may already be above zero, so the test compares
    // differences with the values read here.
    const unsigned created = pool->mCreated;
    const unsigned current = pool->mCurrent;
    Add("burst", 1.f);
    Add("steady", 1.f);
    EXPECT_EQ(pool->mCreated, created + 2);
    // mCreated and mReleased count arrays, while mCurrent counts slots; the two templates have 13
    // slots between them.
    EXPECT_EQ(pool->mCurrent, current + 13);
    // The peak is never lowered by a release, and earlier use may have pushed it higher, so only a
    // lower limit can be checked.
    EXPECT_GE(pool->mPeak, current + 13);
    const unsigned released = pool->mReleased;
    mManager->ClearParticles();
    EXPECT_EQ(pool->mReleased, released + 2);
    EXPECT_EQ(pool->mCurrent, current);
    EXPECT_TRUE(mManager->GetSystems().empty());
}

TEST_F(ParticleSystems, HiddenSystemNeitherMovesNorEnds)
{
    part::CParticleSystem* system = Add("burst", 0.01f);
    mManager->Update(STEP);
    const Vector2<float> before = system->GetParticles()[0].mPosition;
    const float life = system->GetParticles()[0].mLife;
    // The system was already ending and would be gone within these ten steps. Hiding it stops
    // ageing, movement and removal alike.
    system->SetState(part::State::SS_HIDDEN);
    for (int i = 0; i < 10; ++i)
        mManager->Update(STEP);
    EXPECT_TRUE(Alive(system));
    EXPECT_EQ(system->GetParticles()[0].mPosition, before);
    EXPECT_FLOAT_EQ(system->GetParticles()[0].mLife, life);
}

} // namespace
