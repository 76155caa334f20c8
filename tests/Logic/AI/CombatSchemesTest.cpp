// The schemes that fight: the nearest player as target (a sleeping enemy's only once one came within its notice
// radius, whatever its scheme), the melee chaser walking straight or along the flow field and idling a second after
// losing its target, the ranged caster's distances and its facing time, the field a chaser's width picks, the lair
// guardian's square, ability hints, and a chaser that reaches a player round a wall without walking through it.

#include "AITestWorld.h"
#include "Logic/AI/CGenericCombatScheme.h"
#include "Logic/Abilities/CAIAbilityHint.h"
#include "Logic/Abilities/CAbility.h"
#include "Logic/CLair.h"
#include "TestSupport.h"
#include "Utils/CXml.h"

#include <cmath>

namespace {

using CombatSchemesTest = AITestWorld;

float Distance(Vector2f a, Vector2f b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

// A hint read from the "ai-hint" element of an ability file with that text.
CAIAbilityHint ReadHint(CAbility* ability, const std::string& element)
{
    static const std::string dir = TestSupport::MakeTempDir();
    static int files = 0;
    const std::string path = dir + "/ability" + std::to_string(files++) + ".xml";
    TestSupport::WriteFile(path, "<root type=\"ability\">" + element + "</root>");
    CXml xml(path, "root");
    CAIAbilityHint hint(ability);
    hint.Load(xml, xml.GetChild(nullptr, "ai-hint"));
    return hint;
}

TEST_F(CombatSchemesTest, GenericCombatTargetsTheNearestPlayerBelowAThousandTiles)
{
    CPlayer* zero = Player(0, Vector2f(0.f, 0.f));
    CPlayer* one = Player(1, Vector2f(0.f, 0.f));
    CAIScheme* combat = mSchemes->GetScheme(L"generic-combat");
    CEnemy* enemy = Enemy(Vector2f(10.f, 10.f));
    CActorAIData& ai = enemy->GetAI()->mData;
    const struct
    {
        Vector2f zero;
        Vector2f one;
        CActor* expected;
    } cases[] = {
        {{15.f, 10.f}, {10.f, 15.f}, zero}, // a tie goes to the lower number
        {{15.f, 10.f}, {10.f, 14.9f}, one}, // 4.9 beats 5
        {{1010.f, 10.f}, {10.f, 1010.f}, nullptr},
        {{10.f, 1009.9f}, {1010.f, 10.f}, zero},
    };
    for (const auto& c : cases) {
        zero->SetPosition(c.zero, true);
        one->SetPosition(c.one, true);
        combat->UpdateAI(&ai, DT);
        EXPECT_EQ(ai.mTarget.Get(), c.expected) << c.one.y;
    }
    // With one registered player, only number 0 is looked up.
    mPlayers->UnregisterPlayer(zero);
    one->SetPosition(Vector2f(11.f, 10.f), true);
    combat->UpdateAI(&ai, DT);
    EXPECT_EQ(ai.mTarget.Get(), nullptr);
}

TEST_F(CombatSchemesTest, ASleepingEnemyNoticesOnlyWithinItsRadiusThenStaysAwake)
{
    CPlayer* player = Player(0, Vector2f(0.f, 0.f));
    CEnemy* sleeper = Enemy(Vector2f(10.f, 10.f), L"generic-combat");
    CEnemy* hurt = Enemy(Vector2f(10.f, 10.f), L"generic-combat");
    for (CEnemy* enemy : {sleeper, hurt})
        enemy->GetAI()->mData.mNoticeRadius = 6.f;
    sleeper->GetAI()->Update(DT);
    EXPECT_EQ(sleeper->GetAI()->mData.mTarget.Get(), nullptr);
    // A hit wakes it wherever the player stands.
    hurt->GetAI()->GotDamageFrom(1.f, nullptr);
    hurt->GetAI()->Update(DT);
    EXPECT_EQ(hurt->GetAI()->mData.mTarget.Get(), player);
    // Just within the radius it notices; once awake, distance no longer puts it back to sleep.
    const struct
    {
        Vector2f at;
        CActor* expected;
    } steps[] = {{{10.f, 16.1f}, nullptr}, {{10.f, 15.9f}, player}, {{10.f, 40.f}, player}};
    for (const auto& step : steps) {
        player->SetPosition(step.at, true);
        sleeper->GetAI()->Update(DT);
        EXPECT_EQ(sleeper->GetAI()->mData.mTarget.Get(), step.expected) << step.at.y;
    }
}

// The controller wakes a sleeper whatever its scheme: idle movement, which never looks for a player, rests while
// its actor sleeps and moves again once a player has come within the radius, or once it is hurt.
TEST_F(CombatSchemesTest, ASleepingEnemyRestsWhereItStandsUntilWoken)
{
    CLair lair;
    lair.SetPosition(Vector2f(20.f, 20.f), true);
    CPlayer* player = Player(0, Vector2f(20.f, 30.f));
    CEnemy* guard = Enemy(Vector2f(20.f, 20.f), L"idle-movement");
    CEnemy* other = Enemy(Vector2f(25.f, 20.f), L"idle-movement");
    for (CEnemy* enemy : {guard, other})
        enemy->SetHomeLair(&lair);
    for (CEnemy* enemy : {guard, other})
        enemy->GetAI()->mData.mNoticeRadius = 5.f;
    for (int step = 0; step < 40; ++step)
        for (CEnemy* enemy : {guard, other})
            enemy->GetAI()->Update(DT);
    for (CEnemy* enemy : {guard, other}) {
        EXPECT_EQ(enemy->GetAI()->mData.mMoveMode, CActorAIData::MOVE_FREE);
        EXPECT_FALSE(enemy->GetAI()->mData.mAwake);
        EXPECT_EQ(enemy->GetVelocity(), Vector2f(0.f, 0.f));
    }
    player->SetPosition(Vector2f(20.f, 24.9f), true);
    guard->GetAI()->Update(DT);
    EXPECT_TRUE(guard->GetAI()->mData.mAwake);
    EXPECT_EQ(guard->GetAI()->mData.mMoveMode, CActorAIData::MOVE_TO_WAYPOINT);
    other->GetAI()->GotDamageFrom(1.f, nullptr);
    other->GetAI()->Update(DT);
    EXPECT_EQ(other->GetAI()->mData.mMoveMode, CActorAIData::MOVE_TO_WAYPOINT);
    for (CEnemy* enemy : {guard, other})
        enemy->SetHomeLair(nullptr);
}

TEST_F(CombatSchemesTest, MeleeChaserWalksStraightWhenCloseAlongTheFieldOtherwiseAndIdlesASecond)
{
    Build(Vector2i(30, 20));
    CPlayer* player = Player(0, Vector2f(10.f, 10.f));
    Build(Vector2i(30, 20));
    CEnemy* enemy = Enemy(Vector2f(12.9f, 10.f), L"melee-chaser");
    CActorAIData& ai = enemy->GetAI()->mData;
    enemy->GetAI()->Update(DT);
    EXPECT_EQ(ai.mTarget.Get(), player);
    EXPECT_EQ(ai.mWaypoint, player->GetPosition());
    EXPECT_FLOAT_EQ(ai.mWaypointTolerance, player->GetCircleRadius());

    enemy->SetPosition(Vector2f(15.f, 10.f), true);
    enemy->GetAI()->Update(DT);
    EXPECT_EQ(ai.mSubScheme, mSchemes->GetScheme(L"quickchaser"));
    EXPECT_FLOAT_EQ(ai.mWaypointTolerance, -enemy->GetCircleRadius());
    EXPECT_LT(ai.mWaypoint.x, 15.f);
    EXPECT_GT(ai.mWaypoint.x, 14.f);

    // The player leaves the game: idling, and no look for a target during the next second.
    mPlayers->UnregisterPlayer(player);
    enemy->GetAI()->Update(DT);
    EXPECT_EQ(ai.mSubScheme, mSchemes->GetScheme(L"idle-movement"));
    mPlayers->RegisterPlayer(player, 0);
    int steps = 1;
    while (!ai.mTarget && steps < 100) {
        enemy->GetAI()->Update(DT);
        ++steps;
    }
    EXPECT_EQ(ai.mTarget.Get(), player);
    EXPECT_GE(float(steps) * DT, 1.f);
}

TEST_F(CombatSchemesTest, RangedCasterApproachesFacesForSevenSecondsThenIdles)
{
    Build(Vector2i(30, 20));
    CPlayer* player = Player(0, Vector2f(10.f, 10.f));
    Build(Vector2i(30, 20));
    CEnemy* enemy = Enemy(Vector2f(17.f, 10.f), L"ranged-caster");
    CActorAI* ai = enemy->GetAI();
    CAIScheme* quick = mSchemes->GetScheme(L"quickchaser");
    CAIScheme* idle = mSchemes->GetScheme(L"idle-movement");
    CAIScheme* turning = mSchemes->GetScheme(L"turning-only");
    ai->mData.mPassive = 1;
    ai->Update(DT);
    EXPECT_EQ(ai->mData.mSubScheme, quick);

    CEnemy* far = Enemy(Vector2f(17.01f, 10.f), L"ranged-caster");
    far->GetAI()->Update(DT);
    EXPECT_EQ(far->GetAI()->mData.mSubScheme, idle);

    enemy->SetPosition(Vector2f(12.99f, 10.f), true);
    ai->Update(DT);
    EXPECT_EQ(ai->mData.mSubScheme, turning);
    EXPECT_EQ(ai->mData.mTargetRotation, 90); // facing left, toward the player
    int steps = 1;
    while (ai->mData.mSubScheme == turning && steps < 1000) {
        ai->Update(DT);
        ++steps;
    }
    EXPECT_EQ(ai->mData.mSubScheme, idle);
    EXPECT_NEAR(float(steps) * DT, 7.f, 2 * DT);
    (void)player;
}

TEST_F(CombatSchemesTest, ChaserWidthPicksTheFieldOfItsTargetsPlayer)
{
    Player(0, Vector2f(5.f, 5.f));
    CPlayer* one = Player(1, Vector2f(6.f, 5.f));
    const struct
    {
        float radius;
        CShortestPaths* field;
    } cases[] = {{0.5f, CQuickChaserScheme::mWidePathsToPlayer1}, {0.49f, CQuickChaserScheme::mNarrowPathsToPlayer1}};
    for (const auto& c : cases) {
        CEnemy* enemy = Enemy(Vector2f(9.f, 9.f), nullptr, c.radius);
        enemy->GetAI()->mData.mTarget = one;
        EXPECT_EQ(CQuickChaserScheme::FieldFor(enemy->GetAI()->mData), c.field) << c.radius;
    }
    EXPECT_EQ(CQuickChaserScheme::mWidePathsToPlayer1->GetTargetId(), L"player1");
    EXPECT_FLOAT_EQ(CQuickChaserScheme::mWidePathsToPlayer1->GetFootprintWidth(), 1.99f);
}

TEST_F(CombatSchemesTest, LairGuardianPicksPointsOfTheSquareAroundItsLair)
{
    CLair lair;
    lair.SetPosition(Vector2f(20.f, 20.f), true);
    CEnemy* enemy = Enemy(Vector2f(20.f, 20.f), L"idle-movement");
    enemy->SetHomeLair(&lair);
    CActorAIData& ai = enemy->GetAI()->mData;
    for (int i = 0; i < 200; ++i) {
        ai.mMoveMode = CActorAIData::MOVE_FREE;
        mSchemes->GetScheme(L"idle-movement")->UpdateAI(&ai, DT);
        ASSERT_EQ(ai.mMoveMode, CActorAIData::MOVE_TO_WAYPOINT);
        EXPECT_GE(ai.mWaypoint.x, 17.f);
        EXPECT_LT(ai.mWaypoint.x, 23.f);
        EXPECT_GE(ai.mWaypoint.y, 17.f);
        EXPECT_LT(ai.mWaypoint.y, 23.f);
    }
    // Busy for 2 seconds of walking toward the same point.
    const Vector2f point = ai.mWaypoint;
    ai.mWaypointTimer = 2.f;
    mSchemes->GetScheme(L"lair-guardian")->UpdateAI(&ai, DT);
    EXPECT_EQ(ai.mWaypoint, point);
    ai.mWaypointTimer = 2.01f;
    mSchemes->GetScheme(L"lair-guardian")->UpdateAI(&ai, DT);
    EXPECT_NE(ai.mWaypoint, point);
    enemy->SetHomeLair(nullptr);
}

TEST_F(CombatSchemesTest, AbilityHintsLimitDistanceAngleAndHitPoints)
{
    CAbility ability;
    const CAIAbilityHint hint = ReadHint(&ability, "<ai-hint><player-distance>6</player-distance>"
                                                   "<player-angle>30</player-angle><hp-less>0.5</hp-less></ai-hint>");
    CEnemy* caster = Enemy(Vector2f(10.f, 10.f));
    caster->SetRotation(360); // facing up
    CPlayer* player = Player(0, Vector2f(10.f, 4.f));
    const float rad = 3.1415927f / 180.f;
    const struct
    {
        Vector2f offset;
        float hp;
        bool used;
    } cases[] = {
        {{0.f, -6.f}, 100.f, true},
        {{0.f, -6.01f}, 100.f, false},
        {{5.f * std::sin(29.9f * rad), -5.f * std::cos(29.9f * rad)}, 100.f, true},
        {{-5.f * std::sin(29.9f * rad), -5.f * std::cos(29.9f * rad)}, 100.f, true},
        {{5.f * std::sin(31.f * rad), -5.f * std::cos(31.f * rad)}, 100.f, false},
        {{0.f, -3.f}, 50.f, true},
        {{0.f, -3.f}, 49.f, false},
    };
    for (const auto& c : cases) {
        player->SetPosition(caster->GetPosition() + c.offset, true);
        caster->mStats.SetHP(c.hp);
        EXPECT_EQ(hint.UseAbility(caster, player), c.used) << c.offset.x << "," << c.offset.y << " hp " << c.hp;
    }

    // Clamped bounds set no limit; an empty element sets 0; a missing one sets none.
    const CAIAbilityHint loose =
        ReadHint(&ability, "<ai-hint><hp-less>1.5</hp-less><hp-more>-2</hp-more><player-distance/></ai-hint>");
    EXPECT_FLOAT_EQ(loose.mHpLess, 1.f);
    EXPECT_FLOAT_EQ(loose.mHpMore, 0.f);
    EXPECT_FLOAT_EQ(loose.mPlayerDistance, 0.f);
    EXPECT_FLOAT_EQ(loose.mPlayerAngle, -1.f);
    caster->mStats.SetHP(1.f);
    player->SetPosition(caster->GetPosition() + Vector2f(0.f, 1.f), true);
    EXPECT_FALSE(loose.UseAbility(caster, player));
    player->SetPosition(caster->GetPosition(), true);
    EXPECT_TRUE(loose.UseAbility(caster, player));

    // "hp-more" 0.3: only when badly hurt.
    const CAIAbilityHint desperate = ReadHint(&ability, "<ai-hint><hp-more>0.3</hp-more></ai-hint>");
    caster->mStats.SetHP(30.f);
    EXPECT_TRUE(desperate.UseAbility(caster, player));
    caster->mStats.SetHP(31.f);
    EXPECT_FALSE(desperate.UseAbility(caster, player));
}

TEST_F(CombatSchemesTest, ChaserReachesThePlayerRoundAWall)
{
    // A wall between the chaser and the player, open at its top end.
    Wall(Vector2f(8.f, 3.f), Vector2f(9.f, 16.f));
    Build(Vector2i(18, 18));
    CPlayer* player = Player(0, Vector2f(4.f, 12.f));
    Build(Vector2i(18, 18));
    for (float radius : {0.4f, 0.55f}) {
        SCOPED_TRACE(radius);
        CEnemy* enemy = Enemy(Vector2f(13.f, 12.f), L"melee-chaser", radius);
        bool reached = false;
        for (int step = 0; step < 40 * 30 && !reached; ++step) {
            if (step % 40 == 0)
                Build(Vector2i(18, 18));
            enemy->Update(DT);
            // Paths hug the wall, so a centre may graze its corner, but never walks through it.
            const Vector2f at = enemy->GetPosition();
            ASSERT_FALSE(at.x > 8.15f && at.x < 8.85f && at.y > 3.15f && at.y < 15.85f) << at.x << "," << at.y;
            reached = Distance(enemy->GetPosition(), player->GetPosition()) < radius + 0.4f + 0.2f;
        }
        EXPECT_TRUE(reached) << enemy->GetPosition().x << "," << enemy->GetPosition().y;
        mPhysicals->DestroyPhysical(enemy);
    }
}

} // namespace

// A hint always belongs to an ability: one without is a fault of the code, which stops the program in every build.
TEST(CAIAbilityHintTest, AHintWithoutItsAbilityStopsTheProgram)
{
    const CAIAbilityHint hint(nullptr);
    EXPECT_DEATH(static_cast<void>(hint.UseAbility(nullptr, nullptr)), "check failed: mAbility != nullptr");
}
