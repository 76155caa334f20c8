// Abilities without a window: reading ability files, melee reach, what performing each class does, and the casting
// engine's timeline, costs, channels, slots and levels.

#include "GUI/Localization/CLocalizator.h"
#include "Logic/Abilities/CAbility.h"
#include "Logic/Abilities/CAbilityPerformer.h"
#include "Logic/Effects/CBulletEmitter.h"
#include "Logic/CActor.h"
#include "Logic/CDetector.h"
#include "Logic/CGameRules.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/Effects/CEffectHandle.h"
#include "Logic/Effects/CEffectManager.h"
#include "Logic/Effects/CExecutionContext.h"
#include "Logic/WorldFixture.h"
#include "Map/PhysicalCategory.h"
#include "ResourceManager/CResourceManager.h"
#include "TestSupport.h"
#include "Utils/CXml.h"

#include <boost/filesystem.hpp>

#include <gtest/gtest.h>
#include <memory>

namespace {

// Each test writes small ability files into a temporary folder, loads them through Read and gives
// them to actors built by Make. No world loop runs here: a test moves time itself by calling
// Update on the performer, and on the actor's applied effects where those matter. A performed
// melee ability with an effect leaves one detector among the physicals, so counting detectors
// tells whether and when a cast took place. Slots are given a bare pointer to the ability while
// the test's own unique_ptr owns it, so that pointer has to stay alive as long as the performer is
// stepped. The last test reads the shipped files instead and needs a working directory that holds
// the data folder.
constexpr float STEP = 0.025f;
// A melee ability without a main effect makes no detector, so abilities that are to be counted
// need at least this one.
const char* HIT = "<effect type=\"damage\"><amount value=\"1\"/></effect>";

class AbilityTest : public WorldFixture
{
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        World::Rules().SetDifficultyFactor(1.f);
        mDir = TestSupport::MakeTempDir();
    }

    // An ability read from a file of that class and body; null when Load fails.
    std::unique_ptr<CAbility> Read(const std::string& cls, const std::string& body, const std::string& type = "ability")
    {
        // The counter gives each file its own name (a0.xml, a1.xml and so on), so a test can read
        // several abilities without overwriting an earlier one. gtest builds a new fixture for
        // each test, so the count starts at 0 again.
        const std::string path = mDir + "/a" + std::to_string(mFiles++) + ".xml";
        TestSupport::WriteFile(path, "<root type=\"" + type + "\" class=\"" + cls + "\">" + body + "</root>");
        auto ability = std::make_unique<CAbility>();
        std::map<std::string, std::string> params{{"name", path}};
        if (!ability->Load(params))
            return nullptr;
        return ability;
    }

    // Builds an actor with 100 hit points, the given mana as both maximum and current value, and a
    // bounding circle of radius 0.5. The reach and cost tests compute their expected numbers from
    // these values, so changing one here shifts the results there.
    CActor* Make(const std::wstring& id, int category, float mana = 100.f)
    {
        CActor* actor = mPhysicals->Create<CActor>(id);
        actor->SetCategory(category);
        actor->mStats.SetBaseAspect(Aspects::maxhp, 100.f);
        actor->mStats.SetBaseAspect(Aspects::maxmana, mana);
        actor->mStats.SetHP(100.f);
        actor->mStats.mMana = mana;
        actor->SetBoundingCircle(0.5f);
        return actor;
    }

    // Gives the actor the ability in a new slot.
    static int Give(CActor* actor, CAbility* ability)
    {
        SAbilityInstance instance;
        instance.mLevel = 1;
        instance.mAbility = ability;
        // The index returned is what PerformAbility, GetSlotData and AdvanceAbilityLevel take to
        // find this slot again.
        return actor->GetAbilityPerformer()->AddAbility(instance, -1);
    }

    // Counts the detectors still in use. One marked for deletion can still stand in the list, so
    // it is left out. Tests that already hold detectors from earlier casts compare with a count
    // taken beforehand instead of with a fixed number.
    int Detectors() const
    {
        int count = 0;
        for (CPhysical* physical : mPhysicals->GetPhysicals())
            count += dynamic_cast<CDetector*>(physical) != nullptr && !physical->IsMarkedForDelete();
        return count;
    }

    std::string mDir;
    int mFiles = 0;
};

