// The effect runtime on actors without a window: applying with and without durations, the wrappers, the applied
// effects' timing in their container, and what each kind of effect does to its target.

#include "Commands/CCommands.h"
#include "Console/CConsole.h"
#include "Logic/CActor.h"
#include "Logic/CDetector.h"
#include "Logic/CEnemy.h"
#include "Logic/CBullet.h"
#include "Logic/CGameRules.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/CPlayer.h"
#include "Logic/CPlayerManager.h"
#include "Logic/CWorld.h"
#include "Logic/Effects/CPinnedAbilityBatch.h"
#include "Logic/Effects/CAppliedEffect.h"
#include "Logic/Effects/CAppliedEffectContainer.h"
#include "Logic/Effects/CEffectHandle.h"
#include "Logic/Effects/CEffectManager.h"
#include "Logic/Effects/IEffectConsole.h"
#include "Map/PhysicalCategory.h"
#include "Logic/Quests/CBossManager.h"
#include "Map/CMapManager.h"
#include "Map/CQuadTreeSceneManager.h"
#include "Rendering/Particles/Affectors/CPointMass.h"
#include "Rendering/Particles/CParticleManager.h"
#include "Rendering/Particles/CSpriteRenderer.h"
#include "Logic/WorldFixture.h"
#include "Rendering/Effects/CGraphicalEffects.h"
#include "TestSupport.h"
#include "Utils/StringUtils.h"
#include "Utils/CRandomGenerator.h"

#include <boost/filesystem.hpp>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <memory>

