// The AI controller: arrival at a waypoint (at once, after walking, onto the waypoint with a negative
// tolerance), the turn toward a target rotation the shorter way and the speed it leaves, passive and inactive
// actors, joining a scheme, and casting: only ready slots, at the pace of their cooldowns, melee ones in reach.

#include "AITestWorld.h"
#include "Audio/CAudioManager.h"
#include "Logic/AI/CActorFlock.h"
#include "Logic/AI/CBoidChaserScheme.h"
#include "Logic/Abilities/CAbility.h"
#include "Logic/Abilities/CAbilityPerformer.h"
#include "Logic/CWorld.h"
#include "Logic/Effects/CEffectSource.h"
#include "ResourceManager/CSound.h"
#include "TestSupport.h"
#include "Utils/CRandomGenerator.h"

#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>

namespace {

using ActorAITest = AITestWorld;

// A self-cast ability read from a file, with the given cooldown and optional hint.
std::unique_ptr<CAbility> ReadAbility(const std::string& dir, const std::string& name, const std::string& cls,
                                      const std::string& body)
{
    const std::string path = dir + "/" + name + ".xml";
    TestSupport::WriteFile(path, "<root type=\"ability\" class=\"" + cls + "\">" + body +
                                     "<effect type=\"heal\"><amount value=\"1\"/></effect></root>");
    auto ability = std::make_unique<CAbility>();
    std::map<std::string, std::string> params{{"name", path}};
    if (!ability->Load(params))
        return nullptr;
    return ability;
}

int Give(CActor* actor, CAbility* ability, int level = 1)
{
    SAbilityInstance instance;
    instance.mLevel = level;
    instance.mAbility = ability;
    return actor->GetAbilityPerformer()->AddAbility(instance, -1);
}

float Distance(Vector2f a, Vector2f b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

TEST_F(ActorAITest, WalksToTheWaypointAndStopsOnTheArrivalCircle)
{
    const struct
    {
        float ahead;
        float tolerance;
        int stepsBeforeArrival;
        float endDistance;
    } cases[] = {
        // 0.1 ahead of a radius of 0.5: arrived at once, not moved.
        {0.1f, 0.f, 0, 0.1f},
        // 2 tiles at 5 tiles a second: no arrival while 0.625 or more from the waypoint, then placed 0.5 from it.
        {2.f, 0.f, 12, 0.5f},
        // A tolerance of minus the radius ends on the waypoint itself.
        {2.f, -0.5f, 16, 0.f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ahead);
        CEnemy* enemy = Enemy(Vector2f(5.f, 5.f), nullptr, 0.5f, 5.f, 720.f);
        enemy->SetRotation(360); // facing up, toward the waypoint
        CActorAI* ai = enemy->GetAI();
        const Vector2f waypoint(5.f, 5.f - c.ahead);
        ai->mData.MoveTo(waypoint, c.tolerance);
        int steps = 0;
        while (ai->mData.mMoveMode == CActorAIData::MOVE_TO_WAYPOINT && steps < 100) {
            enemy->Update(DT);
            ++steps;
        }
        EXPECT_EQ(steps - 1, c.stepsBeforeArrival);
        EXPECT_EQ(enemy->GetVelocity(), Vector2f(0.f, 0.f));
        EXPECT_NEAR(Distance(enemy->GetPosition(), waypoint), c.endDistance, 1e-4f);
        EXPECT_NEAR(enemy->GetPosition().x, 5.f, 1e-4f);
    }
}

// Where the actor stands now against radius plus tolerance; the circle itself is outside.
TEST_F(ActorAITest, ReachedWaypointComparesTheDistanceWithRadiusPlusTolerance)
{
    const struct
    {
        float ahead;
        float tolerance;
        bool reached;
    } cases[] = {
        {0.1f, 0.f, true},     {2.f, 0.f, false},   {0.5f, 0.f, false},   {0.75f, 0.5f, true},
        {0.25f, -0.3f, false}, {0.f, -0.5f, false}, {0.1f, -0.25f, true},
    };
    CEnemy* enemy = Enemy(Vector2f(5.f, 5.f), nullptr, 0.5f);
    CActorAI* ai = enemy->GetAI();
    for (const auto& c : cases) {
        ai->mData.MoveTo(Vector2f(5.f + c.ahead, 5.f), c.tolerance);
        EXPECT_EQ(ai->ReachedWaypoint(), c.reached) << c.ahead << " ahead, tolerance " << c.tolerance;
    }
}

TEST_F(ActorAITest, TurnsTheShorterWayAndSlowsWhileTurning)
{
    const struct
    {
        int from;
        int to;
        int after;
        float left;
    } cases[] = {
        {350, 10, 360, 340.f},  // increasing rotation, by at most 10 degrees a step (400 degrees a second)
        {10, 350, 0, 340.f},    // decreasing
        {180, 360, 170, 180.f}, // half a turn goes toward decreasing rotation
        {10, 10, 10, 0.f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        CEnemy* enemy = Enemy(Vector2f(5.f, 5.f), nullptr, 0.4f, 4.f, 400.f);
        enemy->SetRotation(c.from);
        CActorAI* ai = enemy->GetAI();
        ai->mData.TurnTowards(c.to);
        ai->UpdateRotation(DT);
        EXPECT_EQ(enemy->GetRotation(), c.after);
        EXPECT_FLOAT_EQ(ai->GetTurnAngleLeft(), c.left);
    }
    EXPECT_NEAR(CActorAI::CalculateSpeedModifier(340.f), 0.988f, 1e-3f);
    EXPECT_FLOAT_EQ(CActorAI::CalculateSpeedModifier(0.f), 1.f);
    EXPECT_NEAR(CActorAI::CalculateSpeedModifier(90.f), 0.8f, 1e-6f);
    EXPECT_NEAR(CActorAI::CalculateSpeedModifier(180.f), 0.6f, 1e-6f);

    // Facing away from the waypoint, the first step walks at 60 percent of the speed.
    CEnemy* walker = Enemy(Vector2f(5.f, 5.f), nullptr, 0.4f, 4.f, 1.f);
    walker->SetRotation(180);
    walker->GetAI()->mData.MoveTo(Vector2f(5.f, 1.f), 0.f);
    walker->GetAI()->Update(DT);
    EXPECT_NEAR(Distance(walker->GetVelocity(), Vector2f(0.f, 0.f)), 4.f * CActorAI::CalculateSpeedModifier(179.f),
                1e-3f);
}

TEST_F(ActorAITest, PassiveActorsDecideButStandAndInactiveOnesDoNotDecide)
{
    Player(0, Vector2f(5.f, 8.f));
    CEnemy* passive = Enemy(Vector2f(5.f, 5.f), L"melee-chaser");
    passive->GetAI()->mData.mPassive = 1;
    CEnemy* inactive = Enemy(Vector2f(6.f, 5.f), L"melee-chaser");
    inactive->Deactivate();
    for (int i = 0; i < 10; ++i) {
        passive->Update(DT);
        inactive->GetAI()->Update(DT);
    }
    EXPECT_NE(passive->GetAI()->mData.mTarget.Get(), nullptr);
    EXPECT_EQ(passive->GetAI()->mData.mMoveMode, CActorAIData::MOVE_TO_WAYPOINT);
    EXPECT_EQ(passive->GetPosition(), Vector2f(5.f, 5.f));
    EXPECT_EQ(inactive->GetAI()->mData.mTarget.Get(), nullptr);
    EXPECT_EQ(inactive->GetPosition(), Vector2f(6.f, 5.f));
}

TEST_F(ActorAITest, SettingASchemeLeavesTheOldOneAndAFlockLosesDestroyedMembers)
{
    auto* boids = dynamic_cast<CBoidChaserScheme*>(mSchemes->GetScheme(L"boid-chaser"));
    ASSERT_NE(boids, nullptr);
    CEnemy* enemy = Enemy(Vector2f(5.f, 5.f), L"boid-chaser");
    EXPECT_EQ(boids->GetRegisteredAIs().size(), 1u);
    EXPECT_EQ(enemy->GetAI()->mData.mFlock, &boids->GetMainFlock());
    enemy->GetAI()->SetScheme(mSchemes->GetScheme(L"wanderer"), 1.f);
    EXPECT_TRUE(boids->GetRegisteredAIs().empty());
    // Still a member until destroyed.
    EXPECT_EQ(boids->GetMainFlock().GetMembers().size(), 1u);
    enemy->GetAI()->SetScheme(nullptr, 1.f);
    EXPECT_EQ(enemy->GetAI()->GetScheme(), nullptr);
    mPhysicals->DestroyPhysical(enemy);
    boids->Update(DT);
    EXPECT_TRUE(boids->GetMainFlock().GetMembers().empty());
}

TEST_F(ActorAITest, CastsOnlyReadySlotsAtThePaceOfTheirCooldowns)
{
    const std::string dir = TestSupport::MakeTempDir();
    const std::string hint = "<ai-hint><player-distance>5</player-distance></ai-hint>";
    auto quick = ReadAbility(dir, "quick", "self", "<cooldown value=\"1\"/>" + hint);
    ASSERT_NE(quick, nullptr);
    // Three slots that stay cooling down for the whole fight once cast: picking one of them must not cost the
    // quick slot its turn.
    std::vector<std::unique_ptr<CAbility>> slow;
    for (int i = 0; i < 3; ++i) {
        slow.push_back(ReadAbility(dir, "slow" + std::to_string(i), "self", "<cooldown value=\"1000\"/>" + hint));
        ASSERT_NE(slow.back(), nullptr);
    }
    for (unsigned seed : {1u, 7u, 42u}) {
        SCOPED_TRACE(seed);
        CWorld::Get().Random().Seed(seed);
        Player(0, Vector2f(5.f, 7.f));
        CEnemy* enemy = Enemy(Vector2f(5.f, 5.f));
        const int quickSlot = Give(enemy, quick.get());
        for (auto& ability : slow)
            Give(enemy, ability.get());
        CAbilityPerformer* performer = enemy->GetAbilityPerformer();
        int quickCasts = 0;
        int slowCasts = 0;
        int readyStepEnds = 0;
        std::vector<float> before(4, 0.f);
        for (int step = 0; step < 400; ++step) { // ten seconds
            enemy->Update(DT);
            for (int slot = 0; slot < 4; ++slot) {
                const float left = performer->GetSlotData(slot)->mCooldownLeft;
                if (left > before[size_t(slot)])
                    ++(slot == quickSlot ? quickCasts : slowCasts);
                before[size_t(slot)] = left;
            }
            // One slot is tried a step. Once the slow slots are all cooling down, a ready quick slot is cast in the
            // very next step, so it ends at most one step ready in a row.
            const bool ready = performer->GetSlotData(quickSlot)->mCooldownLeft == 0.f;
            readyStepEnds = ready && slowCasts == 3 ? readyStepEnds + 1 : 0;
            ASSERT_LE(readyStepEnds, 1) << "step " << step;
        }
        EXPECT_GE(quickCasts, 9);
        EXPECT_LE(quickCasts, 11);
        EXPECT_EQ(slowCasts, 3);
        mPhysicals->Clear(true);
    }
}

TEST_F(ActorAITest, MeleeAbilitiesNeedTheirReachWithOrWithoutAHint)
{
    const std::string dir = TestSupport::MakeTempDir();
    const std::string melee = "<cooldown value=\"1\"/><range value=\"1\"/><width value=\"90\"/>";
    const struct
    {
        const char* name;
        const char* cls;
        std::string body;
        float distance;
        bool cast;
    } cases[] = {
        {"bare-near", "melee", melee, 1.f, true},
        {"bare-far", "melee", melee, 1.5f, false},
        // Without a hint even a self ability waits for melee reach.
        {"self-far", "self", "<cooldown value=\"1\"/>", 3.f, false},
        // The hint allows 5 tiles, but a melee ability still has to reach.
        {"hinted-far", "melee", melee + "<ai-hint><player-distance>5</player-distance></ai-hint>", 1.5f, false},
        {"hinted-near", "melee", melee + "<ai-hint><player-distance>5</player-distance></ai-hint>", 1.f, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto ability = ReadAbility(dir, c.name, c.cls, c.body);
        ASSERT_NE(ability, nullptr);
        Player(0, Vector2f(5.f, 5.f - c.distance));
        CEnemy* enemy = Enemy(Vector2f(5.f, 5.f));
        enemy->SetRotation(360); // facing up, toward the player
        const int slot = Give(enemy, ability.get());
        enemy->Update(DT);
        EXPECT_EQ(enemy->GetAbilityPerformer()->GetSlotData(slot)->mCooldownLeft > 0.f, c.cast);
        mPhysicals->Clear(true);
    }
}

// A cast against a player sounds one of the actor's attack sounds; an actor without any is silent, and asking for
// its list makes it, empty.
TEST_F(ActorAITest, ACastSoundsFromTheActorsAttackList)
{
    static System::Resource::CSound shout;
    shout.mSoundName = "data/sounds/click.ogg";
    ASSERT_TRUE(shout.mBuffer.loadFromFile(shout.mSoundName));
    const std::string dir = TestSupport::MakeTempDir();
    auto strike =
        ReadAbility(dir, "strike", "melee", "<cooldown value=\"1\"/><range value=\"1\"/><width value=\"90\"/>");
    ASSERT_NE(strike, nullptr);
    Audio::CSoundPlayer& sounds = Audio::CAudioManager::GetSingleton()->mSoundPlayer;
    Player(0, Vector2f(5.f, 4.f));

    CEnemy* silent = Enemy(Vector2f(5.f, 5.f));
    silent->SetRotation(360);
    const int silentSlot = Give(silent, strike.get());
    const size_t before = sounds.mSources.size();
    silent->Update(DT);
    ASSERT_GT(silent->GetAbilityPerformer()->GetSlotData(silentSlot)->mCooldownLeft, 0.f);
    EXPECT_EQ(sounds.mSources.size(), before);
    EXPECT_TRUE(silent->GetAttackSounds().empty());
    EXPECT_EQ(&silent->GetAttackSounds(), &silent->GetSounds("attack"));

    CEnemy* loud = Enemy(Vector2f(5.f, 5.f));
    loud->SetRotation(360);
    loud->GetAttackSounds().push_back(&shout);
    const int loudSlot = Give(loud, strike.get());
    loud->Update(DT);
    ASSERT_GT(loud->GetAbilityPerformer()->GetSlotData(loudSlot)->mCooldownLeft, 0.f);
    ASSERT_EQ(sounds.mSources.size(), before + 1);
    EXPECT_EQ(sounds.mSources.back().mDesc->mPath, shout.mSoundName);
}

// A goblin asleep 6 tiles from the player, its sling reaching 7: it does not shoot until something wakes it.
TEST_F(ActorAITest, ASleepingEnemyDoesNotAttackWhatItsAbilitiesReach)
{
    const std::string dir = TestSupport::MakeTempDir();
    auto sling = ReadAbility(dir, "sling", "self",
                             "<cooldown value=\"4\"/><ai-hint><player-distance>7</player-distance></ai-hint>");
    ASSERT_NE(sling, nullptr);
    Player(0, Vector2f(5.f, 11.f));
    CEnemy* goblin = Enemy(Vector2f(5.f, 5.f));
    CActorAIData& ai = goblin->GetAI()->mData;
    ai.mNoticeRadius = 5.f;
    const int slot = Give(goblin, sling.get());
    for (int step = 0; step < 80; ++step) {
        goblin->Update(DT);
        ASSERT_EQ(goblin->GetAbilityPerformer()->GetSlotData(slot)->mCooldownLeft, 0.f) << "step " << step;
    }
    // Hurt, it wakes and shoots. The hurt is seen first as any controller sees one: its source is resolved, and a
    // source naming two actors is said to confuse.
    Memory::RefCntPtr<CEffectSource> twoActors(new CEffectSource());
    twoActors->mPrimary.Set(goblin);
    twoActors->mSecondary.Set(Enemy(Vector2f(9.f, 9.f)));
    testing::internal::CaptureStderr();
    goblin->GetAI()->GotDamageFrom(1.f, twoActors);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("ah! confused while determining physical source!"),
              std::string::npos);
    goblin->Update(DT);
    EXPECT_GT(goblin->GetAbilityPerformer()->GetSlotData(slot)->mCooldownLeft, 0.f);
}

// Two slots of one melee ability at different levels: the slot the actor chose is tried with its own context, so
// the reach of its own level counts, not that of the first slot holding the ability.
TEST_F(ActorAITest, AChosenSlotIsTriedAtItsOwnLevel)
{
    auto bite = ReadAbility(TestSupport::MakeTempDir(), "bite", "melee",
                            "<cooldown value=\"1\"/><range value=\"0\" linear-gain=\"1\"/><width value=\"90\"/>");
    ASSERT_NE(bite, nullptr);
    // Level 1 reaches 1 tile, level 3 three; the player stands 2 tiles away, and only the strong slot is ready.
    Player(0, Vector2f(5.f, 3.f));
    CEnemy* enemy = Enemy(Vector2f(5.f, 5.f));
    enemy->SetRotation(360); // facing up, toward the player
    enemy->GetAI()->mData.mAwake = true;
    const int weak = Give(enemy, bite.get());
    const int strong = Give(enemy, bite.get(), 3);
    CAbilityPerformer* performer = enemy->GetAbilityPerformer();
    performer->GetSlotData(weak)->mCooldownLeft = 100.f;
    enemy->Update(DT);
    EXPECT_GT(performer->GetSlotData(strong)->mCooldownLeft, 0.f);
}

} // namespace