TEST_F(AbilityTest, FilesReadTheirClassAndFieldsAndRefuseWhatIsNoAbility)
{
    auto passive = Read("passive", "<name>Oak skin</name><trigger>ab</trigger><no-buy/>");
    ASSERT_NE(passive, nullptr);
    EXPECT_EQ(passive->GetClass(), CAbility::CLASS_PASSIVE);
    EXPECT_EQ(passive->GetTrigger(), "") << "passive and export abilities have no key sequence";
    EXPECT_EQ(passive->GetName(), L"Oak skin");
    EXPECT_FALSE(passive->IsBuyable());
    // With no "max-level" in the file the limit is the largest 32-bit int, so a comparison with it
    // holds no level back; the melee file below sets 4 and gets 4.
    EXPECT_EQ(passive->GetMaxLevel(), 2147483647);

    auto melee = Read("melee", "<trigger>a</trigger><width value=\"90\"/><range value=\"1.5\"/>"
                               "<focus-max-duration value=\"3\"/><max-level value=\"4\"/>");
    ASSERT_NE(melee, nullptr);
    EXPECT_EQ(melee->GetTrigger(), "a");
    EXPECT_FLOAT_EQ(melee->GetWidth(), 90.f);
    EXPECT_FLOAT_EQ(melee->GetRange().Evaluate({}), 1.5f);
    EXPECT_FALSE(melee->IsChanneled()) << "a longest duration alone makes no channel";
    EXPECT_EQ(melee->GetMaxLevel(), 4);
    EXPECT_TRUE(melee->IsBuyable());

    // The mana cost of the focus is what makes a channel. The melee file above has the same
    // longest duration without that cost and is none.
    auto channel = Read("self", "<focus-mana-cost value=\"2\"/><focus-max-duration value=\"3\"/>");
    ASSERT_NE(channel, nullptr);
    EXPECT_TRUE(channel->IsChanneled());
    EXPECT_FLOAT_EQ(channel->FocusMaxDuration({}), 3.f);

    // Two separate refusals: an unknown class under the right root type, then a known class under
    // the wrong root type. Load returns false for both, which Read turns into null.
    EXPECT_EQ(Read("sorcery", ""), nullptr);
    EXPECT_EQ(Read("melee", "", "enemy"), nullptr);
    CAbility missing;
    // No limit before a file is read; one with no "max-level" has none to speak of.
    EXPECT_EQ(missing.GetMaxLevel(), -1);
    // The path reaches Load as the "name" parameter, so an empty map leaves it nothing to open and
    // it has to report failure.
    std::map<std::string, std::string> noName;
    EXPECT_FALSE(missing.Load(noName));
}

TEST_F(AbilityTest, BulletAbilitiesFireTheirOwnEffect)
{
    auto bullet = Read("bullet", std::string("<trigger>b</trigger><effect type=\"damage\"><amount value=\"7\"/>"
                                             "</effect><count value=\"3\"/><spread-type value=\"equal\"/>"));
    ASSERT_NE(bullet, nullptr);
    ASSERT_NE(bullet->GetBulletEmitter(), nullptr);
    ASSERT_NE(bullet->GetEffect(), nullptr);
    // This compares pointers: the emitter must hit with the very effect object the ability holds,
    // not with an equal one.
    EXPECT_EQ(bullet->GetBulletEmitter()->GetHitEffect(), bullet->GetEffect());
    EXPECT_EQ(bullet->GetBulletEmitter()->GetSpreadType(), CBulletEmitter::SPREAD_EQUAL);
    EXPECT_FLOAT_EQ(bullet->GetBulletEmitter()->GetCount().Evaluate({}), 3.f);
    CActor* caster = Make(L"caster", PHYSICAL_PLAYER);
    bullet->Perform(caster, {}, {});
    // One performance asks for one shot although the count is 3: the counter counts shots, not
    // bullets.
    EXPECT_EQ(bullet->GetBulletEmitter()->GetShotsAsked(), 1);
}