namespace {

// The tests count time in steps: 40 of them make one second. Sums of steps are rounded, so checks
// at an exact moment allow a step more or less.
constexpr float STEP = 0.025f;
// Lost() measures from this value, so it is right only for actors that began with it, as Make()
// sets them up.
constexpr float HP = 1000.f;
// Stands for "no duration given", which leaves the length to the kind of effect: plain damage acts
// once, while a stun or a modify lasts one second.
const float NO_DURATION = std::numeric_limits<float>::quiet_NaN();
// Taking a step off infinity leaves infinity, so an effect applied with this never runs out and
// ends only by removal or a lost focus.
const float FOR_GOOD = std::numeric_limits<float>::infinity();

// What "record-words" was given, each run one entry.
std::vector<std::vector<std::wstring>> recorded;

void CommandRecordWords(unsigned long, const std::vector<std::wstring>& words)
{
    // The first word is the command's own name, its arguments follow. The list is shared by the
    // tests of this file, so each one clears it before the run it checks.
    recorded.push_back(words);
}

// Destroys the physical of the id at once, as a console command outside the world's passes would.
void CommandDestroyNow(unsigned long, const std::vector<std::wstring>& words)
{
    // The id is the second word, after the command's name; a line without one does nothing.
    if (words.size() >= 2)
        CPhysicalManager::GetSingleton()->DestroyPhysical(words[1]);
}

// The effect engine's helpers over a world (the world fixture) or the game (for the console effect's lines).
template <typename Base> class EffectFixture : public Base
{
protected:
    // The base builds the world or the game before the rules and the managers are asked for. The
    // factor of 1 leaves damage to monsters undivided, so the amounts in the effect texts are the
    // hit points lost.
    void SetUp() override
    {
        Base::SetUp();
        World::Rules().SetDifficultyFactor(1.f);
        mManager = CEffectManager::GetSingleton();
        mPhysicals = CPhysicalManager::GetSingleton();
    }

    // The actors go with their containers, which let go of their effects and the effects' own sources.
    void TearDown() override
    {
        // Clearing comes before the base's teardown, so that the containers release their effects
        // while the world they belong to still stands.
        mPhysicals->Clear(true);
        Base::TearDown();
    }

    // The offset of the compiled root element of the text.
    int Load(const std::string& text)
    {
        // CXml reads from a path, so the text goes through a file in a temporary directory first.
        const std::string path = TestSupport::MakeTempDir() + "/effect.xml";
        TestSupport::WriteFile(path, text);
        CXml xml(path, "effect");
        // The handle is dropped on return, yet callers go on using the plain offset: the compiled
        // nodes belong to the manager. A text that fails to load marks the test as failed and
        // gives -1, without stopping the test.
        std::unique_ptr<CEffectHandle> handle(mManager->LoadEffect(xml, xml.GetRootNode()));
        EXPECT_NE(handle, nullptr) << text;
        return handle ? handle->GetOffset() : -1;
    }

    // A monster with plenty of hit points and no resistances.
    template <typename T = CActor> T* Make(const std::wstring& id, int category = PHYSICAL_MONSTER)
    {
        // The manager owns the actor and TearDown() clears it, so tests never delete what they get
        // here. Only the maximum of the mana is set; a test that needs a certain amount of mana
        // sets mMana itself.
        T* actor = mPhysicals->Create<T>(id);
        actor->SetCategory(category);
        actor->mStats.SetBaseAspect(Aspects::maxhp, HP);
        actor->mStats.SetBaseAspect(Aspects::maxmana, HP);
        actor->mStats.SetHP(HP);
        return actor;
    }

    // The focus is left null here; a test that needs one calls the manager directly.
    void Apply(CPhysical* target, int offset, float duration,
               Memory::RefCntPtr<CEffectSource> source = Memory::RefCntPtr<CEffectSource>(),
               Memory::RefCntPtr<CExecutionContext> context = Memory::RefCntPtr<CExecutionContext>())
    {
        mManager->Apply(target, offset, duration, source, context, Memory::RefCntPtr<CFocusObject>());
    }

    // Runs only the applied effects of the actor, not the actor's own Update(). A test that looks
    // at the actor's state or movement has to call Update() instead.
    static void Steps(CActor* actor, int count)
    {
        for (int i = 0; i < count; ++i)
            actor->mAppliedEffects.Update(STEP);
    }

    static float Lost(const CActor* actor) { return HP - actor->mStats.mHP; }

    CEffectManager* mManager = nullptr;
    CPhysicalManager* mPhysicals = nullptr;
};

using EffectRuntimeTest = EffectFixture<WorldFixture>;

// A console effect runs its line through the game's command interpreter, which the game installs: what these tests
// check is the line as the interpreter reads it and runs it.
class GameFixture : public ::testing::Test
{
protected:
    // The interpreter is installed after the headless game is up, and before any test applies a
    // console effect.
    void SetUp() override
    {
        TestSupport::HeadlessGame();
        IEffectConsole::Install(CCommands::GetSingleton());
    }
};
using ConsoleEffectCommandsTest = EffectFixture<GameFixture>;

TEST_F(EffectRuntimeTest, DamageOverTimeAddsUpToItsAmountTimesItsTime)
{
    // 10 a second for 3 seconds gives 30 in all. The timed wrapper brings the duration, so the
    // application itself needs none.
    const int dot = Load("<effect type=\"timed\"><time value=\"3\"/>"
                         "<effect type=\"damage\"><amount value=\"10\"/></effect></effect>");
    CActor* monster = Make(L"monster");
    Apply(monster, dot, NO_DURATION);
    EXPECT_FLOAT_EQ(Lost(monster), 0.f) << "the first share comes with the target's next update";
    ASSERT_EQ(monster->mAppliedEffects.GetEffects().size(), 1u);
    Steps(monster, 1);
    // One step's share: 10 x 0.025 = 0.25.
    EXPECT_NEAR(Lost(monster), 0.25f, 1e-4f);
    // 201 steps are a little over 5 seconds, well past the 3 of the effect. The tolerance of 0.3
    // below covers one step's share of 0.25 too many or too few.
    Steps(monster, 200);
    EXPECT_NEAR(Lost(monster), 30.f, 0.3f);
    EXPECT_TRUE(monster->mAppliedEffects.GetEffects().empty());

    // Without a duration the same damage acts once, a whole second's worth, and is not kept.
    const int once = dot + 2;
    // Compiled nodes lie one after the other: the timed effect at dot, its time at dot + 1, the
    // inner damage at dot + 2. Applying that last offset runs the damage without its wrapper.
    CActor* other = Make(L"other");
    Apply(other, once, NO_DURATION);
    EXPECT_FLOAT_EQ(Lost(other), 10.f);
    EXPECT_TRUE(other->mAppliedEffects.GetEffects().empty());
}

// Running factors are multiplied together and applied to the base value, so one of them can end
// without disturbing the other, in whatever order they came.
TEST_F(EffectRuntimeTest, ModifyFactorsMultiplyAndComeOffWhenTheyEnd)
{
    const int slow = Load("<effect type=\"modify\"><aspect value=\"speed\"/><amount value=\"0.5\"/></effect>");
    const int haste = Load("<effect type=\"modify\"><aspect value=\"speed\"/><amount value=\"1.5\"/></effect>");
    CActor* monster = Make(L"monster");
    monster->mStats.SetBaseAspect(Aspects::speed, 4.f);
    Apply(monster, slow, NO_DURATION);
    EXPECT_FLOAT_EQ(monster->mStats.GetCurrAspects()[Aspects::speed], 2.f);
    Apply(monster, haste, 2.f);
    EXPECT_FLOAT_EQ(monster->mStats.GetCurrAspects()[Aspects::speed], 3.f) << "0.5 x 1.5 of 4";
    // A change of the base value goes through the running factors.
    monster->mStats.SetBaseAspect(Aspects::speed, 8.f);
    // 8 x 0.5 x 1.5 = 6: both factors still run on the new base.
    EXPECT_FLOAT_EQ(monster->mStats.GetCurrAspects()[Aspects::speed], 6.f);
    // 41 steps are 1.025 seconds, one step over the second for rounding. Only the haste is left: 8
    // x 1.5 = 12.
    Steps(monster, 41);
    EXPECT_FLOAT_EQ(monster->mStats.GetCurrAspects()[Aspects::speed], 12.f) << "the slow of 1 s is over";
    // 81 steps in all, 2.025 seconds, so the haste of 2 seconds has ended too and the base value
    // shows again.
    Steps(monster, 40);
    EXPECT_FLOAT_EQ(monster->mStats.GetCurrAspects()[Aspects::speed], 8.f);
}

TEST_F(EffectRuntimeTest, StunWithoutDurationHoldsTheActorForOneSecond)
{
    const int stun = Load("<effect type=\"stun\"/>");
    CActor* monster = Make(L"monster");
    Apply(monster, stun, NO_DURATION);
    EXPECT_TRUE(monster->IsStunned());
    int inactiveSteps = 0;
    // 60 steps are 1.5 seconds, enough to see the stun end and the actor act again. The whole
    // actor is updated, because its state is set there and not by the effect container alone.
    for (int i = 0; i < 60; ++i) {
        monster->Update(STEP);
        // The comparison adds 1 for each step that leaves the actor inactive; 40 such steps are
        // the expected second.
        inactiveSteps += monster->GetState() == CActor::STATE_INACTIVE;
    }
    EXPECT_FALSE(monster->IsStunned());
    EXPECT_EQ(monster->GetState(), CActor::STATE_ACTIVE);
    // The step the stun ends in still started inactive.
    EXPECT_NEAR(inactiveSteps, 40, 1);
}

// Both wrappers hand their inner effect the time that has gone by as its slice, so the damage per
// second is multiplied by the period or by the delay.
TEST_F(EffectRuntimeTest, RecastableAndDelayedActWhenTheirTimeComes)
{
    const int recast = Load("<effect type=\"recastable\"><recast value=\"2\"/>"
                            "<effect type=\"damage\"><amount value=\"5\"/></effect></effect>");
    const int delayed = Load("<effect type=\"delayed\"><time value=\"1.5\"/>"
                             "<effect type=\"damage\"><amount value=\"4\"/></effect></effect>");
    CActor* recasting = Make(L"recasting");
    CActor* waiting = Make(L"waiting");
    Apply(recasting, recast, FOR_GOOD);
    Apply(waiting, delayed, NO_DURATION);
    std::vector<std::pair<int, float>> recasts, delays;
    // 260 steps are 6.5 seconds: recasts fall due at 2, 4 and 6 seconds, and the delayed damage
    // once at 1.5.
    for (int step = 1; step <= 260; ++step) {
        const float before[2] = {Lost(recasting), Lost(waiting)};
        Steps(recasting, 1);
        Steps(waiting, 1);
        // An exact comparison will do, since hit points that nothing touches keep the same value
        // from step to step.
        if (Lost(recasting) != before[0])
            recasts.emplace_back(step, Lost(recasting) - before[0]);
        if (Lost(waiting) != before[1])
            delays.emplace_back(step, Lost(waiting) - before[1]);
    }
    // Every 2 s (80 steps), with the period as the time slice: 10 each time.
    ASSERT_EQ(recasts.size(), 3u);
    // The n-th recast is due at step 80 x n, so 80, 160 and 240. The loss is 5 a second x 2
    // seconds = 10, not a single step's worth.
    for (size_t i = 0; i < recasts.size(); ++i) {
        EXPECT_NEAR(recasts[i].first, 80 * (i + 1), 1);
        EXPECT_FLOAT_EQ(recasts[i].second, 10.f);
    }
    EXPECT_EQ(recasting->mAppliedEffects.GetEffects().size(), 1u) << "no time: it never runs out";
    ASSERT_EQ(delays.size(), 1u);
    EXPECT_NEAR(delays[0].first, 60, 1);
    EXPECT_FLOAT_EQ(delays[0].second, 6.f) << "1.5 s worth of 4 per second";
    EXPECT_TRUE(waiting->mAppliedEffects.GetEffects().empty());
}

TEST_F(EffectRuntimeTest, NonCumulativeKeepsOnlyTheNewestApplication)
{
    const int effect = Load("<effect type=\"non-cumulative\"><effect type=\"timed\"><time value=\"3\"/>"
                            "<effect type=\"damage\"><amount value=\"10\"/></effect></effect></effect>");
    CActor* monster = Make(L"monster");
    Apply(monster, effect, NO_DURATION);
    // Half a second passes, so the first application has about 2.5 seconds left and can be told
    // from a fresh one with 3.
    Steps(monster, 20);
    Apply(monster, effect, NO_DURATION);
    // The reference is taken after the second application, and nothing is updated in between, so
    // the time left is still the full 3.
    const auto& effects = monster->mAppliedEffects.GetEffects();
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_FLOAT_EQ(effects[0].mEffect->mTimeLeft, 3.f) << "the newer one";
}

TEST_F(EffectRuntimeTest, PeriodsThatNeverEndALoopAreSafe)
{
    const int dot = Load("<effect type=\"damage\"><amount value=\"1\"/></effect>");
    // A period of zero or less acts once per step with the step as its slice. A tiny one is cut
    // off at the limit and warned about. One that is not a number never falls due. With 0.01, two
    // whole periods fit into 0.025, so the loss is 2 x 0.01 = 0.02.
    const struct
    {
        float mPeriod;
        int mPerformances;
        bool mWarns;
    } cases[] = {
        {0.f, 1, false},
        {-2.f, 1, false},
        {1e-9f, CAppliedEffectContainer::MAX_PERFORMANCES_PER_STEP, true},
        {std::numeric_limits<float>::quiet_NaN(), 0, false},
        {0.01f, 2, false},
    };
    int index = 0;
    for (const auto& c : cases) {
        CActor* monster = Make(L"monster" + std::to_wstring(index++));
        // The effect is built by hand and put straight into the container, which lets the test set
        // periods that no effect text has to provide.
        Memory::RefCntPtr<CAppliedEffect> effect = CAppliedEffect::Alloc();
        effect->mEffectOffset = dot;
        effect->mRecastPeriod = c.mPeriod;
        effect->mTimeLeft = 10.f;
        monster->mAppliedEffects.AddEffect(effect);
        // The capture spans just the one step, so a warning found in it comes from this case.
        testing::internal::CaptureStderr();
        Steps(monster, 1);
        const std::string err = testing::internal::GetCapturedStderr();
        // A period that is not a number fails the comparison and takes the step as its slice,
        // which does not matter there, as it is multiplied by 0 performances.
        const float slice = c.mPeriod > 0.f ? c.mPeriod : STEP;
        EXPECT_NEAR(Lost(monster), c.mPerformances * slice, 1e-4f) << c.mPeriod;
        EXPECT_EQ(err.find("times in one step") != std::string::npos, c.mWarns) << err;
    }
    // A time that is not a number never runs out.
    CActor* monster = Make(L"endless");
    // Taking time off a value that is not a number leaves it so, and comparing it with zero is
    // false, so the effect stays in the container after 100 steps.
    Memory::RefCntPtr<CAppliedEffect> effect = CAppliedEffect::Alloc();
    effect->mEffectOffset = dot;
    effect->mTimeLeft = std::numeric_limits<float>::quiet_NaN();
    monster->mAppliedEffects.AddEffect(effect);
    Steps(monster, 100);
    EXPECT_EQ(monster->mAppliedEffects.GetEffects().size(), 1u);
}

TEST_F(EffectRuntimeTest, LostFocusAndRemovalBySourceEndEffects)
{
    const int slow = Load("<effect type=\"modify\"><aspect value=\"speed\"/><amount value=\"0.5\"/></effect>");
    CActor* monster = Make(L"monster");
    monster->mStats.SetBaseAspect(Aspects::speed, 4.f);
    Memory::RefCntPtr<CFocusObject> focus = CFocusObject::Alloc();
    Memory::RefCntPtr<CEffectSource> source = new CEffectSource();
    // Three slows are set up to be told apart: one with focus and source, one with only the
    // source, one with neither. Together they give 4 x 0.5 x 0.5 x 0.5 = 0.5.
    mManager->Apply(monster, slow, FOR_GOOD, source, Memory::RefCntPtr<CExecutionContext>(), focus);
    Apply(monster, slow, FOR_GOOD, source);
    Apply(monster, slow, FOR_GOOD);
    EXPECT_FLOAT_EQ(monster->mStats.GetCurrAspects()[Aspects::speed], 0.5f);
    // Invalidating only marks the token; the step after it is what makes the container drop the
    // effect. The speed doubles to 1.
    focus->Invalidate();
    Steps(monster, 1);
    EXPECT_FLOAT_EQ(monster->mStats.GetCurrAspects()[Aspects::speed], 1.f);
    // Removal by source needs no step. The focused slow shared this source but is already gone, so
    // one effect goes here and the one without a source stays.
    monster->mAppliedEffects.RemoveEffects(source);
    EXPECT_FLOAT_EQ(monster->mStats.GetCurrAspects()[Aspects::speed], 2.f);
    EXPECT_EQ(monster->mAppliedEffects.GetEffects().size(), 1u);
}

TEST_F(EffectRuntimeTest, DamageOverTimeIsShownSummedOnceASecond)
{
    const int dot = Load("<effect type=\"damage\"><amount value=\"10\"/></effect>");
    CActor* monster = Make(L"monster");
    Apply(monster, dot, 3.f);
    Steps(monster, 1);
    // This refers to the entry inside the container, so it may be read only while the effect is
    // still there.
    const auto& entry = monster->mAppliedEffects.GetEffects().at(0);
    EXPECT_NEAR(entry.mUnbledDamage, 0.25f, 1e-4f);
    // 39 steps have run, just short of a second: 39 x 0.25 = 9.75 is summed and not shown yet.
    Steps(monster, 38);
    EXPECT_NEAR(entry.mUnbledDamage, 9.75f, 1e-3f);
    // At 42 steps the sum has been shown and begun again, so at most two steps' shares, 0.5, are
    // left in it.
    Steps(monster, 3);
    EXPECT_LE(entry.mUnbledDamage, 0.5f + 1e-3f) << "shown about a second after the first damage";
    // The counted pointer keeps the effect alive after the container lets go of it, so it can
    // still be asked about below, when the entry can no longer be used.
    const Memory::RefCntPtr<CAppliedEffect> held = entry.mEffect;
    EXPECT_TRUE(monster->mAppliedEffects.TryCumulateUnbledDamage(1.f, held));
    // These steps run past the 3 seconds. From then on the container refuses to add to the sum,
    // and the caller has to show the damage itself.
    Steps(monster, 200);
    EXPECT_FALSE(monster->mAppliedEffects.TryCumulateUnbledDamage(1.f, held)) << "gone: shown at once";
    EXPECT_FALSE(held->mValid);
}

// Summed over time on a monster, what is shown is what it lost: the damage the difficulty has divided.
TEST_F(EffectRuntimeTest, DamageOverTimeOnAMonsterSumsTheHitPointsItLost)
{
    const int dot = Load("<effect type=\"damage\"><amount value=\"10\"/></effect>");
    CActor* monster = Make(L"monster");
    World::Rules().SetDifficultyFactor(2.f);
    Apply(monster, dot, 3.f);
    Steps(monster, 1);
    // 10 x 0.025 / 2 = 0.125. The sum is copied before the factor goes back to 1.
    const float summed = monster->mAppliedEffects.GetEffects().at(0).mUnbledDamage;
    World::Rules().SetDifficultyFactor(1.f);
    EXPECT_NEAR(summed, 0.125f, 1e-4f);
}

TEST_F(ConsoleEffectCommandsTest, ConsoleLinesGetThisAndThePositionAsWholeWords)
{
    // PLACE_DATA lets the command run from an effect's text; without it the line would be refused
    // and nothing recorded.
    CCommands::GetSingleton()->RegisterCommand(L"record-words", nullptr, &CommandRecordWords, CCommands::PLACE_DATA);
    // Only whole words are replaced: "$X,$Y" is one word that matches neither name and stays as
    // written, while the separate ones become numbers.
    const int effect = Load("<effect type=\"console\"><text>record-words $THIS $X,$Y $X $Y</text></effect>");
    CActor* player = Make(L"player0", PHYSICAL_PLAYER);
    player->SetPosition(Vector2<float>(3.5f, 2.f), true);
    recorded.clear();
    Apply(player, effect, NO_DURATION);
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_EQ(recorded[0], (std::vector<std::wstring>{L"record-words", L"player0", L"$X,$Y", L"3.5", L"2"}));

    // At a point there is no target to name.
    recorded.clear();
    mManager->PerformAt(Vector2<float>(1.25f, 0.1f), effect, Memory::RefCntPtr<CEffectSource>(),
                        Memory::RefCntPtr<CExecutionContext>(), Memory::RefCntPtr<CFocusObject>());
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_EQ(recorded[0], (std::vector<std::wstring>{L"record-words", L"$THIS", L"$X,$Y", L"1.25", L"0.1"}));

    // Kept for 2.5 s, it runs once a second.
    recorded.clear();
    // 120 steps are 3 seconds. The line runs at 1 and 2 seconds; the effect ends at 2.5, before a
    // third run, and applying it with a duration runs nothing at once.
    Apply(player, effect, 2.5f);
    Steps(player, 120);
    EXPECT_EQ(recorded.size(), 2u);
}

TEST_F(ConsoleEffectCommandsTest, ABulletsFlightEffectTicksAndEndsWithTheBulletsSteps)
{
    CCommands::GetSingleton()->RegisterCommand(L"record-words", nullptr, &CommandRecordWords, CCommands::PLACE_DATA);
    // Kept for 1.5 s and run once a second: once, after a second of flight, then gone.
    const int trail = Load("<effect type=\"console\"><text>record-words $X</text></effect>");
    CBullet* bullet = mPhysicals->Create<CBullet>(L"");
    bullet->SetVelocity(Vector2<float>(4.f, 0.f));
    Apply(bullet, trail, 1.5f);
    recorded.clear();
    // 45 steps are 1.125 seconds, past the first run and short of the end at 1.5.
    for (int step = 1; step <= 45; ++step)
        bullet->Update(STEP);
    ASSERT_EQ(recorded.size(), 1u);
    // At 4 units a second the bullet is at x = 4 after a second. It moves 0.1 in a step, so 0.15
    // allows for the run coming one step early or late.
    EXPECT_NEAR(std::stof(recorded[0][1]), 4.f, 0.15f) << "performed where the bullet has flown to";
    EXPECT_EQ(bullet->GetAppliedEffectContainer()->GetEffects().size(), 1u);
    // 70 steps in all, 1.75 seconds: the effect has ended before a second run came due.
    for (int step = 1; step <= 25; ++step)
        bullet->Update(STEP);
    EXPECT_TRUE(bullet->GetAppliedEffectContainer()->GetEffects().empty()) << "its time ran out in flight";
    EXPECT_EQ(recorded.size(), 1u);
}

// A console effect is data, wherever it is written (a region, a door, a hook, a template, an ability): its lines
// run only what data may, checked once the target's id is put in, and a refused line writes nothing.
TEST_F(ConsoleEffectCommandsTest, AConsoleEffectRunsOnlyWhatDataMay)
{
    CCommands::GetSingleton()->RegisterCommand(L"record-words", nullptr, &CommandRecordWords, CCommands::PLACE_DATA);
    const std::string dir = TestSupport::MakeTempDir();
    // Four commands, one a line. The third has $THIS as its command name, so what it runs is known
    // only after the id is put in.
    const int effect = Load("<effect type=\"console\"><text>record-words $THIS\nsave-empty-map " + dir +
                            "/a.xml 2 2\n$THIS " + dir + "/b.xml\nquit</text></effect>");
    // The id is itself the name of a command that data may not run, which turns the third line
    // into "save-map" with a path.
    CActor* named = Make(L"save-map", PHYSICAL_PLAYER);
    // The screen is emptied so that the refusals searched for below can only come from this
    // application.
    CConsole::GetSingleton()->CleanScreen();
    recorded.clear();
    Apply(named, effect, NO_DURATION);
    EXPECT_EQ(recorded, (std::vector<std::vector<std::wstring>>{{L"record-words", L"save-map"}}));
    const std::wstring printed = TestSupport::Joined(CConsole::GetSingleton()->GetOutputLines());
    for (const wchar_t* command : {L"save-empty-map", L"save-map", L"quit"})
        EXPECT_NE(printed.find(L"\"" + std::wstring(command) + L"\" may not run in data files"), std::wstring::npos)
            << command << ": " << printed;
    // Neither a.xml nor b.xml was written, so the refusal came before the commands did anything.
    EXPECT_TRUE(boost::filesystem::is_empty(dir));
    boost::filesystem::remove_all(dir);
}

TEST_F(ConsoleEffectCommandsTest, AConsoleLineNeverDeletesUnderTheRunningContainer)
{
    CCommands::GetSingleton()->RegisterCommand(L"destroy-now", nullptr, &CommandDestroyNow, CCommands::PLACE_DATA);
    // The period equals one step, so the line runs within the first update, while the container is
    // still going through its effects.
    const int effect = Load("<effect type=\"recastable\"><recast value=\"0.025\"/>"
                            "<effect type=\"console\"><text>destroy-now $THIS</text></effect></effect>");
    CActor* monster = Make(L"victim");
    Apply(monster, effect, FOR_GOOD);
    // The command asks for destruction in the middle of this update. Deleting the actor there
    // would free the container under its own loop, so the manager only marks it.
    Steps(monster, 1);
    EXPECT_EQ(mPhysicals->GetPhysicalById(L"victim"), monster) << "only marked while its effects run";
    EXPECT_TRUE(monster->IsMarkedForDelete());
    // The manager's next frame, outside the update of the effects, is where the marked actor
    // really goes.
    mPhysicals->FrameStarted(STEP);
    EXPECT_EQ(mPhysicals->GetPhysicalById(L"victim"), nullptr);
}

TEST_F(EffectRuntimeTest, RaysHitWhatLiesAlongTheTargetsFacing)
{
    const int ray = Load("<effect type=\"ray\"><area value=\"6\"/><filter value=\"monster\"/>"
                         "<effect type=\"damage\"><amount value=\"7\"/></effect></effect>");
    CQuadTreeSceneManager* scene = Map::CMapManager::GetSingleton()->GetSceneManager();
    scene->Initialize(Vector2<int>(32, 32));
    CActor* caster = Make(L"caster", PHYSICAL_PLAYER);
    caster->SetPosition(Vector2<float>(10.f, 10.f), true);
    // Rotation 0 faces towards smaller y, so from (10, 10) the ray covers the line up to (10, 4).
    caster->SetRotation(0);
    CActor* ahead = Make(L"ahead");
    // 5 units ahead, within the 6 of the ray. Of the others, "behind" is on the wrong side,
    // "aside" is only about 4.2 away but off the line, and "beyond" is in line but 8 away.
    ahead->SetPosition(Vector2<float>(10.f, 5.f), true);
    CActor* behind = Make(L"behind");
    behind->SetPosition(Vector2<float>(10.f, 12.f), true);
    CActor* aside = Make(L"aside");
    aside->SetPosition(Vector2<float>(13.f, 7.f), true);
    CActor* beyond = Make(L"beyond");
    beyond->SetPosition(Vector2<float>(10.f, 2.f), true);
    // The scene is brought up to date once all actors are placed and before the ray looks for
    // them.
    scene->UpdateScene();
    Apply(caster, ray, NO_DURATION);
    EXPECT_FLOAT_EQ(Lost(ahead), 7.f);
    EXPECT_FLOAT_EQ(Lost(behind), 0.f);
    EXPECT_FLOAT_EQ(Lost(aside), 0.f);
    EXPECT_FLOAT_EQ(Lost(beyond), 0.f);
    EXPECT_FLOAT_EQ(Lost(caster), 0.f) << "not of the filter";
}

TEST_F(EffectRuntimeTest, AreasMakeAOneStepDetectorActingForTheSource)
{
    const int area = Load("<effect type=\"area\"><area value=\"3\"/><filter value=\"hostiles\"/>"
                          "<effect type=\"damage\"><amount value=\"7\"/></effect></effect>");
    Memory::RefCntPtr<CEffectSource> source = new CEffectSource();
    // The detector should be the only new physical, so the count goes up by one and the newest is
    // the last in the list.
    const size_t before = mPhysicals->GetPhysicals().size();
    mManager->PerformAt(Vector2<float>(4.f, 5.f), area, source, Memory::RefCntPtr<CExecutionContext>(),
                        Memory::RefCntPtr<CFocusObject>());
    ASSERT_EQ(mPhysicals->GetPhysicals().size(), before + 1);
    auto* detector = dynamic_cast<CDetector*>(mPhysicals->GetPhysicals().back());
    ASSERT_NE(detector, nullptr);
    EXPECT_EQ(detector->GetPosition(), Vector2<float>(4.f, 5.f));
    EXPECT_FLOAT_EQ(detector->GetCircleRadius(), 3.f);
    EXPECT_EQ(detector->mCollidingPhysicals, ParsePhysicalFilter("hostiles"));
    EXPECT_EQ(detector->mBehaviour, CDetector::BEHAVIOUR_APPLY_EFFECT);
    // Performing an area harms nobody by itself. It leaves a detector that lives for one frame and
    // applies the inner effect to what it touches.
    EXPECT_EQ(detector->mFramesToDeath, 1);
    // The area node is followed by its radius and its filter, so the inner damage lies three nodes
    // on.
    EXPECT_EQ(detector->mEffectOffset, area + 3);
    ASSERT_TRUE(detector->GetOwnSource());
    EXPECT_EQ(detector->GetOwnSource()->mPrimary.mKind, CEffectSource::KIND_DETECTOR);
    // The detector's own source names the detector first and links to the source given, so what it
    // does can still be traced to who caused it.
    EXPECT_EQ(detector->GetOwnSource()->mSecondary.mNext, source);
}

TEST_F(EffectRuntimeTest, TransfersGiveTheCasterWhatTheyTake)
{
    const int life = Load("<effect type=\"transfer-life\"><amount value=\"5\"/></effect>");
    const int mana = Load("<effect type=\"transfer-mana\"><amount value=\"5\"/></effect>");
    CActor* caster = Make(L"caster", PHYSICAL_PLAYER);
    // Half full, so that what the caster gains is not cut off at the maximum of 1000.
    caster->mStats.SetHP(500.f);
    caster->mStats.mMana = 500.f;
    CActor* monster = Make(L"monster");
    // A resistance that would show if the transfer were treated as plain damage; the full 10 is
    // lost all the same.
    monster->mStats.SetBaseAspect(Aspects::physresist, 50.f);
    monster->mStats.mMana = HP;
    Memory::RefCntPtr<CEffectSource> source = new CEffectSource(CEffectSource::KIND_ACTOR, caster);
    Apply(monster, life, 2.f, source);
    Apply(monster, mana, 2.f, source);
    // 2.5 seconds, past the 2 of both effects: 5 x 2 = 10 moves each way. The tolerance of 0.2
    // covers one step's share, 5 x 0.025 = 0.125.
    Steps(monster, 100);
    EXPECT_NEAR(Lost(monster), 10.f, 0.2f) << "vorpal: no resistance";
    EXPECT_NEAR(caster->mStats.mHP, 510.f, 0.2f);
    EXPECT_NEAR(monster->mStats.mMana, HP - 10.f, 0.2f);
    EXPECT_NEAR(caster->mStats.mMana, 510.f, 0.2f);
}

TEST_F(EffectRuntimeTest, AnnihilatedBossLeavesWithoutDyingAndNothingPointsAtIt)
{
    part::renderer::CSpriteRenderer::GetSingleton()->LoadConfiguration(BRANNOC_FIXTURES
                                                                       "/Rendering/Particles/renderer2.xml");
    part::CParticleManager* particles = part::CParticleManager::GetSingleton();
    ASSERT_TRUE(particles->LoadConfiguration(BRANNOC_FIXTURES "/Rendering/Particles/systems.xml"));
    auto* pull = dynamic_cast<part::affector::CPointMass*>(particles->FindAffector(StringUtils::GetStringHash("pull")));
    ASSERT_NE(pull, nullptr);

    const int annihilate = Load("<effect type=\"annihilate\"/>");
    const int damage = Load("<effect type=\"damage\"><amount value=\"5000\"/></effect>");
    CEnemy* boss = Make<CEnemy>(L"boss");
    boss->SetXPValue(100.f);
    // The boss is now known in three places outside the manager: here, in the affector's list and
    // in the source below. Each must let go of it when it is removed.
    CBossManager::GetSingleton()->SetBoss(boss);
    pull->AddPhysical(boss);
    Memory::RefCntPtr<CEffectSource> source = new CEffectSource(CEffectSource::KIND_PHYSICAL, boss);
    const unsigned score = World::Rules().GetScore();

    Apply(boss, annihilate, NO_DURATION);
    EXPECT_TRUE(boss->IsMarkedForDelete());
    // Five times the boss's hit points, applied while it is marked but still there: a marked actor
    // must not die as well.
    Apply(boss, damage, NO_DURATION);
    EXPECT_FALSE(boss->IsKilled()) << "no death follows";
    EXPECT_EQ(World::Rules().GetScore(), score);

    // The removal itself happens here, and it is what clears the three places that still pointed
    // at the boss.
    mPhysicals->FrameStarted(STEP);
    EXPECT_EQ(mPhysicals->GetPhysicalById(L"boss"), nullptr);
    EXPECT_EQ(CBossManager::GetSingleton()->GetBoss(), nullptr);
    EXPECT_TRUE(pull->mPhysicals.empty());
    EXPECT_EQ(source->mPrimary.GetPhysical(), nullptr);
}

TEST_F(EffectRuntimeTest, InjectRunsTheTaggedEffectAtTheExportedLevel)
{
    // The offset is not needed, as the effect is found by its tag. It is loaded before the inject
    // effect that names it.
    Load("<effect type=\"damage\" tag=\"bolt-hit\"><amount calc=\"lvl*10\"/></effect>");
    const int inject = Load("<effect type=\"inject\"><tree value=\"fire\"/><code value=\"bolt\"/>"
                            "<name value=\"bolt-hit\"/></effect>");
    CActor* player = Make(L"player7", PHYSICAL_PLAYER);
    // The context below points at this batch. Being declared first, the batch is destroyed after
    // the context.
    CPinnedAbilityBatch batch(nullptr);
    CPinnedAbilityBatch::SExportedAbility entry;
    entry.mHash = CPinnedAbilityBatch::GetHash("fire", "bolt");
    entry.mTreeCode = "fire";
    entry.mAbilityCode = "bolt";
    entry.mLevel = 0.0;
    batch.mExportedAbilities.push_back(entry);
    // The cast gives the null a type and so picks the Alloc() that takes an ability instance;
    // another one takes a level number in that place.
    Memory::RefCntPtr<CExecutionContext> context =
        CExecutionContext::Alloc(player, player, static_cast<SAbilityInstance*>(nullptr), &batch);
    CActor* monster = Make(L"monster");
    Apply(monster, inject, NO_DURATION, Memory::RefCntPtr<CEffectSource>(), context);
    EXPECT_FLOAT_EQ(Lost(monster), 0.f) << "level 0: nothing";
    // The context keeps a pointer to the batch, so the same context sees the new level: 2 x 10 =
    // 20.
    batch.mExportedAbilities[0].mLevel = 2.0;
    Apply(monster, inject, NO_DURATION, Memory::RefCntPtr<CEffectSource>(), context);
    EXPECT_FLOAT_EQ(Lost(monster), 20.f);
    // A name compiling refused does nothing.
    mManager->mNodes[inject + 3].mValue = SEffectNode::NO_TARGET;
    // The node three on from the inject effect, after its tree and code, holds the target found
    // for the name. With that set to NO_TARGET nothing more is lost, though the level is still 2.
    Apply(monster, inject, NO_DURATION, Memory::RefCntPtr<CEffectSource>(), context);
    EXPECT_FLOAT_EQ(Lost(monster), 20.f);
}

TEST_F(EffectRuntimeTest, WrappersChooseWhetherTheirEffectRuns)
{
    const int check = Load("<effect type=\"check-level\"><amount value=\"3\"/>"
                           "<effect type=\"damage\"><amount value=\"1\"/></effect></effect>");
    const int never = Load("<effect type=\"chance\"><chance value=\"0\"/>"
                           "<effect type=\"damage\"><amount value=\"1\"/></effect></effect>");
    const int always = Load("<effect type=\"chance\"><chance value=\"1\"/>"
                            "<effect type=\"damage\"><amount value=\"1\"/></effect></effect>");
    const int bonus = Load("<effect type=\"increase-next-ability-level\"><amount value=\"2.9\"/></effect>");
    CActor* monster = Make(L"monster");
    // Each level from 1 to 4 gets its own context. The check passes from 3 on, so two of the four
    // applications do 1 damage each.
    for (int level = 1; level <= 4; ++level) {
        Memory::RefCntPtr<CExecutionContext> context = CExecutionContext::Alloc(monster, monster, level, nullptr);
        Apply(monster, check, NO_DURATION, Memory::RefCntPtr<CEffectSource>(), context);
    }
    EXPECT_FLOAT_EQ(Lost(monster), 2.f) << "levels 3 and 4";
    // The chance of 1 adds 20 to the 2 from before, and the chance of 0 adds nothing, giving 22.
    for (int i = 0; i < 20; ++i) {
        Apply(monster, never, NO_DURATION);
        Apply(monster, always, NO_DURATION);
    }
    EXPECT_FLOAT_EQ(Lost(monster), 22.f);
    Apply(monster, bonus, NO_DURATION);
    // The amount of 2.9 is cut down to a whole level, not rounded to 3.
    EXPECT_EQ(monster->GetNextAbilityLevelBonus(), 2);
}

// "chance" decides alike on a target and at a point: its effect runs when the chance is at least the draw, so 1
// always passes and 0 only on the lowest draw. Its effect here makes a one-step detector wherever it runs.
TEST_F(EffectRuntimeTest, AChanceAtAPointDecidesAsOnATarget)
{
    auto chance = [this](const char* value) {
        return Load(std::string("<effect type=\"chance\"><chance value=\"") + value +
                    "\"/><effect type=\"area\"><area value=\"1\"/><filter value=\"monster\"/>"
                    "<effect type=\"damage\"><amount value=\"1\"/></effect></effect></effect>");
    };
    // The two draws at 0.5 lie either side of the limit. From 2^30 up, neighbouring floats are 128
    // apart, so adding 128 gives the next larger value a float can hold.
    const struct
    {
        const char* chance;
        int draw;
        bool runs;
    } cases[] = {
        {"0", 0, true},         {"0", CRandomGenerator::DRAW_MAX, false},
        {"1", 0, true},         {"1", CRandomGenerator::DRAW_MAX, true},
        {"0.5", 1 << 30, true}, {"0.5", (1 << 30) + 128, false},
    };
    CActor* monster = Make(L"monster");
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "chance " << c.chance << ", draw " << c.draw);
        const int effect = chance(c.chance);
        const size_t before = mPhysicals->GetPhysicals().size();
        // One draw is queued for each run, just before it, so the decision rests on the table and
        // not on chance.
        CWorld::Get().Random().QueueDraws({c.draw});
        Apply(monster, effect, NO_DURATION);
        EXPECT_EQ(mPhysicals->GetPhysicals().size(), before + (c.runs ? 1 : 0)) << "on a target";
        CWorld::Get().Random().QueueDraws({c.draw});
        // No frame runs in between, so a detector from the first run is still there: the count is
        // 1 and then 2 above the start when the effect runs.
        mManager->PerformAt(Vector2<float>(3.f, 4.f), effect, Memory::RefCntPtr<CEffectSource>(),
                            Memory::RefCntPtr<CExecutionContext>(), Memory::RefCntPtr<CFocusObject>());
        EXPECT_EQ(mPhysicals->GetPhysicals().size(), before + (c.runs ? 2 : 0)) << "at a point";
    }
}

