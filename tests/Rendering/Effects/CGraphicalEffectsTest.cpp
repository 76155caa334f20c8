// The graphical effects: what Prepare gives for a name, the keyframe tracks, showing, ageing and ending effects.

#include "Logic/CPhysical.h"
#include "Logic/CPhysicalManager.h"
#include "Rendering/Animations/SAnimation.h"
#include "Rendering/Animations/SAnimationState.h"
#include "Rendering/CDisplayable.h"
#include "Rendering/CDrawableManager.h"
#include "Rendering/Effects/CGraphicalEffects.h"
#include "Rendering/Effects/LinearEffects/CLightning.h"
#include "Rendering/Effects/LinearEffects/CStraightLightning.h"
#include "Rendering/Particles/CParticleManager.h"
#include "Rendering/Particles/CParticleSystem.h"
#include "Rendering/Particles/CSpriteRenderer.h"
#include "Rendering/Particles/Emitters/CEmiter.h"
#include "EngineTest.h"
#include "TestSupport.h"
#include "Utils/StringUtils.h"

#include <gtest/gtest.h>
#include <regex>

namespace {

// The path is relative, so loading depends on the directory the tests run in.
const std::string EFFECTS_FILE = "data/effects/effects.xml";

// Tests of Prepare, ageing and showing share this fixture, which holds the effects singleton but
// loads nothing by itself. A test that needs keyframe tracks or wants effects to age calls
// Initialize first. Time moves in one of two ways: Step drives the whole loop, which reaches the
// effects only once they are registered as a frame listener, while a direct FrameStarted ages them
// by an exact number of seconds.
class GraphicalEffects : public TestSupport::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        mEffects = CGraphicalEffects::GetSingleton();
    }

    // Stderr is held back during loading and printed only if loading fails. A failed ASSERT here
    // leaves just this helper, so the calling test still runs on. Do not call it while another
    // stderr capture is open, because the test library allows one at a time.
    void Initialize()
    {
        testing::internal::CaptureStderr();
        const bool loaded = mEffects->Initialize(EFFECTS_FILE);
        const std::string err = testing::internal::GetCapturedStderr();
        ASSERT_TRUE(loaded) << err;
    }

    // A physical with a displayable of its own, at a position, facing a rotation.
    CPhysical* MakePhysical(const std::wstring& id, Vector2<float> position, int rotation = 0)
    {
        CPhysical* physical = CPhysicalManager::GetSingleton()->Create<CPhysical>(id);
        physical->SetPosition(position);
        physical->SetRotation(rotation);
        physical->CheckDisplayable();
        return physical;
    }

    // GetColor fills four output values, of which the tests compare only alpha, on a scale of 0 to
    // 1.
    static float Alpha(CDisplayable* displayable)
    {
        float r, g, b, a;
        displayable->GetColor(&r, &g, &b, &a);
        return a;
    }

    CGraphicalEffects* mEffects = nullptr;
};

using EffectsSystemFile = TestSupport::EngineTest;
using KeyframeTracks = TestSupport::EngineTest;