TEST_F(AbilityTest, MeleeReachComparesTheSquaredDistanceWithRadiusPlusRangeSquared)
{
    auto melee = Read("melee", "<range value=\"1\"/><width value=\"90\"/>");
    ASSERT_NE(melee, nullptr);
    CActor* attacker = Make(L"attacker", PHYSICAL_PLAYER);
    CActor* target = Make(L"target", PHYSICAL_MONSTER);
    // Rotation 0 faces towards negative y. That is why the target at y = -1.2 is in front and the
    // one at y = 1.2, just as far away, is behind.
    attacker->SetRotation(0);
    // The limit for the squared distance is 0.5 + 1 = 1.5. The last target lies at 0.64 + 0.64 =
    // 1.28, which is within it, and 45 degrees off the facing direction, which is half of the 90
    // degree width, so the edge of the arc still counts as inside.
    const struct
    {
        Vector2<float> mTarget;
        bool mInRange;
    } cases[] = {
        {{0.f, -1.2f}, true},  // 1.44 is not above 0.5 + 1
        {{0.f, -1.3f}, false}, // 1.69 is, though the circles overlap
        {{0.f, 1.2f}, false},  // behind the attacker
        {{-0.8f, -0.8f}, true},
    };
    for (const auto& c : cases) {
        target->SetPosition(c.mTarget, true);
        EXPECT_EQ(melee->InMeleeRange(attacker, target, {}), c.mInRange) << c.mTarget.x << "," << c.mTarget.y;
    }
}

TEST_F(AbilityTest, MeleeStrikesHitTheOtherSideAndSelfEffectsNeedNoMainEffect)
{
    auto strike =
        Read("melee", std::string("<range value=\"1\"/><width value=\"90\"/>") + "<effect type=\"damage\">"
                                                                                 "<amount value=\"1\"/></effect>");
    ASSERT_NE(strike, nullptr);
    // Pairs of the caster's category and the categories its strike may touch, the latter a bit
    // mask. Monsters strike players; players and NPCs strike monsters and lairs.
    const std::pair<int, int> sides[] = {{PHYSICAL_MONSTER, PHYSICAL_PLAYER},
                                         {PHYSICAL_PLAYER, PHYSICAL_MONSTER | PHYSICAL_LAIR},
                                         {PHYSICAL_NPC, PHYSICAL_MONSTER | PHYSICAL_LAIR}};
    for (const auto& [category, expected] : sides) {
        CActor* caster = Make(L"caster" + std::to_wstring(category), category);
        const size_t before = mPhysicals->GetPhysicals().size();
        strike->Perform(caster, {}, {});
        // New physicals go to the end of the list. Checking first that it grew by exactly one
        // makes sure that back() is this strike's detector and not one from an earlier round.
        ASSERT_EQ(mPhysicals->GetPhysicals().size(), before + 1);
        auto* detector = dynamic_cast<CDetector*>(mPhysicals->GetPhysicals().back());
        ASSERT_NE(detector, nullptr);
        EXPECT_EQ(detector->mCollidingPhysicals, expected);
        EXPECT_EQ(detector->mBehaviour, CDetector::BEHAVIOUR_APPLY_EFFECT | CDetector::BEHAVIOUR_MELEE);
        // The circle is the range alone: 1, without the caster's own radius of 0.5.
        EXPECT_FLOAT_EQ(detector->GetCircleRadius(), 1.f);
    }

    auto selfOnly = Read("melee", "<self-effect type=\"damage\"><amount value=\"5\"/></self-effect>");
    ASSERT_NE(selfOnly, nullptr);
    CActor* caster = Make(L"lonely", PHYSICAL_PLAYER);
    // The three strikes above left their detectors in the world, so the check below is against
    // this count and not against 0.
    const int detectors = Detectors();
    selfOnly->Perform(caster, {}, {});
    // Performing hands the self-effect to the caster; one step of the applied effects lets it act
    // before the hit points are read.
    caster->mAppliedEffects.Update(STEP);
    EXPECT_EQ(Detectors(), detectors) << "no effect, no detector";
    EXPECT_LT(caster->mStats.mHP, 100.f) << "the self-effect still lands";
}

// A melee ability with a detector per performance, so each performance can be counted.
class PerformerTest : public AbilityTest
{
protected:
    // Builds a melee ability from its three times in seconds. The extra elements go in after the
    // effect, inside the root. std::to_string writes six decimals, so even a cast time of 0.01
    // reaches the file intact.
    std::unique_ptr<CAbility> Timed(float cast, float delay, float cooldown, const std::string& extra = "")
    {
        return Read("melee", "<casttime value=\"" + std::to_string(cast) + "\"/><delay value=\"" +
                                 std::to_string(delay) + "\"/><cooldown value=\"" + std::to_string(cooldown) +
                                 "\"/><range value=\"1\"/>" + HIT + extra);
    }
};

