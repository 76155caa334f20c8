// The particle file: definitions by kind, defaults, first definition wins, and the message of every bad entry.

#include "Rendering/Particles/Affectors/CFooAffector.h"
#include "Rendering/Particles/Affectors/CIncremental.h"
#include "Rendering/Particles/Affectors/CMerge.h"
#include "Rendering/Particles/Affectors/CMerge3.h"
#include "Rendering/Particles/Affectors/CPointMass.h"
#include "Rendering/Particles/Affectors/CRandom.h"
#include "Rendering/Particles/Affectors/CSprayAffector.h"
#include "Rendering/Particles/CParticleManager.h"
#include "Rendering/Particles/CParticleSystem.h"
#include "Rendering/Particles/CSpriteRenderer.h"
#include "Rendering/Particles/Emitters/SEmiterTemplate.h"
#include "Rendering/Particles/SParticleSystemTemplate.h"
#include "EngineTest.h"
#include "TestSupport.h"
#include "Utils/StringUtils.h"

#include <gtest/gtest.h>

namespace {

// Loads one particle file full of good and bad entries before each test and checks what the
// manager kept and what it wrote to standard error. SetUp loads the sprite renderer first, because
// the texture ranges of emitters are checked against its number of pictures, and then reads
// cases.xml with the error output saved in mErr. The tests look definitions up by the hash of
// their name and compare the stored fields or pointers. Names, counts and messages here must stay
// in step with the fixture files.
const std::string FIXTURES = BRANNOC_FIXTURES "/Rendering/Particles/";

// The manager finds its definitions by this hash and not by the text, so each lookup by name goes
// through here.
std::uint64_t H(const std::string& name)
{
    return StringUtils::GetStringHash(name);
}

// Gives each test the manager after the load, the result of that load and its messages. mErr
// covers cases.xml alone, since the capture begins after the renderer is ready.
class ParticleFile : public TestSupport::EngineTest
{
protected:
    void SetUp() override
    {
        // An override replaces the base SetUp, so it is called explicitly, before any singleton is
        // used.
        EngineTest::SetUp();
        ASSERT_TRUE(part::renderer::CSpriteRenderer::GetSingleton()->LoadConfiguration(FIXTURES + "renderer3.xml"));
        // The texture cases depend on exactly three pictures: a range ending at 4 is refused,
        // while one lying at 3 is still accepted.
        ASSERT_EQ(part::renderer::CSpriteRenderer::GetSingleton()->GetRectCount(), 3u);
        mManager = part::CParticleManager::GetSingleton();
        testing::internal::CaptureStderr();
        mLoaded = mManager->LoadConfiguration(FIXTURES + "cases.xml");
        mErr = testing::internal::GetCapturedStderr();
    }

    // Counts the places where the text occurs in the saved log. The search moves on by one
    // character, so overlapping finds count too: "aa" occurs twice in "aaa".
    size_t Count(const std::string& text) const
    {
        size_t n = 0;
        for (size_t at = mErr.find(text); at != std::string::npos; at = mErr.find(text, at + 1))
            ++n;
        return n;
    }