// Initialize is not called here: Prepare builds its set from the name alone and needs no effects
// file. Names that do not fit a known effect get the wave image with the shockwave track, scale 2
// and one second, as the "no-such-effect" row shows.
TEST_F(GraphicalEffects, PrepareGivesEachNamedEffectItsSet)
{
    struct Case
    {
        const char* name;
        // Both patterns must match the whole string, so an empty pattern accepts only an empty
        // path. That is how a row states that an effect has no image or no animation.
        const char* imagePattern;
        const char* animationPattern;
        const char* particles;
        const char* track;
        int z;
        float duration; // < 0: random, checked elsewhere
        float scale;
    };
    // "magic-circle" may get one of five images, while "magic-circle-3" is fixed to the third.
    // "magic-circle-6" lies outside that range and falls through to the same set as an unknown
    // name, not to a circle.
    const Case cases[] = {
        {"bullet-explosion", "", "core/anim/effects/test-explosions/([1-9]|1[0-6])", "", "", 40, 0.8f, 1.f},
        {"blue-explosion-mini", "", "core/anim/effects/blue-explosions/mini/([1-9]|1[0-4])", "", "", 40, 0.8f, 1.f},
        {"green-explosion", "", "core/anim/effects/green-explosions/([1-9]|1[0-6])", "", "", 40, 0.8f, 1.f},
        {"hibernate", "", "core/anim/effects/meditation", "", "", 40, 5.8f, 1.f},
        {"magic-circle", "data/effects/magic/magiccircle[1-5]\\.png", "", "", "magic-circle", 85, 1.f, 2.5f},
        {"magic-circle-3", "data/effects/magic/magiccircle3\\.png", "", "", "magic-circle", 85, 1.f, 2.5f},
        {"item-circle", "data/effects/item-circle\\.png", "", "", "item-circle", 84, 20.f, 1.f},
        {"entangle", "data/effects/entangle\\.png", "", "", "enlarge-then-disappear", 40, 1.f, 0.95f},
        {"laser-beam", "", "", "", "", 40, 0.5f, 1.f},
        {"lightning-blue", "", "", "", "", 40, 0.5f, 1.f},
        {"straight-lightning", "", "", "", "", 40, 0.5f, 1.f},
        {"smoke", "", "", "smoke", "", 40, 0.01f, 1.f},
        {"firearrow-trail", "", "", "firearrow-trail", "", 40, 0.01f, 1.f},
        {"frost-wave", "data/effects/frost-wave\\.png", "", "", "shockwave", 40, 0.16f, 6.f},
        {"fire-circle-shockwave", "data/effects/firecircle\\.png", "", "", "shockwave", 40, 0.4f, 6.f},
        {"ice-circle-shockwave", "data/effects/wave\\.png", "", "", "shockwave", 40, 0.4f, 6.f},
        {"no-such-effect", "data/effects/wave\\.png", "", "", "shockwave", 40, 1.f, 2.f},
        {"magic-circle-6", "data/effects/wave\\.png", "", "", "shockwave", 40, 1.f, 2.f},
        {"blood-splat", "data/effects/blood/blood[1-4]\\.png", "", "", "blood-splat", 85, -1.f, 1.f},
    };
    for (const Case& c : cases) {
        // Some names choose a numbered picture at random, so one call could pass by luck. Eight
        // draws make a number outside the pattern more likely to show up, and also check that
        // names without a choice give the same set each time.
        for (int draw = 0; draw < 8; ++draw) {
            const SEffectParamSet set = mEffects->Prepare(c.name);
            EXPECT_EQ(set.mName, c.name);
            EXPECT_TRUE(std::regex_match(set.mImage, std::regex(c.imagePattern))) << c.name << ": " << set.mImage;
            EXPECT_TRUE(std::regex_match(set.mAnimation, std::regex(c.animationPattern)))
                << c.name << ": " << set.mAnimation;
            EXPECT_EQ(set.mParticleSystem, c.particles) << c.name;
            EXPECT_EQ(set.mTrack, c.track) << c.name;
            EXPECT_EQ(set.mZIndex, c.z) << c.name;
            // The blood-splat row carries -1 because its duration varies between calls. Its range
            // is checked after the loop.
            if (c.duration >= 0.f) {
                EXPECT_FLOAT_EQ(set.mDuration, c.duration) << c.name;
            }
            EXPECT_FLOAT_EQ(set.mScale, c.scale) << c.name;
            // The name is wrapped in a std::string so that the text is compared and not the
            // pointers. Only item-circle may ask to end together with its physical.
            EXPECT_EQ(set.mEndsWithPhysical, std::string(c.name) == "item-circle") << c.name;
        }
    }
    // Both ends of the duration range are allowed, but a rotation of exactly 360 is not, since it
    // would repeat 0.
    const SEffectParamSet blood = mEffects->Prepare("blood-splat");
    EXPECT_GE(blood.mDuration, 8.f);
    EXPECT_LE(blood.mDuration, 12.f);
    EXPECT_FLOAT_EQ(blood.mIntensity, 10.f);
    EXPECT_GE(blood.mRotation, 0.f);
    EXPECT_LT(blood.mRotation, 360.f);

    // The table has no colour columns, so the bluish tint of the frost wave is checked separately.
    const SEffectParamSet frost = mEffects->Prepare("frost-wave");
    EXPECT_FLOAT_EQ(frost.mR, 0.1f);
    EXPECT_FLOAT_EQ(frost.mG, 0.5f);
    EXPECT_FLOAT_EQ(frost.mB, 1.f);
}

// A tint colours an existing physical instead of drawing a picture of its own. Prepare therefore
// folds the colour names into the single name "colorize" and keeps the difference in the four
// colour values.
TEST_F(GraphicalEffects, TintsAreRenamedAndNeedAPhysical)
{
    struct Case
    {
        const char* name;
        float r, g, b, a;
    };
    const Case cases[] = {{"colorize-blue", 0.5f, 0.55f, 1.f, 1.f},
                          {"colorize-invisible", 0.5f, 0.5f, 0.5f, 0.1f},
                          {"colorize-green", 0.2f, 0.9f, 0.4f, 1.f}};
    for (const Case& c : cases) {
        SEffectParamSet set = mEffects->Prepare(c.name);
        // From here on the original name is lost, so code that receives the set can tell the tints
        // apart only by their colour.
        EXPECT_EQ(set.mName, "colorize");
        EXPECT_TRUE(set.mImage.empty());
        EXPECT_FLOAT_EQ(set.mR, c.r);
        EXPECT_FLOAT_EQ(set.mG, c.g);
        EXPECT_FLOAT_EQ(set.mB, c.b);
        EXPECT_FLOAT_EQ(set.mA, c.a);
        // Without a physical there is nothing to colour, so no effect is made and the caller gets
        // null.
        EXPECT_EQ(mEffects->ShowEffect(set, nullptr, nullptr), nullptr);
    }
    // The refused tints must not leave entries behind in the shared list either.
    EXPECT_TRUE(CGraphicalEffects::GetEffects().empty());
}