TEST_F(PerformerTest, TimelineInSinglePrecisionSteps)
{
    auto ability = Timed(0.5f, 0.3f, 1.f);
    ASSERT_NE(ability, nullptr);
    CActor* caster = Make(L"caster", PHYSICAL_PLAYER);
    CAbilityPerformer* performer = caster->GetAbilityPerformer();
    const int slot = Give(caster, ability.get());
    // No real time is negative, so a value still at -1 after a refused query shows that the call
    // left its outputs alone.
    float cooldown = -1.f, delay = -1.f, castTime = -1.f;
    EXPECT_FALSE(performer->GetActiveAbilityComputedValues(cooldown, delay, castTime)) << "nothing cast yet";
    EXPECT_EQ(cooldown, -1.f);
    ASSERT_EQ(performer->PerformAbility(slot, 0.2f), CAbilityPerformer::RESULT_PERFORMED);
    EXPECT_EQ(performer->GetState(), CAbilityPerformer::STATE_CASTING);
    ASSERT_TRUE(performer->GetActiveAbilityComputedValues(cooldown, delay, castTime));
    EXPECT_FLOAT_EQ(cooldown, 1.f);
    EXPECT_FLOAT_EQ(delay, 0.3f);
    EXPECT_FLOAT_EQ(castTime, 0.5f);
    // One timer covers cast time and delay together, less the time already spent: 0.5 + 0.3 - 0.2
    // = 0.6.
    EXPECT_FLOAT_EQ(performer->GetTimer(), 0.6f);
    EXPECT_FLOAT_EQ(performer->GetSlotData(slot)->mCooldownLeft, 1.3f);

    // At 0.025 a step, the 0.3 left of the cast time is 12 steps, the timer's 0.6 is 24 and the
    // cooldown's 1.3 is 52. Repeated subtraction in single precision leaves a tiny rest at those
    // steps, so each event comes one step later: 13, 25 and 53. Counting in doubles or in another
    // order could move these numbers.
    int performedAt = 0, idleAt = 0, readyAt = 0;
    for (int step = 1; step <= 60; ++step) {
        performer->Update(STEP);
        if (!performedAt && Detectors() > 0)
            performedAt = step;
        if (!idleAt && performer->GetState() == CAbilityPerformer::STATE_IDLE)
            idleAt = step;
        std::vector<int> ready;
        performer->GetAvailableAbilities(ready);
        if (!readyAt && !ready.empty())
            readyAt = step;
    }
    EXPECT_EQ(performedAt, 13);
    EXPECT_EQ(idleAt, 25);
    EXPECT_EQ(readyAt, 53);
    EXPECT_EQ(performer->PerformAbility(slot, 0.f), CAbilityPerformer::RESULT_PERFORMED);

    // A cast without a slot has no stored values to give.
    for (int step = 0; step < 60; ++step)
        performer->Update(STEP);
    // The 60 steps before this are 1.5 seconds, longer than the 0.8 of cast time and delay, so the
    // performer is idle again and does not refuse the next cast as busy.
    SAbilityInstance loose;
    loose.mLevel = 1;
    loose.mAbility = ability.get();
    ASSERT_EQ(performer->PerformAbility(loose, false, -1, 0.f), CAbilityPerformer::RESULT_PERFORMED);
    cooldown = -1.f;
    EXPECT_FALSE(performer->GetActiveAbilityComputedValues(cooldown, delay, castTime));
    EXPECT_EQ(cooldown, -1.f);
}

