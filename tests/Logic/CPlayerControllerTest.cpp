// The player controller against a stand-in casting state: movement, the turning ramp, absolute movement, key
// sequences through the trie with their timeout, quick slots, trigger effects, channelled abilities and the
// talk probe.

#include "Audio/CAudioManager.h"
#include "Logic/CPlayerController.h"
#include "Logic/Abilities/CAbility.h"
#include "Logic/Abilities/CTriggerEffects.h"
#include "Logic/CDetector.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/CPlayer.h"
#include "Logic/Effects/CEffectHandle.h"
#include "Logic/Effects/CEffectManager.h"
#include "ResourceManager/CSound.h"
#include "Logic/WorldFixture.h"
#include "TestSupport.h"

#include <cmath>
#include <memory>

namespace {

// 40 steps make a second, and 120 degrees per second at this step turn 3 degrees; the expected
// values below are built from these three numbers.
constexpr float STEP = 0.025f;
constexpr float SPEED = 4.f;
constexpr float TURN_SPEED = 120.f;

struct SPerformed
{
    // The index of the ability instance the controller chose, not the number of the quick slot.
    int mSlot;
    // How long the key sequence was pending before the cast was asked for.
    float mTimeSpent;
};

// Records what the controller asks of the casting state and answers with a chosen result.
class FakePerformer : public CAbilityPerformer
{
public:
    explicit FakePerformer(CActor* owner) : CAbilityPerformer(owner) {}

    int PerformAbility(int slot, float timeSpent) override
    {
        mPerformed.push_back({slot, timeSpent});
        return mResult;
    }
    bool BreakFocus() override
    {
        ++mFocusBreaks;
        return true;
    }

    std::vector<SPerformed> mPerformed;
    int mResult = RESULT_PERFORMED;
    int mFocusBreaks = 0;
};

class FakePlayer : public CPlayer
{
public:
    FakePlayer() : mPerformer(this) {}
    // The controller reaches the casting state through this virtual call, which is how the
    // recorder takes the place of the player's own.
    CAbilityPerformer* GetAbilityPerformer() override { return &mPerformer; }
    FakePerformer mPerformer;
};

class PlayerControllerTest : public WorldFixture
{
protected:
    // The speeds are set in the stats the controller reads, so expected velocities and turns
    // follow from SPEED and TURN_SPEED rather than from the player's defaults.
    void SetUp() override
    {
        WorldFixture::SetUp();
        mPlayer = std::make_unique<FakePlayer>();
        mPlayer->mStats.SetCurrAspect(Aspects::speed, SPEED);
        mPlayer->mStats.SetCurrAspect(Aspects::turnspeed, TURN_SPEED);
        mController = mPlayer->GetController();
    }

    // Gives the player abilities with these triggers (instance i has trigger i); "*" at the end makes one
    // channelled.
    void GiveAbilities(std::initializer_list<std::string> triggers)
    {
        // An empty trigger still takes an index, which tests use to push an ability to the
        // instance number they want. "ba*" becomes a channelled ability bound to "ba"; the empty
        // check comes first because back() needs at least one character.
        for (const std::string& text : triggers) {
            auto* ability = new CAbility;
            mAbilities.emplace_back(ability);
            ability->SetChanneled(!text.empty() && text.back() == '*');
            ability->BindTrigger(ability->IsChanneled() ? text.substr(0, text.size() - 1) : text);
            SAbilityInstance instance;
            instance.mAbility = ability;
            mPlayer->AddAbility(instance);
        }
        mController->RebuildAbilityData(mPlayer->GetAbilities());
    }

    // One step as the input handler and the player's update run it.
    void Step(std::initializer_list<std::pair<int, int>> keys = {}, bool held = false)
    {
        // The velocity is cleared first, so what a test reads afterwards was set by this step
        // alone. Keys go in before Update, and several given together fall into the same step.
        mPlayer->SetVelocity(Vector2<float>(0.f, 0.f));
        for (const auto& [kind, index] : keys)
            mController->AbiKeyPressed(KeyActionTypes::e(kind), index, held);
        mController->Update(STEP);
    }