// Checks the tracks as loaded from the effects file, together with the function that blends two
// neighbouring frames. It works on the plain engine fixture and so loads the file itself.
TEST_F(KeyframeTracks, InterpolationBetweenFrames)
{
    testing::internal::CaptureStderr();
    ASSERT_TRUE(CGraphicalEffects::GetSingleton()->Initialize(EFFECTS_FILE));
    testing::internal::GetCapturedStderr();
    // FindTrack returns a pointer that is null for an unknown name. The references point at the
    // loaded tracks themselves, without a copy.
    const std::vector<SDisplayableEffectFrame>& shockwave = *CGraphicalEffects::FindTrack("shockwave");
    const std::vector<SDisplayableEffectFrame>& item = *CGraphicalEffects::FindTrack("item-circle");
    const std::vector<SDisplayableEffectFrame>& blood = *CGraphicalEffects::FindTrack("blood-splat");
    ASSERT_EQ(item.size(), 20u);
    ASSERT_NE(CGraphicalEffects::FindTrack("enlarge-then-disappear"), nullptr);
    ASSERT_NE(CGraphicalEffects::FindTrack("magic-circle"), nullptr);

    struct Case
    {
        const std::vector<SDisplayableEffectFrame>* track;
        float t;
        float scale, alpha, rotation;
    };
    // Times run from 0 to 1 over the whole track. Half-way through the shockwave the scale is
    // (0.001 + 1) / 2 = 0.5005. For item-circle at 0.175, half-way between 270 and 0 degrees is
    // 135: rotation is blended as a plain number and not along the shorter turn, which would give
    // 315.
    const Case cases[] = {
        {&shockwave, 0.f, 0.001f, 1.f, 0.f},
        {&shockwave, 0.5f, 0.5005f, 0.5f, 0.f},
        {&shockwave, 1.f, 1.f, 0.f, 0.f},
        // The "item-circle" turns back from 270 to 0 between its fourth and fifth frames (t 0.15 to 0.2).
        {&item, 0.175f, 1.f, 1.f, 135.f},
        {&item, 0.025f, 0.875f, 0.375f, 45.f},
        {&item, 1.f, 0.2f, 0.5f, 270.f},
        // "blood-splat": weights 0.75, 5, 5 of 10.75; half-way through the first segment.
        {&blood, 0.75f / 10.75f / 2.f, 0.5005f, 0.5f, 0.f},
    };
    for (const Case& c : cases) {
        const SDisplayableEffectFrame f = CalculateInterpolatedFrame(*c.track, c.t);
        EXPECT_NEAR(f.mScale, c.scale, 1e-4f) << "t " << c.t;
        EXPECT_NEAR(f.mAlpha, c.alpha, 1e-4f) << "t " << c.t;
        EXPECT_NEAR(f.mRotation, c.rotation, 1e-3f) << "t " << c.t;
        // The blended frame has weight 1 whatever the weights of its neighbours are. Weights only
        // set how long each segment of a track lasts.
        EXPECT_FLOAT_EQ(f.mWeight, 1.f);
    }

    // Two inputs have no frames to blend: a time past the end, tried on the shockwave, and a track
    // without frames, tried at 0.5. Both must warn and return a neutral frame, with scale 1, alpha
    // 1 and no turn, which leaves the values of a set unchanged when combined with them.
    for (float t : {1.5f, 0.5f}) {
        const std::vector<SDisplayableEffectFrame> empty;
        testing::internal::CaptureStderr();
        const SDisplayableEffectFrame f = CalculateInterpolatedFrame(t > 1.f ? shockwave : empty, t);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("warning: CGraphicalEffects::FetchFrame: frames are null, probably timePosition="),
                  std::string::npos);
        EXPECT_FLOAT_EQ(f.mScale, 1.f);
        EXPECT_FLOAT_EQ(f.mAlpha, 1.f);
        EXPECT_FLOAT_EQ(f.mRotation, 0.f);
    }
}