TEST_F(PerformerTest, ZeroTimeCastsAndSpentTimePerformAtOnce)
{
    CActor* caster = Make(L"caster", PHYSICAL_PLAYER);
    CAbilityPerformer* performer = caster->GetAbilityPerformer();
    auto instant = Timed(0.f, 0.f, 0.f);
    const int slot = Give(caster, instant.get());
    ASSERT_EQ(performer->PerformAbility(slot, 0.f), CAbilityPerformer::RESULT_PERFORMED);
    EXPECT_EQ(Detectors(), 1) << "nothing to wait for: performed at the call";
    performer->Update(STEP);
    EXPECT_EQ(performer->GetState(), CAbilityPerformer::STATE_IDLE);
    ASSERT_EQ(performer->PerformAbility(slot, 0.f), CAbilityPerformer::RESULT_PERFORMED) << "and ready again";
    EXPECT_EQ(Detectors(), 2);

    // A phase whose timer lands on 0 exactly ends there.
    auto shortDelay = Timed(0.f, 0.05f, 0.f);
    const int second = Give(caster, shortDelay.get());
    // Even a cast without any duration holds the performer until the next step. This one ends the
    // second instant cast, so the following one is not refused as busy.
    performer->Update(STEP);
    ASSERT_EQ(performer->PerformAbility(second, 0.f), CAbilityPerformer::RESULT_PERFORMED);
    // 0.05f is exactly twice 0.025f in binary, so two steps bring the timer to 0 with no rest,
    // unlike the timeline above, where rounding costs an extra step.
    for (int i = 0; i < 2; ++i)
        performer->Update(STEP);
    EXPECT_EQ(performer->GetState(), CAbilityPerformer::STATE_IDLE);

    // Time already spent beyond the cast time: performed now, the delay-effect goes on, no cast-time effect.
    auto spent = Timed(0.5f, 0.3f, 0.f,
                       "<cast-time-effect type=\"modify\"><aspect value=\"speed\"/><amount value=\"0.5\"/>"
                       "</cast-time-effect><delay-effect type=\"modify\"><aspect value=\"strength\"/>"
                       "<amount value=\"2\"/></delay-effect>");
    const int third = Give(caster, spent.get());
    caster->mStats.SetBaseAspect(Aspects::speed, 4.f);
    caster->mStats.SetBaseAspect(Aspects::strength, 10.f);
    const int detectors = Detectors();
    // 0.6 spent is 0.1 more than the cast time, so the cast starts inside its delay with 0.5 + 0.3
    // - 0.6 = 0.2 left. That is 8 steps; the loop below runs 10 to leave room for rounding.
    ASSERT_EQ(performer->PerformAbility(third, 0.6f), CAbilityPerformer::RESULT_PERFORMED);
    EXPECT_EQ(Detectors(), detectors + 1);
    EXPECT_EQ(performer->GetState(), CAbilityPerformer::STATE_DELAYING);
    // The cast-time effect would have halved the speed to 2. The delay-effect does act and doubles
    // the strength from 10 to 20.
    EXPECT_FLOAT_EQ(caster->mStats.GetCurrAspects()[Aspects::speed], 4.f);
    EXPECT_FLOAT_EQ(caster->mStats.GetCurrAspects()[Aspects::strength], 20.f);
    for (int i = 0; i < 10; ++i) {
        performer->Update(STEP);
        // The performer and the applied effects keep separate time, so both are stepped here.
        caster->mAppliedEffects.Update(STEP);
    }
    EXPECT_EQ(performer->GetState(), CAbilityPerformer::STATE_IDLE);
    EXPECT_FLOAT_EQ(caster->mStats.GetCurrAspects()[Aspects::strength], 10.f) << "the delay-effect comes off";
}

// A cast whose cast time runs out within one step is performed with the slot's context, made again when it went
// stale during the cast: for the actor the slot's source names, the owner of a slot it was given; a slot of its
// template's abilities has no source, and the context made for it no caster.
TEST_F(PerformerTest, AContextGoneStaleDuringACastIsMadeForTheSlotsSource)
{
    // 0.01 is shorter than one step but not 0: the call returns while still casting, which leaves
    // a moment to change the owner, and a single Update then finishes the cast.
    auto quick = Timed(0.01f, 0.f, 0.f);
    CActor* caster = Make(L"caster", PHYSICAL_MONSTER);
    CAbilityPerformer* performer = caster->GetAbilityPerformer();
    const int given = Give(caster, quick.get());
    SAbilityInstance templated;
    templated.mLevel = 1;
    templated.mAbility = quick.get();
    // Added on the actor directly, past the performer's own AddAbility, which is what leaves this
    // slot without a source.
    caster->AddAbility(templated);
    const int fromTemplate = int(caster->GetAbilities().size()) - 1;
    const struct
    {
        int slot;
        CActor* caster;
    } cases[] = {{given, caster}, {fromTemplate, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slot);
        ASSERT_EQ(performer->PerformAbility(c.slot, 0.f), CAbilityPerformer::RESULT_PERFORMED);
        ASSERT_EQ(performer->GetState(), CAbilityPerformer::STATE_CASTING);
        // Holding a reference keeps the old context alive, so a new one cannot be created at the
        // same address and the pointer comparison below can be relied on.
        const Memory::RefCntPtr<CExecutionContext> atStart = performer->GetSlotData(c.slot)->mContext;
        // The owner changes while it casts, so the context of the cast's start no longer holds.
        for (const Aspects::EAspect aspect : {Aspects::strength, Aspects::intelligence, Aspects::willpower})
            caster->mStats.SetBaseAspect(aspect, caster->mStats.mBase[aspect] + 1.f);
        const int detectors = Detectors();
        performer->Update(STEP);
        EXPECT_EQ(performer->GetState(), CAbilityPerformer::STATE_IDLE);
        EXPECT_EQ(Detectors(), detectors + 1) << "performed";
        const Memory::RefCntPtr<CExecutionContext> atEnd = performer->GetSlotData(c.slot)->mContext;
        // The context's existence has to be settled first, since the caster is read through it and
        // is expected to be null for the slot from the template.
        ASSERT_TRUE(atEnd);
        EXPECT_NE(atEnd.Get(), atStart.Get());
        EXPECT_EQ(atEnd->GetCaster(), c.caster);
    }
}