    // Borrowed from the singleton; the fixture does not delete it.
    part::CParticleManager* mManager = nullptr;
    bool mLoaded = false;
    std::string mErr;
};

TEST_F(ParticleFile, EveryBadEntryIsReportedOnceAndSkipped)
{
    // Bad entries are skipped one by one and do not make the load as a whole fail.
    EXPECT_TRUE(mLoaded);
    // The texts are matched with their line ends, apart from the blend mode warning, which is only
    // matched up to its full stop. A refused emitter can cause a second message: zero-speed is
    // reported once for its speed and once more by the system that wanted it. A missing affector
    // is replaced by foo, but a missing emitter costs the whole system.
    const char* messages[] = {
        "ERROR: Invalid textures range in emiter textures-past ( range starts at 0 and end at 4 )\n",
        "ERROR: Invalid textures range in emiter textures-backwards ( range starts at 2 and end at 1 )\n",
        "ERROR: Invalid speed in emiter zero-speed ( 0.000000 ), it must be above 0\n",
        "ERROR: Invalid speed in emiter negative-speed ( -1.000000 ), it must be above 0\n",
        "Error at affector merge - not found affectors to merge!\n",
        "Not known affector type - wobble\n",
        "ERROR: Affector nothing doesn't exist (particle system - no-affector)\nSetting foo affector instead.\n",
        "ERROR: Emiter nothing doesn't exist (particle system - no-emiter)\nCritical error - skiping this particle "
        "system\n",
        "ERROR: Emiter zero-speed doesn't exist (particle system - refused-emiter)\nCritical error - skiping this "
        "particle system\n",
        "WARNING: incorrect blend mode (particle system - capital-add, assuming normal blend mode.",
        "WARNING: negative particle count -3 (particle system - negative-count), it gets no particles\n",
        "WARNING: particle count 2000000000 (particle system - huge-count) is above 4096, it gets 4096 particles\n",
    };
    for (const char* message : messages)
        EXPECT_EQ(Count(message), 1u) << message << "\n--- stderr:\n" << mErr;

    // A refused emitter leaves nothing under its name, so no system can be built on a half-read
    // one.
    for (const char* refused : {"zero-speed", "negative-speed", "textures-past", "textures-backwards"})
        EXPECT_FALSE(mManager->HasEmiterTemplate(H(refused))) << refused;
    EXPECT_TRUE(mManager->HasEmiterTemplate(H("textures-all")));
    // Both ends at the renderer's count: particles of no picture, which are not drawn.
    EXPECT_TRUE(mManager->HasEmiterTemplate(H("textures-at-count")));
    EXPECT_EQ(mManager->FindAffector(H("early-merge")), nullptr);
    EXPECT_EQ(mManager->FindAffector(H("wobbly")), nullptr);
    EXPECT_FALSE(mManager->HasSystemTemplate(H("no-emiter")));
    EXPECT_FALSE(mManager->HasSystemTemplate(H("refused-emiter")));
}

TEST_F(ParticleFile, EmitterValuesAndDefaults)
{
    const part::emiter::SEmiterTemplate* basic = mManager->FindEmiterTemplate(H("basic"));
    ASSERT_NE(basic, nullptr);
    EXPECT_FLOAT_EQ(basic->mSpeed, 0.01f) << "the first definition under a name is kept";
    EXPECT_FLOAT_EQ(basic->mLifeMax, 1.f);

    // These are the values an emitter gets for what its entry leaves out: slow emission, opaque
    // white, the first picture and no circle.
    const part::emiter::SEmiterTemplate* d = mManager->FindEmiterTemplate(H("defaults"));
    ASSERT_NE(d, nullptr);
    EXPECT_FLOAT_EQ(d->mSpeed, 0.01f);
    EXPECT_FALSE(d->mCircle);
    EXPECT_EQ(d->mColorMin, sf::Color(255, 255, 255, 255));
    EXPECT_EQ(d->mTextureStart, 0);
    EXPECT_EQ(d->mTextureEnd, 0);

    const part::emiter::SEmiterTemplate* f = mManager->FindEmiterTemplate(H("full"));
    ASSERT_NE(f, nullptr);
    EXPECT_FLOAT_EQ(f->mSpeed, 0.2f);
    EXPECT_FLOAT_EQ(f->mLifeMin, 0.5f);
    EXPECT_EQ(f->mTextureStart, 1);
    EXPECT_EQ(f->mTextureEnd, 2);
    EXPECT_FLOAT_EQ(f->mRotationMax, 20.f);
    EXPECT_FLOAT_EQ(f->mSizeMin, 1.5f);
    // A channel wraps instead of being clamped, so a value of 300, for instance, would be kept as
    // 300 - 256 = 44.
    EXPECT_EQ(f->mColorMin, sf::Color(44, 255, 7, 255)) << "colour channels are kept modulo 256";
    EXPECT_EQ(f->mColorMax, f->mColorMin);
    EXPECT_TRUE(f->mCircle);
    EXPECT_FLOAT_EQ(f->mAngleMax, 1.5f);
    EXPECT_FLOAT_EQ(f->mRadiusMin, 2.f);
    EXPECT_FLOAT_EQ(f->mModsMin.mLife, 0.1f);
    EXPECT_FLOAT_EQ(f->mModsMax.mRotation, 5.f);
    EXPECT_FLOAT_EQ(f->mModsMax.mSize, 0.4f);
    // The two ends differ in sign and the two axes in size, so swapped ends or swapped axes would
    // be noticed.
    EXPECT_EQ(f->mModsMin.mForce, Vector2<float>(-1.f, -2.f));
    EXPECT_EQ(f->mModsMax.mForce, Vector2<float>(1.f, 2.f));
}

TEST_F(ParticleFile, AffectorKindsValuesAndDefaults)
{
    EXPECT_NE(dynamic_cast<part::affector::CFooAffector*>(mManager->FindAffector(H("foo"))), nullptr)
        << "\"foo\" is always the built-in one";

    // The cast gives null when the file's type made another class, so each of these checks covers
    // the kind as well as the values.
    auto* drift = dynamic_cast<part::affector::CIncremental*>(mManager->FindAffector(H("drift")));
    ASSERT_NE(drift, nullptr);
    EXPECT_EQ(drift->mVelocity, Vector2<float>(10.f, 0.f));
    EXPECT_EQ(drift->mGravity, Vector2<float>(0.f, 5.f));
    EXPECT_EQ(drift->mForce, Vector2<float>(0.f, 0.f));
    // A negative life rate is kept with its sign; it makes particles gain life.
    EXPECT_FLOAT_EQ(drift->mLife, -5.f);

    auto* jitter = dynamic_cast<part::affector::CRandom*>(mManager->FindAffector(H("jitter")));
    ASSERT_NE(jitter, nullptr);
    // An entry without life bounds gets the same small decay at both ends, so its particles still
    // age, while the size stays as it is.
    EXPECT_FLOAT_EQ(jitter->mLifeMin, 0.001f);
    EXPECT_FLOAT_EQ(jitter->mLifeMax, 0.001f);
    EXPECT_FLOAT_EQ(jitter->mSizeMax, 0.f);

    auto* spray = dynamic_cast<part::affector::CSprayAffector*>(mManager->FindAffector(H("spray")));
    ASSERT_NE(spray, nullptr);
    EXPECT_TRUE(spray->mRandomDirection);
    EXPECT_FLOAT_EQ(spray->mMinX, 1.f);
    EXPECT_FLOAT_EQ(spray->mMaxY, 1.f);
    auto* spraySet = dynamic_cast<part::affector::CSprayAffector*>(mManager->FindAffector(H("spray-set")));
    ASSERT_NE(spraySet, nullptr);
    EXPECT_FALSE(spraySet->mRandomDirection);
    EXPECT_FLOAT_EQ(spraySet->mMaxX, 2.f);
    EXPECT_FLOAT_EQ(spraySet->mMinY, 3.f);

    auto* pm = dynamic_cast<part::affector::CPointMass*>(mManager->FindAffector(H("pm")));
    ASSERT_NE(pm, nullptr);
    // The limits are kept as squared distances; 16 stands for a reach of 4 tiles.
    EXPECT_FLOAT_EQ(pm->mStrength, 2.f);
    EXPECT_FLOAT_EQ(pm->mMinDistance2, 1.f);
    EXPECT_FLOAT_EQ(pm->mMaxDistance2, 16.f);
    auto* pmDefault = dynamic_cast<part::affector::CPointMass*>(mManager->FindAffector(H("pm-default")));
    ASSERT_NE(pmDefault, nullptr);
    // A squared distance cannot be as low as -666, so a point mass without limits has no particle
    // in its field and pulls nothing.
    EXPECT_FLOAT_EQ(pmDefault->mStrength, -666.f);
    EXPECT_FLOAT_EQ(pmDefault->mMinDistance2, -666.f);
    EXPECT_FLOAT_EQ(pmDefault->mMaxDistance2, -666.f);

    auto* m2 = dynamic_cast<part::affector::CMerge*>(mManager->FindAffector(H("m2")));
    ASSERT_NE(m2, nullptr);
    // A merge points at the very objects the manager hands out, not at copies, so changing drift
    // also changes what m2 does.
    EXPECT_EQ(m2->m_a, drift);
    EXPECT_EQ(m2->m_b, jitter);
    auto* m3 = dynamic_cast<part::affector::CMerge3*>(mManager->FindAffector(H("m3")));
    ASSERT_NE(m3, nullptr);
    // The third part is also the shared object, the same spray that was looked up above.
    EXPECT_EQ(m3->m_c, spray);
    EXPECT_NE(dynamic_cast<part::affector::CMerge*>(mManager->FindAffector(H("m-missing-c"))), nullptr)
        << "an unknown third part makes a merge of two";
}

TEST_F(ParticleFile, SystemTemplatesBlendModesAndFallbacks)
{
    struct Case
    {
        const char* name;
        int blend;
    };
    // The stored modes run from 0 to 3. An unrecognised word falls back to 0, so capital-add ends
    // up with the same mode as normal.
    const Case cases[] = {{"capital-add", 0}, {"normal", 0}, {"add", 1}, {"multiply", 2}, {"none", 3}};
    for (const Case& c : cases) {
        const part::SParticleSystemTemplate* t = mManager->FindSystemTemplate(H(c.name));
        ASSERT_NE(t, nullptr) << c.name;
        EXPECT_EQ(t->mBlendMode, c.blend) << c.name;
        EXPECT_EQ(t->mHandle, H(c.name));
        // None of these systems ends up with a duration range of its own; all get 10 to 15
        // seconds.
        EXPECT_FLOAT_EQ(t->mMinDuration, 10.f);
        EXPECT_FLOAT_EQ(t->mMaxDuration, 15.f);
    }
    const part::SParticleSystemTemplate* add = mManager->FindSystemTemplate(H("add"));
    EXPECT_EQ(add->mCount, 4u) << "the second \"add\" is dropped";
    ASSERT_NE(mManager->FindSystemTemplate(H("negative-count")), nullptr);
    // A count of -3 becomes 0. Stored unchecked in an unsigned field it would turn into a huge
    // number.
    EXPECT_EQ(mManager->FindSystemTemplate(H("negative-count"))->mCount, 0u);

    const part::SParticleSystemTemplate* early = mManager->FindSystemTemplate(H("before-its-emiter"));
    ASSERT_NE(early, nullptr) << "systems are read after every emitter";
    // The template keeps a pointer to the manager's own emitter template, so the two addresses
    // must be equal.
    EXPECT_EQ(early->mEmiterTemplate, mManager->FindEmiterTemplate(H("basic")));

    const part::SParticleSystemTemplate* fallback = mManager->FindSystemTemplate(H("no-affector"));
    ASSERT_NE(fallback, nullptr);
    // The fallback is the shared built-in foo, not a new object for each system.
    EXPECT_EQ(fallback->mAffector, mManager->FindAffector(H("foo")));
}

// A count that sizes every system made from the template is bounded: two billion slots would end the game at the
// first effect, out of memory.
TEST_F(ParticleFile, AParticleCountAboveTheBoundGetsTheBound)
{
    // The bound itself is allowed: a count equal to MAX_PARTICLES is kept unchanged.
    EXPECT_EQ(mManager->FindSystemTemplate(H("at-most"))->mCount, part::CParticleManager::MAX_PARTICLES);
    ASSERT_NE(mManager->FindSystemTemplate(H("huge-count")), nullptr);
    EXPECT_EQ(mManager->FindSystemTemplate(H("huge-count"))->mCount, part::CParticleManager::MAX_PARTICLES);
    // The bound has to hold for a live system too, so one is made from the template and its slots
    // are counted.
    ASSERT_TRUE(mManager->QuickAddParticleSystem(H("huge-count"), 0.f));
    EXPECT_EQ(mManager->GetLastSystem()->TotalParticles(), part::CParticleManager::MAX_PARTICLES);
    // Removes the live system, and with it its 4096 slots, before the test ends.
    mManager->ClearParticles();
}

// A refused file must leave the manager as it was: nothing is taken from the wrong file, and what
// SetUp loaded is still there.
TEST_F(ParticleFile, LoadingAgainAddsAndAWrongTypeIsRefused)
{
    // Both loads complain on standard error; the text is captured only to keep it out of the test
    // output.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(mManager->LoadConfiguration(FIXTURES + "wrong-type.xml"));
    EXPECT_FALSE(mManager->LoadConfiguration(FIXTURES + "no-such-file.xml"));
    testing::internal::GetCapturedStderr();
    EXPECT_FALSE(mManager->HasEmiterTemplate(H("never-read")));
    EXPECT_TRUE(mManager->HasSystemTemplate(H("add")));
}

} // namespace