// Initialize is what adds the effects to the loop's frame listeners. Effects can be shown before
// that, but their time stands still.
TEST_F(GraphicalEffects, EffectsAgeOnlyAfterInitialize)
{
    // The name merely contains "shockwave" and matches no known effect, so the set is the fallback
    // with a duration of one second.
    SEffectParamSet set = mEffects->Prepare("shockwave-of-anything");
    SDisplayableEffect* effect = mEffects->ShowEffect(set, Vector2<float>(2.f, 3.f), nullptr, nullptr);
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(mLoop->GetFrameListeners().count(mEffects), 0u);
    // A hundred steps would be enough to end the effect several times over if it were ageing.
    Step(100);
    ASSERT_EQ(CGraphicalEffects::GetEffects().size(), 1u);
    EXPECT_FLOAT_EQ(effect->mTimeLeft, 1.f);

    Initialize();
    EXPECT_EQ(mLoop->GetFrameListeners().count(mEffects), 1u);
    // Each step lasts 0.025 s, so twenty of them take 0.5 s off the one second that is left.
    Step(20);
    EXPECT_NEAR(effect->mTimeLeft, 0.5f, 1e-4f);
    // About twenty more steps should end the effect. The limit of forty leaves room for rounding
    // and keeps the test from hanging if the effect never ends.
    for (int i = 0; i < 40 && !CGraphicalEffects::GetEffects().empty(); ++i)
        Step();
    EXPECT_TRUE(CGraphicalEffects::GetEffects().empty());
}

// Follows one effect from its first frame to its removal. The track gives relative values, which
// are multiplied by the set's own scale of 2 and alpha of 0.8.
TEST_F(GraphicalEffects, ShockwaveFollowsItsTrackAndEndsWithoutAFinalFrame)
{
    Initialize();
    SEffectParamSet set = mEffects->Prepare("anything");
    set.mA = 0.8f;
    SDisplayableEffect* effect = mEffects->ShowEffect(set, Vector2<float>(2.f, 3.f), nullptr, nullptr);
    ASSERT_NE(effect, nullptr);
    CDisplayable* d = effect->mDisplayable;
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->GetImageName(), "data/effects/wave.png");
    // Positions are given in tiles and displayed in pixels at 64 to a tile, so (2, 3) becomes
    // (128, 192).
    EXPECT_EQ(d->GetPosition(), Vector2<float>(128.f, 192.f));
    // ShowEffect already applies the frame for time 0, giving 0.001 * 2 = 0.002. Without that the
    // wave would flash up at full size until the first step.
    EXPECT_NEAR(d->GetScale().x, 0.002f, 1e-6f) << "the first frame is applied at once";
    EXPECT_NEAR(Alpha(d), 0.8f, 1.f / 255.f);

    // Half of the one second has passed, so the track is read at 0.5: scale 0.5005 * 2 = 1.001 and
    // alpha 0.5 * 0.8 = 0.4.
    mEffects->FrameStarted(0.5f);
    EXPECT_NEAR(d->GetScale().x, 0.5005f * 2.f, 1e-4f);
    EXPECT_NEAR(Alpha(d), 0.5f * 0.8f, 1.f / 255.f);
    // The time left reaches exactly 0 and the effect is dropped in this same step. The displayable
    // must not be read through d after this.
    mEffects->FrameStarted(0.5f);
    EXPECT_TRUE(CGraphicalEffects::GetEffects().empty());
}

// A missing track is not fatal. The lookup warns, the later frame fetch warns as well, and the
// neutral frame leaves the set's own scale of 0.95 and rotation of 30 in force.
TEST_F(GraphicalEffects, UnknownTrackWarnsAndShowsTheSetAsItIs)
{
    Initialize();
    SEffectParamSet set = mEffects->Prepare("entangle");
    set.mTrack = "no-such-track";
    set.mRotation = 30.f;
    // The capture spans both ShowEffect and the following step, since the test asks only that both
    // warnings appear, not which call prints them.
    testing::internal::CaptureStderr();
    SDisplayableEffect* effect = mEffects->ShowEffect(set, Vector2<float>(), nullptr, nullptr);
    mEffects->FrameStarted(0.25f);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("warning: CGraphicalEffect::Prepare - effectAnimation `no-such-track' not found in "
                       "gsAnimation map\n"),
              std::string::npos)
        << err;
    EXPECT_NE(err.find("warning: CGraphicalEffects::FetchFrame"), std::string::npos);
    ASSERT_NE(effect, nullptr);
    EXPECT_NEAR(effect->mDisplayable->GetScale().x, 0.95f, 1e-5f);
    EXPECT_NEAR(effect->mDisplayable->GetRotation(), 30.f, 1e-4f);
}

// ShowEffect takes the set by reference and writes the computed scale back into it, which is what
// the test reads.
TEST_F(GraphicalEffects, BloodSplatScaleFollowsItsIntensity)
{
    Initialize();
    struct Case
    {
        float intensity;
        float scale;
    };
    // The expected scales fit 0.45 + 0.015 * intensity, with the intensity held between 1 and 40.
    // An intensity of 20 gives 0.45 + 0.3 = 0.75, while 0.5 counts as 1 and gives 0.465, and 100
    // counts as 40 and gives 1.05.
    const Case cases[] = {{20.f, 0.75f}, {0.5f, 0.465f}, {100.f, 1.05f}, {1.f, 0.465f}, {40.f, 1.05f}};
    for (const Case& c : cases) {
        SEffectParamSet set = mEffects->Prepare("blood-splat");
        set.mIntensity = c.intensity;
        ASSERT_NE(mEffects->ShowEffect(set, Vector2<float>(), nullptr, nullptr), nullptr);
        EXPECT_NEAR(set.mScale, c.scale, 1e-5f) << c.intensity;
    }
}