// A beam performed again for the same applied effect: the effect keeps the newest beam's handle, and the earlier
// beam is left to run out its own time.
TEST_F(EffectRuntimeTest, ALinkedBeamPerformedAgainLeavesTheEarlierOneToRunOutItsTime)
{
    const int beam = Load("<effect type=\"linked-graphical-effect\"><name value=\"lightning\"/><time value=\"0.5\"/>"
                          "<offset-x value=\"0\"/><offset-y value=\"0\"/></effect>");
    CActor* caster = Make(L"caster", PHYSICAL_PLAYER);
    caster->SetPosition(Vector2<float>(2.f, 2.f), true);
    CActor* monster = Make(L"monster");
    monster->SetPosition(Vector2<float>(6.f, 2.f), true);
    // The effect is performed directly and never put into a container, so no update can end it or
    // its beam behind the test's back.
    Memory::RefCntPtr<CAppliedEffect> effect(CAppliedEffect::Alloc());
    effect->mTimeLeft = NO_DURATION;
    effect->mEffectOffset = beam;
    effect->mSource = new CEffectSource;
    // The source supplies the other end of the beam: it links the caster to the monster.
    effect->mSource->mPrimary.Set(caster);
    auto shown = [] {
        std::vector<const SDisplayableEffect*> beams;
        for (const SDisplayableEffect* graphic : CGraphicalEffects::GetEffects())
            if (graphic->mParams.mName == "lightning")
                beams.push_back(graphic);
        return beams;
    };
    // The graphics step by hand: the game starts them with their data, which this world has not loaded.
    auto pass = [](int steps) {
        for (int i = 0; i < steps; ++i)
            CGraphicalEffects::GetSingleton()->FrameStarted(STEP);
    };
    mManager->Perform(monster, effect, 1.f);
    const std::vector<const SDisplayableEffect*> first = shown();
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(effect->mGraphicalEffect, first[0]);
    // 8 steps, 0.2 seconds, so the first beam still has 0.3 to go when the second starts.
    pass(8);
    mManager->Perform(monster, effect, 1.f);
    // A beam taken away ends at the graphics' next step.
    pass(1);
    const std::vector<const SDisplayableEffect*> both = shown();
    ASSERT_EQ(both.size(), 2u);
    EXPECT_EQ(both[0], first[0]);
    // The handle moves to the newer beam, so the earlier one can no longer be reached through the
    // effect.
    EXPECT_EQ(effect->mGraphicalEffect, both[1]);
    // Each beam lasts half a second from its own start: the first goes first.
    pass(13);
    // The first beam has had 8 + 1 + 13 = 22 steps, 0.55 seconds, and is gone; the second has had
    // 14, which is 0.35.
    EXPECT_EQ(shown(), std::vector<const SDisplayableEffect*>{both[1]});
    // Now the second has had 22 steps as well and has ended in its turn.
    pass(8);
    EXPECT_TRUE(shown().empty());
    // The beam this pointed at is gone, so the handle is cleared before the effect is released and
    // nothing follows it.
    effect->mGraphicalEffect = nullptr;
}

} // namespace