TEST_F(PerformerTest, CostsInManaOrHitPointsAndTheOtherResults)
{
    auto costly = Read("self", "<manacost value=\"30\"/><cooldown value=\"1\"/>");
    auto free = Read("self", "");
    ASSERT_NE(costly, nullptr);
    CActor* caster = Make(L"caster", PHYSICAL_PLAYER, 50.f);
    CAbilityPerformer* performer = caster->GetAbilityPerformer();
    const int slot = Give(caster, costly.get());
    const int freeSlot = Give(caster, free.get());

    EXPECT_EQ(performer->PerformAbility(slot, 0.f), CAbilityPerformer::RESULT_PERFORMED);
    EXPECT_FLOAT_EQ(caster->mStats.mMana, 20.f);
    // The slot is cooling down and the 20 mana left would not pay 30 either; the answer shows that
    // the cooldown is checked before the price.
    EXPECT_EQ(performer->PerformAbility(slot, 0.f), CAbilityPerformer::RESULT_COOLING_DOWN);
    EXPECT_EQ(performer->PerformAbility(-1, 0.f), CAbilityPerformer::RESULT_NO_ABILITY);
    // Only slots 0 and 1 exist. Indices on either side of that range get a result instead of
    // reading outside the list.
    EXPECT_EQ(performer->PerformAbility(7, 0.f), CAbilityPerformer::RESULT_NO_ABILITY);
    // 50 steps are 1.25 seconds, past the cooldown of 1, so the next refusal can come from the
    // mana alone.
    for (int i = 0; i < 50; ++i)
        performer->Update(STEP);
    EXPECT_EQ(performer->PerformAbility(slot, 0.f), CAbilityPerformer::RESULT_NO_MANA);
    EXPECT_FLOAT_EQ(caster->mStats.mMana, 20.f) << "a failed charge takes nothing";
    caster->mStats.mMana = 0.f;
    EXPECT_EQ(performer->PerformAbility(freeSlot, 0.f), CAbilityPerformer::RESULT_PERFORMED) << "cost 0 is free";

    caster->StartHealthcast();
    // This step also ends the free cast, which would otherwise still occupy the performer.
    performer->Update(STEP);
    EXPECT_EQ(performer->PerformAbility(slot, 0.f), CAbilityPerformer::RESULT_PERFORMED);
    EXPECT_FLOAT_EQ(caster->mStats.mHP, 70.f) << "under healthcast the price is hit points";
    for (int i = 0; i < 50; ++i)
        performer->Update(STEP);
    // Exactly the price is not enough: 30 hit points against a cost of 30 are refused, so a
    // healthcast cannot bring its caster to 0.
    caster->mStats.SetHP(30.f);
    EXPECT_EQ(performer->PerformAbility(slot, 0.f), CAbilityPerformer::RESULT_NO_HEALTH);
    EXPECT_FLOAT_EQ(caster->mStats.mHP, 30.f);
}