// Tints on one physical are averaged and then multiplied by the physical's own colour. Averaging
// has to start afresh from the tints still alive, so that an ended one leaves no trace.
TEST_F(GraphicalEffects, TwoTintsAverageAndTheEndedOneStopsCounting)
{
    Initialize();
    CPhysical* physical = MakePhysical(L"tinted", Vector2<float>(1.f, 1.f));
    // The alpha of 0.8 belongs to the physical itself. It must show through while the tints last
    // and come back unchanged after them.
    physical->SetColor(1.f, 1.f, 1.f, 0.8f);
    SEffectParamSet blue = mEffects->Prepare("colorize-blue");
    // The blue tint is shortened so that it ends first and leaves the other one alone on the
    // physical.
    blue.mDuration = 0.1f;
    SEffectParamSet invisible = mEffects->Prepare("colorize-invisible");
    ASSERT_NE(mEffects->ShowEffect(blue, physical, nullptr), nullptr);
    ASSERT_NE(mEffects->ShowEffect(invisible, physical, nullptr), nullptr);
    // The displayable keeps its colour in bytes.
    const float byte = 1.f / 255.f;
    // The mean of the alphas 1 and 0.1 is 0.55, so the displayed alpha is 0.8 * 0.55 = 0.44.
    EXPECT_NEAR(Alpha(physical->GetDisplayable()), 0.8f * 0.55f, byte);
    mEffects->FrameStarted(0.1f);
    EXPECT_NEAR(Alpha(physical->GetDisplayable()), 0.8f * 0.1f, byte);
    // One more second outlasts the second tint too, and the physical's own alpha returns.
    mEffects->FrameStarted(1.f);
    EXPECT_NEAR(Alpha(physical->GetDisplayable()), 0.8f, byte);
}

// Frost-wave uses its physical only at the moment it is shown, for the place and the direction.
// After that it keeps no link to it.
TEST_F(GraphicalEffects, FrostWaveTakesTheRotationAndStaysBehind)
{
    Initialize();
    CPhysical* physical = MakePhysical(L"caster", Vector2<float>(4.f, 5.f), 135);
    SEffectParamSet set = mEffects->Prepare("frost-wave");
    // A deliberately wrong duration: ShowEffect must replace it with 0.16 in the caller's set.
    set.mDuration = 3.f;
    SDisplayableEffect* effect = mEffects->ShowEffect(set, physical, nullptr);
    ASSERT_NE(effect, nullptr);
    EXPECT_FLOAT_EQ(set.mRotation, 135.f);
    EXPECT_FLOAT_EQ(set.mDuration, 0.16f);
    EXPECT_EQ(effect->mPhysical, nullptr);
    EXPECT_NEAR(effect->mDisplayable->GetRotation(), 135.f, 1e-3f);
    // The caster moves away while the wave is still alive, as the step of 0.025 s is shorter than
    // 0.16 s. The wave must stay at the old place, (4, 5) tiles or (256, 320) pixels.
    physical->SetPosition(Vector2<float>(9.f, 9.f));
    mEffects->FrameStarted(0.025f);
    EXPECT_EQ(effect->mDisplayable->GetPosition(), Vector2<float>(256.f, 320.f));
}

// Two effects on one physical show both ways of losing it. The circle has mEndsWithPhysical set
// and goes with the item, whereas the other one stays at the last place it was drawn.
TEST_F(GraphicalEffects, EffectFollowsItsPhysicalAndEndsWithItWhenAsked)
{
    Initialize();
    CPhysical* item = MakePhysical(L"item", Vector2<float>(1.f, 1.f));
    SEffectParamSet circle = mEffects->Prepare("item-circle");
    SDisplayableEffect* circleEffect = mEffects->ShowEffect(circle, item, nullptr);
    SEffectParamSet entangle = mEffects->Prepare("entangle");
    // The longer duration makes sure that this effect cannot run out of time during the test, so
    // its survival depends only on how the loss of the item is handled.
    entangle.mDuration = 5.f;
    SDisplayableEffect* entangleEffect = mEffects->ShowEffect(entangle, item, nullptr);
    ASSERT_NE(circleEffect, nullptr);
    ASSERT_NE(entangleEffect, nullptr);
    item->SetPosition(Vector2<float>(2.f, 3.f));
    mEffects->FrameStarted(0.025f);
    EXPECT_EQ(circleEffect->mDisplayable->GetPosition(), Vector2<float>(128.f, 192.f));

    // Destroying the physical reaches the effects at once, before the next step. One effect
    // forgets its physical, while the other gets its time left set to 0 but remains in the list,
    // so its handle can still be read here. The item pointer is not used again.
    CPhysicalManager::GetSingleton()->DestroyPhysical(item);
    EXPECT_EQ(entangleEffect->mPhysical, nullptr);
    EXPECT_FLOAT_EQ(circleEffect->mTimeLeft, 0.f);
    mEffects->FrameStarted(0.025f);
    // The step takes the expired circle out, and the surviving effect moves up to index 0.
    ASSERT_EQ(CGraphicalEffects::GetEffects().size(), 1u);
    EXPECT_EQ(CGraphicalEffects::GetEffects()[0], entangleEffect);
    EXPECT_EQ(entangleEffect->mDisplayable->GetPosition(), Vector2<float>(128.f, 192.f));
}