    std::vector<int> Performed() const
    {
        std::vector<int> slots;
        for (const SPerformed& p : mPlayer->mPerformer.mPerformed)
            slots.push_back(p.mSlot);
        return slots;
    }

    std::unique_ptr<FakePlayer> mPlayer;
    CPlayerController* mController = nullptr;
    std::vector<std::unique_ptr<CAbility>> mAbilities;
};

constexpr int SEPARATE = KeyActionTypes::SeparateAbility;
constexpr int SLOT = KeyActionTypes::Slot;
constexpr int SEQUENCE = KeyActionTypes::Sequence;

TEST_F(PlayerControllerTest, TurningRampsUpOverItsFirstSixSteps)
{
    const float perStep = TURN_SPEED * STEP;
    // The first step turns nothing and each following one a sixth more: 0.5 degrees in the second,
    // 2.5 in the sixth, the full 3 from the seventh on.
    const float expected[] = {0.f, 1.f / 6, 2.f / 6, 3.f / 6, 4.f / 6, 5.f / 6, 1.f, 1.f};
    float before = mController->GetTrueRot();
    for (float share : expected) {
        mController->SetTurning(false, true);
        Step();
        const float turned = mController->GetTrueRot() - before;
        EXPECT_NEAR(turned, share * perStep, 1e-3f);
        before = mController->GetTrueRot();
    }
    // Straight over to the other direction keeps the ramp: full speed to the right at once.
    mController->SetTurning(true, false);
    Step();
    EXPECT_NEAR(mController->GetTrueRot() - before, -perStep, 1e-3f);
    EXPECT_EQ(mPlayer->GetMoveAnim(), CActor::ANIM_TURN);
    // Letting go restarts the ramp.
    mController->SetTurning(false, false);
    // One step with neither direction held is enough to bring the ramp back to its start, so the
    // next turning step again moves nothing.
    Step();
    before = mController->GetTrueRot();
    mController->SetTurning(true, false);
    Step();
    EXPECT_FLOAT_EQ(mController->GetTrueRot(), before);
    // The controller keeps fractions of a degree, while the player's own rotation is a whole
    // number with the fraction cut off: from facing 0, 13.5 degrees left and 3 right leave 10.5,
    // which shows as 10.
    EXPECT_EQ(mPlayer->GetRotation(), int(mController->GetTrueRot()));
}

TEST_F(PlayerControllerTest, WalkingAndStrafingAlongTheFacing)
{
    // A diagonal keeps the total speed: 4 / sqrt(2) is about 2.83 on each axis. y grows downwards,
    // so forward at facing 0 is negative. When walking and strafing combine, the walking animation
    // wins, and opposite keys cancel to idle.
    const float d = SPEED / std::sqrt(2.f);
    const struct
    {
        bool mForward, mBackward, mRight, mLeft;
        Vector2<float> mVelocity;
        int mAnim;
    } cases[] = {
        {true, false, false, false, {0.f, -SPEED}, CActor::ANIM_WALK},
        {false, true, false, false, {0.f, SPEED}, CActor::ANIM_WALK},
        {false, false, true, false, {SPEED, 0.f}, CActor::ANIM_STRAFE},
        {false, false, false, true, {-SPEED, 0.f}, CActor::ANIM_STRAFE},
        {true, false, true, false, {d, -d}, CActor::ANIM_WALK},
        {true, true, false, false, {0.f, 0.f}, CActor::ANIM_IDLE},
        {true, true, true, true, {0.f, 0.f}, CActor::ANIM_IDLE},
    };
    for (const auto& c : cases) {
        mController->SetWalking(c.mForward, c.mBackward);
        mController->SetStrafing(c.mRight, c.mLeft);
        Step();
        EXPECT_NEAR(mPlayer->GetVelocity().x, c.mVelocity.x, 1e-4f);
        EXPECT_NEAR(mPlayer->GetVelocity().y, c.mVelocity.y, 1e-4f);
        EXPECT_EQ(mPlayer->GetMoveAnim(), c.mAnim);
    }

    // Facing left (90 degrees), forward goes left.
    mPlayer->SetRotation(90);
    mController->SetWalking(true, false);
    mController->SetStrafing(false, false);
    Step();
    EXPECT_NEAR(mPlayer->GetVelocity().x, -SPEED, 1e-4f);
    EXPECT_NEAR(mPlayer->GetVelocity().y, 0.f, 1e-4f);
}

TEST_F(PlayerControllerTest, ChangingFromForwardToBackwardBetweenStepsWalksBackwards)
{
    mController->SetWalking(true, false);
    Step();
    mController->SetWalking(false, true);
    Step();
    EXPECT_NEAR(mPlayer->GetVelocity().y, SPEED, 1e-4f);
}

TEST_F(PlayerControllerTest, SwitchedControlsTurnTheOtherWayOnlyWhileWalkingBackwards)
{
    mController->SwitchControls();
    // Ten steps of the ramp add up to 6.5 full ones, 19.5 degrees. Turned right from 0 that is
    // 340.5, turned left 19.5, so a limit of 180 tells the two apart.
    for (int i = 0; i < 10; ++i) {
        mController->SetWalking(false, true);
        mController->SetTurning(false, true);
        Step();
    }
    // "TurnLeft" turned right: the facing went below 360.
    EXPECT_GT(mController->GetTrueRot(), 180.f);
    // Turning left is still set from the loop. Walking forward it means left again, and one more
    // step of 3 degrees from 340.5 stays under 360, so a plain comparison holds.
    mController->SetWalking(true, false);
    const float before = mController->GetTrueRot();
    Step();
    EXPECT_GT(mController->GetTrueRot(), before);
}

TEST_F(PlayerControllerTest, AbsoluteMovementGoesInScreenDirectionsAndFacesThem)
{
    // The rows run in order on one controller: the up-right row leaves the facing near 315, and
    // the two rows of opposite keys after it must find that unchanged.
    const struct
    {
        bool mUp, mRight, mDown, mLeft;
        Vector2<float> mVelocity;
        float mFacing;
    } cases[] = {
        {true, false, false, false, {0.f, -SPEED}, 0.f},
        {false, false, false, true, {-SPEED, 0.f}, 90.003f},
        {false, false, true, false, {0.f, SPEED}, 180.005f},
        {false, true, false, false, {SPEED, 0.f}, 360.f - 90.003f},
        {true, true, false, false, {SPEED / std::sqrt(2.f), -SPEED / std::sqrt(2.f)}, 360.f - 45.001f},
        // Opposite keys: no motion, and the facing stays (the angle of no direction would be west).
        {true, false, true, false, {0.f, 0.f}, 360.f - 45.001f},
        {true, true, true, true, {0.f, 0.f}, 360.f - 45.001f},
    };
    for (const auto& c : cases) {
        mController->SetWalkingAbsolute(c.mUp, c.mRight, c.mDown, c.mLeft);
        Step();
        EXPECT_NEAR(mPlayer->GetVelocity().x, c.mVelocity.x, 1e-4f);
        EXPECT_NEAR(mPlayer->GetVelocity().y, c.mVelocity.y, 1e-4f);
        EXPECT_NEAR(mController->GetTrueRot(), c.mFacing, 0.01f);
    }
    // With mouse look the keys move but do not turn.
    mController->SetMouseLook(true);
    // Without mouse look this key would turn the player from about 315 to 180; here only the
    // velocity may change.
    mController->SetWalkingAbsolute(false, false, true, false);
    const float before = mController->GetTrueRot();
    Step();
    EXPECT_FLOAT_EQ(mController->GetTrueRot(), before);
    EXPECT_NEAR(mPlayer->GetVelocity().y, SPEED, 1e-4f);
}

TEST_F(PlayerControllerTest, InactiveActorIsNotSteered)
{
    // Letters stand for key indices, a for 0 and b for 1, so keys 0 and 1 would cast instance 1 if
    // the player were active.
    GiveAbilities({"", "ab"});
    mPlayer->Deactivate();
    mController->SetWalking(true, false);
    Step({{SEQUENCE, 0}, {SEQUENCE, 1}});
    EXPECT_FLOAT_EQ(mPlayer->GetVelocity().y, 0.f);
    EXPECT_TRUE(Performed().empty());
    // Keys are still collected while the player is inactive; the update leaves them pending.
    EXPECT_EQ(mController->GetSequence(), (std::vector<int>{0, 1}));
}

TEST_F(PlayerControllerTest, QuickSlotKeysPerformTheirSlotAbility)
{
    // Five empty triggers put "ab" at instance 5, so that slot number 1 and the instance it holds
    // cannot be confused.
    GiveAbilities({"", "", "", "", "", "ab"});
    mController->AssignQuickSlot(1, 5);
    Step({{SLOT, 1}});
    ASSERT_EQ(Performed(), std::vector<int>{5});
    EXPECT_FLOAT_EQ(mPlayer->mPerformer.mPerformed[0].mTimeSpent, 0.f);
    EXPECT_TRUE(mController->GetSequence().empty());
    EXPECT_EQ(mController->GetLastSequence(), std::vector<int>{1});
    EXPECT_EQ(mController->GetLastResult(), 0);
    // True after the one update that cast; the empty step that follows clears it.
    EXPECT_TRUE(mController->WasAbilityPerformed());
    Step();
    EXPECT_FALSE(mController->WasAbilityPerformed());

    // A slot key replaces a pending sequence.
    Step({{SEQUENCE, 3}});
    Step({{SLOT, 1}});
    EXPECT_EQ(Performed(), (std::vector<int>{5, 5}));
}

TEST_F(PlayerControllerTest, SequencesResolveThroughTheTrieOrTimeOut)
{
    // Instances: 0 "ab", 1 "cd", 2 "dab"; "c" alone gives no ability.
    GiveAbilities({"ab", "cd", "dab", "c"});
    // Key numbers spell triggers, 2 then 3 being "cd". An empty message demands silence. 20 empty
    // steps are 0.5 s and keep a sequence alive, 26 are 0.65 s and end it.
    const struct
    {
        const char* mName;
        std::vector<std::pair<int, int>> mKeys;
        int mStepsBetween;
        std::vector<int> mPerformed;
        const char* mMessage;
    } cases[] = {
        {"sequence key with an empty quick slot waits, then times out",
         {{SEQUENCE, 0}},
         30,
         {},
         "sequence time exceeded for sequence: 0\n"},
        {"second key within the idle time", {{SEQUENCE, 0}, {SEQUENCE, 1}}, 20, {0}, ""},
        {"second key too late", {{SEQUENCE, 0}, {SEQUENCE, 1}}, 26, {}, "sequence time exceeded for sequence: 0\n"},
        {"separate key alone is never a quick slot",
         {{SEPARATE, 2}},
         30,
         {},
         "sequence time exceeded for sequence: 2\n"},
        {"two separate keys go to the trie", {{SEPARATE, 2}, {SEPARATE, 3}}, 5, {1}, ""},
        {"a prefix waits for its end", {{SEQUENCE, 3}, {SEQUENCE, 0}, {SEQUENCE, 1}}, 3, {2}, ""},
        {"a sequence the trie does not know", {{SEQUENCE, 3}, {SEQUENCE, 3}}, 1, {}, "Sequence not found: 3-3\n"},
        {"keys beyond the four lead nowhere", {{SEQUENCE, 7}}, 1, {}, "Sequence not found: 7\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        mPlayer->mPerformer.mPerformed.clear();
        mController->ClearSequence();
        testing::internal::CaptureStderr();
        for (const auto& key : c.mKeys) {
            // Empty steps follow the last key as well, which gives a lone key its 30 steps, 0.75
            // s, to time out before the checks.
            Step({key});
            for (int i = 0; i < c.mStepsBetween; ++i)
                Step();
        }
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(Performed(), c.mPerformed);
        EXPECT_TRUE(mController->GetSequence().empty());
        // The silent case searches for the word without its first letter, so that it catches both
        // "Sequence not found" and "sequence time exceeded".
        if (*c.mMessage)
            EXPECT_NE(err.find(c.mMessage), std::string::npos) << err;
        else
            EXPECT_EQ(err.find("equence"), std::string::npos) << err;
    }
}

TEST_F(PlayerControllerTest, FirstKeyWithoutAnyTriggerIsNotFoundAtOnce)
{
    GiveAbilities({"ab"});
    // The address serves only as a non-null marker to compare; the test reads nothing through it.
    // A sequence that is not found has to clear it.
    mPlayer->mPerformer.SetReadyingAnim(reinterpret_cast<SAnimation*>(&mPlayer));
    testing::internal::CaptureStderr();
    Step({{SEQUENCE, 3}});
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Sequence not found: 3\n");
    EXPECT_EQ(mPlayer->mPerformer.GetReadyingAnim(), nullptr);
    EXPECT_TRUE(mController->GetSequence().empty());
}

TEST_F(PlayerControllerTest, TimeSpentEnteringASequenceCountsAgainstTheCast)
{
    GiveAbilities({"abc"});
    Step({{SEQUENCE, 0}});
    for (int i = 0; i < 4; ++i)
        Step();
    Step({{SEQUENCE, 1}});
    Step();
    // Counted so far are the first key's step, four empty ones, the second key's step and one
    // more: 7 * 0.025 = 0.175 s. The step that brings the last key adds nothing.
    Step({{SEQUENCE, 2}});
    ASSERT_EQ(Performed(), std::vector<int>{0});
    // Every update with the sequence pending before the last key: 7 steps.
    EXPECT_NEAR(mPlayer->mPerformer.mPerformed[0].mTimeSpent, 7 * STEP, 1e-4f);
}

TEST_F(PlayerControllerTest, TriggerEffectsFireForEveryKnownPrefix)
{
    GiveAbilities({"dab"});
    Audio::CAudioManager* audio = Audio::CAudioManager::GetSingleton();
    auto* click = new System::Resource::CSound;
    click->mSoundName = "data/sounds/click.ogg";
    ASSERT_TRUE(click->mBuffer.loadFromFile(click->mSoundName));
    // An effect that only stays on its target for a second, doing nothing.
    auto compile = [] {
        // Each call loads a handle of its own; the checks below tell the two apart by their
        // offsets.
        const std::string path = TestSupport::MakeTempDir() + "/effect.xml";
        TestSupport::WriteFile(path, "<effect type=\"AIState\"/>");
        CXml xml(path, "effect");
        return CEffectManager::GetSingleton()->LoadEffect(xml, xml.GetRootNode());
    };
    CEffectHandle* first = compile();
    CEffectHandle* second = compile();
    // The handle addresses double as two distinct animation pointers, which this test compares and
    // does not read as animations.
    SAnimation* firstAnim = reinterpret_cast<SAnimation*>(first);
    SAnimation* secondAnim = reinterpret_cast<SAnimation*>(second);
    CTriggerEffects effects;
    effects.Add("d", {click, first, firstAnim});
    effects.Add("da", {nullptr, second, secondAnim});
    // A quick-slot key never reaches the trie, so its entry stays silent.
    effects.Add("a", {click, first, firstAnim});
    mController->SetTriggerEffects(&effects);

    Step({{SEQUENCE, 0}});
    EXPECT_TRUE(audio->mSoundPlayer.mSources.empty());
    EXPECT_TRUE(mPlayer->mAppliedEffects.GetEffects().empty());
    // Without this, key 0 would still stand at the front and the next key would give 0, 3 instead
    // of 3 alone.
    mController->ClearSequence();

    Step({{SEQUENCE, 3}});
    EXPECT_EQ(audio->mSoundPlayer.mSources.size(), 1u);
    ASSERT_EQ(mPlayer->mAppliedEffects.GetEffects().size(), 1u);
    EXPECT_EQ(mPlayer->mAppliedEffects.GetEffects()[0].mEffect->mEffectOffset, first->GetOffset());
    EXPECT_EQ(mPlayer->mAppliedEffects.GetEffects()[0].mEffect->mSource, mController->GetTriggerEffectSource());
    EXPECT_EQ(mController->GetTriggerEffectSource()->mPrimary.mKind, CEffectSource::KIND_CASTING_ABILITY);
    EXPECT_EQ(mPlayer->mPerformer.GetReadyingAnim(), firstAnim);

    // [3, 0]: a prefix of dab (-2); the sequence stays and the entry for da replaces the one for d.
    Step({{SEQUENCE, 0}});
    EXPECT_EQ(mController->GetSequence(), (std::vector<int>{3, 0}));
    ASSERT_EQ(mPlayer->mAppliedEffects.GetEffects().size(), 1u);
    EXPECT_EQ(mPlayer->mAppliedEffects.GetEffects()[0].mEffect->mEffectOffset, second->GetOffset());
    EXPECT_EQ(mPlayer->mPerformer.GetReadyingAnim(), secondAnim);
    // The entry for "da" has no sound, so the count stays at the one started by "d".
    EXPECT_EQ(audio->mSoundPlayer.mSources.size(), 1u);

    // The whole sequence performs, which clears the readying animation.
    Step({{SEQUENCE, 1}});
    EXPECT_EQ(Performed(), std::vector<int>{0});
    EXPECT_EQ(mPlayer->mPerformer.GetReadyingAnim(), nullptr);

    // The controller was given the address of the local effects, and the fixture's player would
    // outlive this body. Dropping the player here ends its use of them, and it goes before the
    // handles whose effects it may still carry.
    mPlayer.reset();
    delete first;
    delete second;
}

TEST_F(PlayerControllerTest, HeldSingleKeyAbilityIsRetriedEveryStep)
{
    GiveAbilities({"a"});
    mController->AssignQuickSlot(0, 0);
    EXPECT_FALSE(mController->AllowKeyHold());
    Step({{SEQUENCE, 0}});
    ASSERT_EQ(Performed(), std::vector<int>{0});
    EXPECT_TRUE(mController->AllowKeyHold());
    mPlayer->mPerformer.mResult = CAbilityPerformer::RESULT_COOLING_DOWN;
    for (int i = 0; i < 3; ++i)
        Step({{SEQUENCE, 0}}, true);
    // One press and three held repeats make four requests; a cooldown does not stop the asking.
    EXPECT_EQ(Performed(), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(mController->GetLastResult(), CAbilityPerformer::RESULT_COOLING_DOWN);
    // A failed attempt keeps the last successful sequence, so holding stays allowed.
    EXPECT_TRUE(mController->AllowKeyHold());
}

TEST_F(PlayerControllerTest, AOneKeyTriggerIsCastByItsKeyWhenNoQuickSlotHoldsAnother)
{
    // The special game mode gives abilities on one key: "a" (a quick-slot key) and "d" (not one).
    GiveAbilities({"a", "d", "b"});
    Step({{SEQUENCE, 0}});
    EXPECT_EQ(Performed(), std::vector<int>{0});
    Step({{SEQUENCE, 3}});
    EXPECT_EQ(Performed(), (std::vector<int>{0, 1}));
    // A filled quick slot keeps its key.
    mController->AssignQuickSlot(1, 0);
    // Key 1 would cast "b", instance 2, but its slot now holds instance 0.
    Step({{SEQUENCE, 1}});
    EXPECT_EQ(Performed(), (std::vector<int>{0, 1, 0}));
}

TEST_F(PlayerControllerTest, HeldKeysDoNotExtendAPendingSequence)
{
    GiveAbilities({"abc"});
    Step({{SEQUENCE, 0}});
    // The held flag marks a repeat, not a new press, so the key is dropped even though 0, 1 would
    // be a valid prefix of "abc".
    Step({{SEQUENCE, 1}}, true);
    EXPECT_EQ(mController->GetSequence(), std::vector<int>{0});
}

TEST_F(PlayerControllerTest, ChannelledAbilityLastsWhileItsLastKeyIsHeld)
{
    GiveAbilities({"ba*"});
    // Both keys fall into one step. The star makes instance 0 channelled, so the cast also sets
    // the focus ability.
    Step({{SEQUENCE, 1}, {SEQUENCE, 0}});
    ASSERT_EQ(Performed(), std::vector<int>{0});
    ASSERT_EQ(mController->GetFocusAbility(), mAbilities[0].get());
    EXPECT_TRUE(mController->AllowKeyHold());
    for (int i = 0; i < 5; ++i)
        Step({{SEQUENCE, 0}}, true);
    EXPECT_EQ(mPlayer->mPerformer.mFocusBreaks, 0);
    EXPECT_EQ(mController->GetFocusAbility(), mAbilities[0].get());
    // Released: the next update breaks the focus.
    Step();
    // No release is reported to the controller: a step without the held key is what ends the
    // focus.
    EXPECT_EQ(mPlayer->mPerformer.mFocusBreaks, 1);
    EXPECT_EQ(mController->GetFocusAbility(), nullptr);

    // Another key breaks the focus at once and is itself ignored.
    Step({{SEQUENCE, 1}, {SEQUENCE, 0}});
    ASSERT_EQ(mController->GetFocusAbility(), mAbilities[0].get());
    // Key 2 only ends the focus, bringing the count to 2, and does not start a sequence of its
    // own.
    Step({{SEQUENCE, 2}});
    EXPECT_EQ(mPlayer->mPerformer.mFocusBreaks, 2);
    EXPECT_EQ(mController->GetFocusAbility(), nullptr);
    EXPECT_TRUE(mController->GetSequence().empty());
}

TEST_F(PlayerControllerTest, TrieTakesOnlyEnabledInstancesWithValidTriggers)
{
    GiveAbilities({"ab", "ab", "ae", "cd"});
    std::vector<SAbilityInstance> owned = mPlayer->GetAbilities();
    owned[3].mTriggerEnabled = false;
    mPlayer->SetAbilities(owned);
    mController->RebuildAbilityData(mPlayer->GetAbilities());
    std::vector<int> ab = {0, 1};
    std::vector<int> cd = {2, 3};
    std::vector<int> a = {0};
    ASSERT_NE(mController->GetKeyMap().mRoots[0], nullptr);
    // A later instance with the same trigger wins.
    EXPECT_EQ(mController->GetKeyMap().mRoots[0]->Find(ab, 1), 1);
    // The root already stands for the first key, so Find starts at position 1. For "a" alone that
    // is the end, and the root itself carries no ability.
    EXPECT_EQ(mController->GetKeyMap().mRoots[0]->Find(a, 1), CAbilityKeyMap::NO_ABILITY);
    EXPECT_EQ(mController->GetKeyMap().mRoots[2], nullptr);
    // The e of "ae" lies beyond the four keys; its trigger is dropped instead of landing under the
    // last child.
    EXPECT_EQ(mController->GetKeyMap().mRoots[0]->mChildren[3], nullptr);

    // Rebuilding forgets what is gone.
    owned[3].mTriggerEnabled = true;
    owned[0].mAbility = nullptr;
    owned[1].mTriggerEnabled = false;
    mPlayer->SetAbilities(owned);
    mController->RebuildAbilityData(mPlayer->GetAbilities());
    EXPECT_EQ(mController->GetKeyMap().mRoots[0], nullptr);
    ASSERT_NE(mController->GetKeyMap().mRoots[2], nullptr);
    // Skipped instances do not shift the numbers: "cd" is still instance 3.
    EXPECT_EQ(mController->GetKeyMap().mRoots[2]->Find(cd, 1), 3);
}

TEST_F(PlayerControllerTest, PlayerRebuildsItsKeysWhenItsAbilitiesChanged)
{
    GiveAbilities({});
    auto* ability = new CAbility;
    mAbilities.emplace_back(ability);
    ability->BindTrigger("cc");
    // Added through the casting state and not by GiveAbilities, which would rebuild the trie
    // itself; here the player's Update has to notice the change.
    mPlayer->GetAbilityPerformer()->AddAbility(SAbilityInstance{0, true, ability, nullptr}, -1);
    mPlayer->Update(STEP);
    EXPECT_FALSE(mPlayer->GetAbilityPerformer()->TakeAbilitiesChanged());
    EXPECT_NE(mController->GetKeyMap().mRoots[2], nullptr);
}

TEST_F(PlayerControllerTest, TalkProbeIsAOneStepDetectorAtThePlayer)
{
    mPlayer->SetPosition(Vector2<float>(3.5f, 7.f));
    mController->StartTalk();
    const auto& physicals = CPhysicalManager::GetSingleton()->GetPhysicals();
    // The fixture's player was built directly and is not in the manager's list, so the probe is
    // the only entry.
    ASSERT_EQ(physicals.size(), 1u);
    auto* detector = dynamic_cast<CDetector*>(physicals[0]);
    ASSERT_NE(detector, nullptr);
    EXPECT_EQ(detector->GetUniqueId(), L"");
    EXPECT_EQ(detector->GetPosition(), Vector2<float>(3.5f, 7.f));
    EXPECT_FLOAT_EQ(detector->GetCircleRadius(), 2.f);
    // 8 is the npc bit, so the probe asks for no other category.
    EXPECT_EQ(detector->mCollidingPhysicals, 8);
    EXPECT_EQ(detector->mBehaviour, CDetector::BEHAVIOUR_TALK);
    EXPECT_EQ(detector->mFramesToDeath, 1);
}

} // namespace

TEST_F(PlayerControllerTest, ASequenceKeyWithAFilledSlotCastsTheSlotAtOnce)
{
    // Slot 0 holds "c" (instance 2); "ab" begins with the slot's key.
    GiveAbilities({"ab", "", "c"});
    // Key 0 is now both the slot's key and the first letter of "ab", so the two meanings compete.
    mController->AssignQuickSlot(0, 2);
    // The sequence key is the slot's: cast in the same step, nothing left pending, no second key awaited.
    Step({{SEQUENCE, 0}});
    EXPECT_EQ(Performed(), std::vector<int>{2});
    EXPECT_TRUE(mController->GetSequence().empty());
    EXPECT_EQ(mController->GetLastSequence(), std::vector<int>{0});
    Step({{SEQUENCE, 1}});
    EXPECT_EQ(Performed(), std::vector<int>{2});
    // The separate keys still reach the sequence that begins with the slot's key.
    for (int i = 0; i < 30; ++i)
        Step();
    // Separate keys pass over the quick slots, so 0 waits for 1 here although slot 0 is filled.
    Step({{SEPARATE, 0}});
    Step({{SEPARATE, 1}});
    EXPECT_EQ(Performed(), (std::vector<int>{2, 0}));
    // The slot key itself casts the slot too.
    Step({{SLOT, 0}});
    EXPECT_EQ(Performed(), (std::vector<int>{2, 0, 2}));
}

TEST_F(PlayerControllerTest, ThePauseInASequenceIsRealTimeWhateverTheTimeScale)
{
    GiveAbilities({"ab"});
    // Fast motion: 0.9 s of game time between the keys are 0.6 s of the player's.
    const struct
    {
        // In the third row 34 steps are 0.85 s of game time, two thirds of that about 0.57 s,
        // still in time; 40 steps give about 0.67 s, too late. At plain speed 26 steps, 0.65 s,
        // already miss.
        float mRealPerGame;
        int mSteps;
        bool mCast;
    } cases[] = {{1.f, 20, true}, {1.f, 26, false}, {1.f / 1.5f, 34, true}, {1.f / 1.5f, 40, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mSteps);
        CPlayerController::msRealSecondsPerGameSecond = c.mRealPerGame;
        mPlayer->mPerformer.mPerformed.clear();
        mController->ClearSequence();
        Step({{SEQUENCE, 0}});
        for (int i = 0; i < c.mSteps; ++i)
            Step();
        Step({{SEQUENCE, 1}});
        EXPECT_EQ(Performed().size(), c.mCast ? 1u : 0u);
        for (int i = 0; i < 40; ++i)
            Step();
    }
    // The scale is static, so the last row's value would carry over into later tests. The checks
    // in the loop are EXPECTs, which do not leave the test early, so a failing row still gets
    // here.
    CPlayerController::msRealSecondsPerGameSecond = 1.f;
}