TEST_F(PerformerTest, ChannelsEndWithTheirTimeTheirManaOrANewCast)
{
    CActor* caster = Make(L"caster", PHYSICAL_PLAYER, 100.f);
    CAbilityPerformer* performer = caster->GetAbilityPerformer();
    auto noLimit = Timed(0.1f, 0.2f, 0.f, "<focus-mana-cost value=\"1\"/>");
    const int slot = Give(caster, noLimit.get());
    ASSERT_EQ(performer->PerformAbility(slot, 0.f), CAbilityPerformer::RESULT_PERFORMED);
    EXPECT_TRUE(performer->HasFocus());
    performer->Update(STEP);
    EXPECT_FALSE(performer->HasFocus()) << "no longest duration: the focus goes in the first step";
    // 20 steps are 0.5 seconds, more than the 0.3 of cast time and delay, so a cast that was
    // merely late would have left its detector by now.
    for (int i = 0; i < 20; ++i)
        performer->Update(STEP);
    EXPECT_EQ(performer->GetState(), CAbilityPerformer::STATE_IDLE);
    EXPECT_EQ(Detectors(), 0) << "its channel over, the cast is not performed";

    // The delay of 0.5 keeps the performer occupied and the cooldown of 5 keeps the slot closed
    // during the checks below, so both kinds of refusal can be provoked within one cast.
    auto lasting = Timed(0.f, 0.5f, 5.f, "<focus-mana-cost value=\"1\"/><focus-max-duration value=\"10\"/>");
    auto other = Timed(0.f, 0.f, 0.f);
    const int channel = Give(caster, lasting.get());
    const int busy = Give(caster, other.get());
    ASSERT_EQ(performer->PerformAbility(channel, 0.f), CAbilityPerformer::RESULT_PERFORMED);
    performer->Update(STEP);
    EXPECT_TRUE(performer->HasFocus());
    EXPECT_EQ(Detectors(), 1) << "performed as its delay begins";
    // The performer is busy as well, but the slot's cooldown is what gets reported. The order
    // matters, because a refusal for cooldown returns before the channel is ended.
    EXPECT_EQ(performer->PerformAbility(channel, 0.f), CAbilityPerformer::RESULT_COOLING_DOWN);
    EXPECT_TRUE(performer->HasFocus()) << "a slot still cooling down leaves the channel alone";
    EXPECT_EQ(performer->PerformAbility(busy, 0.f), CAbilityPerformer::RESULT_BUSY);
    EXPECT_FALSE(performer->HasFocus()) << "a ready slot refused as busy still ends the channel";
}

TEST_F(PerformerTest, ChannelRunsDryOfMana)
{
    CActor* caster = Make(L"caster", PHYSICAL_PLAYER, 100.f);
    CAbilityPerformer* performer = caster->GetAbilityPerformer();
    auto lasting = Timed(0.f, 0.f, 0.f, "<focus-mana-cost value=\"40\"/><focus-max-duration value=\"10\"/>");
    ASSERT_EQ(performer->PerformAbility(Give(caster, lasting.get()), 0.f), CAbilityPerformer::RESULT_PERFORMED);
    performer->Update(STEP);
    EXPECT_TRUE(performer->HasFocus());
    // The focus costs 40 mana a second, which is 40 * 0.025 = 1 a step, so 0.5 cannot pay for the
    // next one.
    caster->mStats.mMana = 0.5f;
    performer->Update(STEP);
    EXPECT_FALSE(performer->HasFocus()) << "1 mana a step is more than is left";
}