// RemoveEffect does not shorten the list itself. It leaves that to the next step, so the handle
// stays valid until then.
TEST_F(GraphicalEffects, RemoveEffectEndsItInTheNextStepAndIgnoresEndedHandles)
{
    Initialize();
    SEffectParamSet set = mEffects->Prepare("anything");
    SDisplayableEffect* effect = mEffects->ShowEffect(set, Vector2<float>(), nullptr, nullptr);
    mEffects->RemoveEffect(effect);
    EXPECT_EQ(CGraphicalEffects::GetEffects().size(), 1u);
    mEffects->FrameStarted(0.025f);
    EXPECT_TRUE(CGraphicalEffects::GetEffects().empty());
    mEffects->RemoveEffect(effect); // an ended effect's handle is unknown now
    EXPECT_TRUE(CGraphicalEffects::GetEffects().empty());
}

// A duration of zero or less must not lead to a track time outside 0 to 1, which would print the
// frame warning. One effect with an animation and one with a track are tried, since each turns the
// duration into a position in its own way.
TEST_F(GraphicalEffects, EffectWithoutDurationEndsAtOnce)
{
    Initialize();
    SEffectParamSet set = mEffects->Prepare("bullet-explosion");
    set.mDuration = 0.f;
    SDisplayableEffect* effect = mEffects->ShowEffect(set, Vector2<float>(), nullptr, nullptr);
    ASSERT_NE(effect, nullptr);
    SEffectParamSet wave = mEffects->Prepare("anything");
    wave.mDuration = -1.f;
    ASSERT_NE(mEffects->ShowEffect(wave, Vector2<float>(), nullptr, nullptr), nullptr);
    // The capture begins after both effects are shown, so the silence asked for is that of the
    // step alone.
    testing::internal::CaptureStderr();
    mEffects->FrameStarted(0.025f);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(CGraphicalEffects::GetEffects().empty());
}

// The effect sets the animation's time itself from the share of its duration that has passed. The
// state is therefore stopped and not looping, so that it does not also run on by its own clock.
TEST_F(GraphicalEffects, AnimationPlaysOnceStretchedOverTheDuration)
{
    Initialize();
    SEffectParamSet set = mEffects->Prepare("hibernate");
    set.mDuration = 1.f;
    SDisplayableEffect* effect = mEffects->ShowEffect(set, Vector2<float>(), nullptr, nullptr);
    ASSERT_NE(effect, nullptr);
    SAnimationState* state = effect->mDisplayable->GetAnimationState();
    ASSERT_NE(state, nullptr);
    EXPECT_FALSE(state->loop);
    EXPECT_TRUE(state->stopped);
    const float length = state->animation->TotalLength();
    mEffects->FrameStarted(0.25f);
    EXPECT_NEAR(state->time, 0.f, 1e-5f) << "rewound with the time left before the step";
    // At the start of this second step 0.75 of 1 s is left, so the animation stands at a quarter
    // of its length, although half the duration is over once the step ends.
    mEffects->FrameStarted(0.25f);
    EXPECT_NEAR(state->time, 0.25f * length, 1e-4f);
}

// Covers lightning, which joins two places, and the laser, which runs along the direction the
// source faces. Both need a source physical, and a position alone is not enough.
TEST_F(GraphicalEffects, LinearEffectsStartFromTheSourceAlongItsFacing)
{
    Initialize();
    CPhysical* caster = MakePhysical(L"caster", Vector2<float>(2.f, 2.f), 90); // facing left
    CPhysical* target = MakePhysical(L"target", Vector2<float>(5.f, 6.f));

    testing::internal::CaptureStderr();
    SEffectParamSet orphan = mEffects->Prepare("lightning");
    EXPECT_EQ(mEffects->ShowEffect(orphan, Vector2<float>(1.f, 1.f), nullptr, nullptr), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "error: CGraphicalEffects::ShowEffect: tried to spawn lighting without valid `from'\n");
    // The laser is refused in the same way. Neither refusal may add to the count of effects
    // checked at the end.
    SEffectParamSet orphanLaser = mEffects->Prepare("laser");
    EXPECT_EQ(mEffects->ShowEffect(orphanLaser, Vector2<float>(1.f, 1.f), nullptr, nullptr), nullptr);

    // The ending of the name picks the colour, here a reddish one. The bolt starts at the caster's
    // place, (2, 2) tiles or (128, 128) pixels.
    SEffectParamSet red = mEffects->Prepare("lightning-red");
    SDisplayableEffect* bolt = mEffects->ShowEffect(red, caster, target);
    ASSERT_NE(bolt, nullptr);
    auto* lightning = dynamic_cast<CLightning*>(bolt->mLinearEffect);
    ASSERT_NE(lightning, nullptr);
    float r, g, b;
    lightning->GetColor(&r, &g, &b);
    EXPECT_FLOAT_EQ(r, 0.9f);
    EXPECT_FLOAT_EQ(g, 0.5f);
    EXPECT_FLOAT_EQ(b, 0.5f);
    EXPECT_EQ(lightning->GetMainBolt().front().mStart, Vector2<float>(128.f, 128.f));

    // "chain" is not a colour, so the bolt is white. The call also shows that a missing target
    // still gives a bolt.
    SEffectParamSet white = mEffects->Prepare("lightning-chain");
    auto* whiteBolt = dynamic_cast<CLightning*>(mEffects->ShowEffect(white, caster, nullptr)->mLinearEffect);
    ASSERT_NE(whiteBolt, nullptr);
    whiteBolt->GetColor(&r, &g, &b);
    EXPECT_FLOAT_EQ(g, 1.f);

    SEffectParamSet laser = mEffects->Prepare("laser");
    // The offsets shift the start relative to the facing: 1 tile forward moves it from (2, 2) to
    // (1, 2), and half a tile sideways to (1, 2.5), which is (64, 160) in pixels.
    laser.mForwardOffset = 1.f;
    laser.mSideOffset = 0.5f;
    // A target at (5, 6) is passed, yet the beam must ignore it and follow the caster's facing.
    auto* beam = dynamic_cast<CStraightLightning*>(mEffects->ShowEffect(laser, caster, target)->mLinearEffect);
    ASSERT_NE(beam, nullptr);
    Vector2<float> c[4];
    beam->GetCorners(c);
    // Facing left, D = (-1, 0), N = (0, 1): the source is at (1, 2.5) tiles and the beam runs 10 tiles left.
    const Vector2<float> source = (c[1] + c[2]) * 0.5f;
    // Corners 0 and 3 lie at the far end and corners 1 and 2 at the source, so the middle of each
    // pair is a point on the beam's axis.
    const Vector2<float> end = (c[0] + c[3]) * 0.5f;
    EXPECT_NEAR(source.x, 64.f, 1e-3f);
    EXPECT_NEAR(source.y, 160.f, 1e-3f);
    EXPECT_NEAR(end.x, 64.f - 640.f, 1e-3f);
    EXPECT_NEAR(end.y, 160.f, 1e-3f);

    // Given a position as well as a source, this kind ends at the position: x of 3 tiles is 192
    // pixels.
    SEffectParamSet straight = mEffects->Prepare("straight-lightning");
    auto* toPoint = dynamic_cast<CStraightLightning*>(
        mEffects->ShowEffect(straight, Vector2<float>(3.f, 2.f), caster, nullptr)->mLinearEffect);
    ASSERT_NE(toPoint, nullptr);
    toPoint->GetCorners(c);
    EXPECT_NEAR((c[0].x + c[3].x) * 0.5f, 192.f, 1e-3f);

    // Red, chain, laser and straight make four.
    EXPECT_EQ(CGraphicalEffects::GetEffects().size(), 4u);
    // Twenty-five steps of 0.025 s come to 0.625 s, which is past the 0.5 s these effects last.
    for (int i = 0; i < 25; ++i)
        mEffects->FrameStarted(0.025f);
    EXPECT_TRUE(CGraphicalEffects::GetEffects().empty()) << "lightning lasts 0.5 s";
}