TEST_F(PerformerTest, SlotsPassiveLevelsSwapsAndTheDefaultAttack)
{
    CActor* caster = Make(L"caster", PHYSICAL_PLAYER);
    CAbilityPerformer* performer = caster->GetAbilityPerformer();
    caster->mStats.SetBaseAspect(Aspects::strength, 10.f);
    auto passive = Read("passive", "<effect type=\"modify\"><aspect value=\"strength\"/>"
                                   "<amount value=\"1\" linear-gain=\"1\"/></effect>");
    ASSERT_NE(passive, nullptr);
    const int slot = Give(caster, passive.get());
    EXPECT_TRUE(performer->TakeAbilitiesChanged());
    // Kept as the measure for level 2: the test asks for a change and then for a further rise, not
    // for exact amounts.
    const float atFirst = caster->mStats.GetCurrAspects()[Aspects::strength];
    EXPECT_NE(atFirst, 10.f) << "a passive ability acts once added";
    performer->AdvanceAbilityLevel(slot);
    EXPECT_EQ(caster->GetAbilities()[size_t(slot)].mLevel, 2);
    EXPECT_GT(caster->mStats.GetCurrAspects()[Aspects::strength], atFirst) << "and again at its new level";
    // The effect of level 1 is replaced, not joined by a second one; otherwise each level gained
    // would stack on those before it.
    EXPECT_EQ(caster->mAppliedEffects.GetEffects().size(), 1u);

    auto melee = Timed(0.f, 0.f, 0.f);
    melee->BindTrigger("ab");
    auto replacement = Timed(0.f, 0.f, 0.f);
    SAbilityInstance instance;
    instance.mAbility = melee.get();
    // The passive in slot 0 has no trigger, so nothing matches "ab" and the melee ability becomes
    // slot 1.
    performer->AddOrSwapAbilityWithTrigger(instance, "ab", 1);
    ASSERT_EQ(caster->GetAbilities().size(), 2u) << "no owned ability has the trigger: added";
    instance.mAbility = replacement.get();
    // The match is made on the trigger of the ability already owned. The replacement has none
    // bound itself and still takes over slot 1, so the list keeps its length.
    performer->AddOrSwapAbilityWithTrigger(instance, "ab", 1);
    ASSERT_EQ(caster->GetAbilities().size(), 2u);
    EXPECT_EQ(caster->GetAbilities()[1].mAbility, replacement.get());
    EXPECT_EQ(performer->FindAbilityIndex(replacement.get()), 1);
    EXPECT_EQ(performer->FindAbilityIndex(melee.get()), -1);

    testing::internal::CaptureStderr();
    // The passive in slot 0 is no candidate, so the random choice has a single possible outcome
    // and the check does not depend on a seed.
    performer->RandomizeDefaultAttack();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(performer->GetDefaultAttack(), 1) << "the only attack";
}

} // namespace

namespace {

// Every ability file the game ships reads whole: its class, its effects, its icons and, for bullets, a template.
TEST_F(AbilityTest, EveryAbilityFileOfTheGameLoads)
{
    namespace fs = boost::filesystem;
    // Made before any file is read, so that their messages alone are what each load prints.
    CEffectManager::GetSingleton();
    System::Resource::CResourceManager::GetSingleton();
    // Names given as locale keys need the texts.
    CLocalizator::GetSingleton()->LoadLanguage("en");
    int count = 0;
    // The paths are relative. A folder that is not there makes the iterator throw, so a wrong
    // working directory fails the test.
    for (const char* folder : {"data/player", "data/abilities"}) {
        for (fs::directory_iterator it(folder); it != fs::directory_iterator(); ++it) {
            const std::string path = it->path().generic_string();
            if (it->path().extension() != ".xml")
                continue;
            {
                // The folders also hold XML files of other kinds. The root type is read first, so
                // those are passed over instead of being counted as abilities that fail to load.
                CXml xml(path, "root");
                if (xml.GetString(xml.GetRootNode(), "type") != "ability")
                    continue;
            }
            SCOPED_TRACE(path);
            ++count;
            // Capturing file by file ties each message to the path in the trace. gtest allows one
            // capture at a time, so it has to be closed below before the next file opens its own.
            testing::internal::CaptureStderr();
            auto ability = std::make_unique<CAbility>();
            std::map<std::string, std::string> params{{"name", path}};
            ASSERT_TRUE(ability->Load(params));
            EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
            EXPECT_FALSE(ability->GetName().empty());
            EXPECT_TRUE(fs::exists(ability->GetIcon())) << ability->GetIcon();
            // Export abilities may come without an effect; for the other classes a missing one is
            // an error in the data.
            if (ability->GetClass() != CAbility::CLASS_EXPORT) {
                EXPECT_NE(ability->GetEffect(), nullptr);
            }
            if (ability->GetClass() == CAbility::CLASS_BULLET) {
                ASSERT_NE(ability->GetBulletEmitter(), nullptr);
                EXPECT_NE(ability->GetBulletEmitter()->GetBulletTemplate(), nullptr);
            }
            // Triggers are sequences of the letters a to d; an empty one passes, as passive and
            // export abilities have none.
            for (char key : ability->GetTrigger())
                EXPECT_TRUE(key >= 'a' && key <= 'd') << ability->GetTrigger();
        }
    }
    // A lower bound, so that new abilities can be added freely while a filter that skips too much
    // cannot let the test pass on few files or none.
    EXPECT_GE(count, 38);
}

} // namespace