// A set with a particle system is handed over to the particle manager. ShowEffect then returns
// null even on success, so callers cannot take null as a failure, and have no handle to remove the
// effect with.
TEST_F(GraphicalEffects, ParticleEffectsGoToTheParticleManager)
{
    Initialize();
    part::CParticleManager* particles = part::CParticleManager::GetSingleton();
    SEffectParamSet smoke = mEffects->Prepare("smoke");
    EXPECT_EQ(mEffects->ShowEffect(smoke, Vector2<float>(3.f, 4.f), nullptr, nullptr), nullptr);
    ASSERT_EQ(particles->GetSystems().size(), 1u);
    auto* fixed = static_cast<part::emiter::CEmiter*>(particles->GetLastSystem()->GetEmiter());
    EXPECT_EQ(fixed->GetMode(), part::emiter::CEmiter::MODE_FIXED);
    // The emitter keeps its position in tiles, unlike a displayable, which is placed in pixels.
    EXPECT_EQ(fixed->GetPosition(), Vector2<float>(3.f, 4.f));
    EXPECT_FLOAT_EQ(particles->GetLastSystem()->GetDuration(), 0.01f);

    CPhysical* carrier = MakePhysical(L"carrier", Vector2<float>(1.f, 1.f));
    SEffectParamSet heal = mEffects->Prepare("heal");
    // Shown on a physical, the system gets an emitter that refers to that physical instead of a
    // fixed point.
    EXPECT_EQ(mEffects->ShowEffect(heal, carrier, nullptr), nullptr);
    auto* following = static_cast<part::emiter::CEmiter*>(particles->GetLastSystem()->GetEmiter());
    EXPECT_EQ(following->GetPhysical(), carrier);
    EXPECT_TRUE(CGraphicalEffects::GetEffects().empty());

    // An ordinary effect is added so that ClearEffects has something to remove in both the effects
    // list and the particle manager.
    SEffectParamSet wave = mEffects->Prepare("anything");
    mEffects->ShowEffect(wave, Vector2<float>(), nullptr, nullptr);
    testing::internal::CaptureStderr();
    mEffects->ClearEffects();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "CGraphicalEffects::Clearing effects\n");
    EXPECT_TRUE(CGraphicalEffects::GetEffects().empty());
    EXPECT_TRUE(particles->GetSystems().empty());
}

// Ties the names known to Prepare to the systems in the real game data, so that renaming a system
// on one side only is noticed here.
TEST_F(GraphicalEffects, EveryNamedParticleSystemExistsInTheGameData)
{
    Initialize();
    part::CParticleManager* particles = part::CParticleManager::GetSingleton();
    for (const char* name : {"acid", "acid-cloud", "storm-cloud", "acid-spray", "bloodsplatter", "firearrow-trail",
                             "frost", "heal", "iceball", "shield", "smallfireball", "stars", "tinyfireball",
                             "green-cloud", "flames", "trail", "smoke", "lightball"}) {
        SEffectParamSet set = mEffects->Prepare(name);
        // For these names the particle system has the same name as the effect.
        EXPECT_EQ(set.mParticleSystem, name);
        testing::internal::CaptureStderr();
        mEffects->ShowEffect(set, Vector2<float>(2.f, 2.f), nullptr, nullptr);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << name;
    }
    // The list above holds eighteen names, and each must have added one system. Keep this number
    // in step with the list.
    EXPECT_EQ(particles->GetSystems().size(), 18u);
    // They emit one burst, then live out and end.
    for (int i = 0; i < 2000 && !particles->GetSystems().empty(); ++i)
        particles->Update(0.025f);
    EXPECT_TRUE(particles->GetSystems().empty());
}

// Registering as a frame listener does not depend on loading. After both failures, a file of
// another kind and one that does not exist, effects can still age, but there are no tracks to
// animate them.
TEST_F(GraphicalEffects, WrongEffectsFileFailsButStillRegisters)
{
    testing::internal::CaptureStderr();
    EXPECT_FALSE(mEffects->Initialize(BRANNOC_FIXTURES "/Rendering/Particles/cases.xml"));
    EXPECT_FALSE(mEffects->Initialize("no-such-file.xml"));
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(mLoop->GetFrameListeners().count(mEffects), 1u);
    EXPECT_EQ(CGraphicalEffects::FindTrack("shockwave"), nullptr);
}

} // namespace

namespace {

// Loading takes the renderer first, then the particles, and the tracks count only if both worked.
// A failure stops the rest but does not undo what has already been read.
TEST_F(EffectsSystemFile, FirstRendererThenParticlesAndOnlyTheFirstOfEach)
{
    const std::string dir = BRANNOC_FIXTURES "/Rendering/Effects/";
    struct Case
    {
        const char* file;
        bool loads;
        // A running total over the cases so far, not the number read from this file alone.
        unsigned rects;     // the renderer's sub-rectangles afterwards
        bool particlesRead; // the particle file's "steady" system exists afterwards
    };
    // Each case runs on the state the previous ones left: definitions accumulate.
    const Case cases[] = {
        {"wrong-type.xml", false, 0, false},   {"no-renderer.xml", false, 0, false},
        {"bad-renderer.xml", false, 0, false}, {"bad-particles.xml", false, 2, false},
        {"two-of-each.xml", true, 4, true},
    };
    CGraphicalEffects* effects = CGraphicalEffects::GetSingleton();
    for (const Case& c : cases) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(effects->Initialize(dir + c.file), c.loads) << c.file;
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(part::renderer::CSpriteRenderer::GetSingleton()->GetRectCount(), c.rects) << c.file;
        EXPECT_EQ(part::CParticleManager::GetSingleton()->HasSystemTemplate(StringUtils::GetStringHash("steady")),
                  c.particlesRead)
            << c.file;
        // The tracks serve as proof that loading went through to the end: they are there only
        // after the one file that loads.
        EXPECT_EQ(CGraphicalEffects::FindTrack("shockwave") != nullptr, c.loads) << c.file;
    }
}

} // namespace
