// The scheme registry: the ten names and their classes, unknown names, the boid-chaser's debug switch (also from
// the console), and which pauses let the schemes step.

#include "Commands/LogicCommands.h"
#include "Console/CConsole.h"
#include "Logic/AI/CAISchemeManager.h"
#include "Logic/AI/CBoidChaserScheme.h"
#include "Logic/WorldFixture.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <set>

namespace {

// Over a world (the world fixture) or, for the console's switch, the game.
template <typename Base> class AISchemeManagerFixture : public Base
{
protected:
    void SetUp() override
    {
        Base::SetUp();
        mSchemes = CAISchemeManager::GetSingleton();
    }
    CBoidChaserScheme* Boids() const { return dynamic_cast<CBoidChaserScheme*>(mSchemes->GetScheme(L"boid-chaser")); }
    CAISchemeManager* mSchemes = nullptr;
};

using AISchemeManagerTest = AISchemeManagerFixture<WorldFixture>;

class Game : public testing::Test
{
protected:
    void SetUp() override { TestSupport::HeadlessGame(); }
};
using AISchemeCommandsTest = AISchemeManagerFixture<Game>;

// The ten names and the classes of their schemes.
const struct
{
    const wchar_t* name;
    const char* className;
} schemes[] = {
    {L"wanderer", "CWandererScheme"},          {L"stupidchaser", "CStupidChaserScheme"},
    {L"quickchaser", "CQuickChaserScheme"},    {L"lair-guardian", "CLairGuardianScheme"},
    {L"ranged-caster", "CRangedCasterScheme"}, {L"melee-chaser", "CMeleeChaserScheme"},
    {L"boid-chaser", "CBoidChaserScheme"},     {L"generic-combat", "CGenericCombatScheme"},
    {L"idle-movement", "CIdleMovementScheme"}, {L"turning-only", "CTurningScheme"},
};

TEST_F(AISchemeManagerTest, TenNamesGiveTenDistinctSchemesAndOthersNone)
{
    std::set<CAIScheme*> distinct;
    for (const auto& s : schemes) {
        CAIScheme* scheme = mSchemes->GetScheme(s.name);
        ASSERT_NE(scheme, nullptr);
        EXPECT_EQ(scheme->GetName(), s.className);
        distinct.insert(scheme);
    }
    EXPECT_EQ(distinct.size(), 10u);
    for (const wchar_t* unknown : {L"Wanderer", L"", L"boids", L"wanderer "})
        EXPECT_EQ(mSchemes->GetScheme(unknown), nullptr);
    EXPECT_EQ(mSchemes->GetSchemeCount(), 10u);
}

// A name taken off the map is found no more while its scheme lives on; taking off a name not on it is a broken
// invariant that stops the program.
TEST_F(AISchemeManagerTest, UnregisteringTakesTheNameOffButKeepsTheScheme)
{
    CAIScheme* wanderer = mSchemes->GetScheme(L"wanderer");
    ASSERT_NE(wanderer, nullptr);
    mSchemes->UnregisterScheme(L"wanderer");
    EXPECT_EQ(mSchemes->GetScheme(L"wanderer"), nullptr);
    EXPECT_EQ(mSchemes->GetSchemeCount(), 9u);
    EXPECT_EQ(wanderer->GetName(), "CWandererScheme");
    for (const wchar_t* unknown : {L"wanderer", L"boids", L""})
        EXPECT_DEATH(mSchemes->UnregisterScheme(unknown), "check failed: .*schemes.count\\(name\\) > 0");
    EXPECT_EQ(mSchemes->GetSchemeCount(), 9u);
    // The same scheme may be registered again under its name.
    mSchemes->RegisterScheme(L"wanderer", wanderer);
    EXPECT_EQ(mSchemes->GetScheme(L"wanderer"), wanderer);
}

// A scheme always steps an actor's record: stepping none is a broken invariant that stops the program, in a
// player's build as in a developer's.
TEST_F(AISchemeManagerTest, EverySchemeStopsTheProgramWhenSteppedWithoutARecord)
{
    for (const auto& s : schemes) {
        CAIScheme* scheme = mSchemes->GetScheme(s.name);
        ASSERT_NE(scheme, nullptr);
        EXPECT_DEATH(scheme->UpdateAI(nullptr, 0.025f), "check failed: ai != nullptr") << s.className;
    }
}

TEST_F(AISchemeManagerTest, BoidDebugSwitchesOnlyTheFlockingChaser)
{
    ASSERT_NE(Boids(), nullptr);
    EXPECT_FALSE(Boids()->GetDebugLines());
    mSchemes->SetBoidDebug(true);
    EXPECT_TRUE(Boids()->GetDebugLines());
    mSchemes->SetBoidDebug(false);
    EXPECT_FALSE(Boids()->GetDebugLines());
}

TEST_F(AISchemeCommandsTest, TheConsoleSwitchesTheBoidDebug)
{
    ASSERT_NE(Boids(), nullptr);
    CConsole::GetSingleton();
    RegisterLogicCommands();
    EXPECT_EQ(TestSupport::RunLine(L"show-boid-debug on"), L"");
    EXPECT_TRUE(Boids()->GetDebugLines());
    for (const wchar_t* wrong : {L"show-boid-debug", L"show-boid-debug yes", L"show-boid-debug ON"}) {
        EXPECT_EQ(TestSupport::RunLine(wrong), L"Usage: show-boid-debug on|off") << wrong;
        EXPECT_TRUE(Boids()->GetDebugLines());
    }
    TestSupport::RunLine(L"show-boid-debug off");
    EXPECT_FALSE(Boids()->GetDebugLines());
}

TEST_F(AISchemeManagerTest, SchemesStepOnlyWhileInputIsSuspended)
{
    for (EPauseVariant variant : {PV_PAUSED, PV_CONSOLE, PV_PAUSE_MENU, PV_LOADING})
        EXPECT_FALSE(mSchemes->FramesDuringPause(variant)) << variant;
    EXPECT_TRUE(mSchemes->FramesDuringPause(PV_INPUT_SUSPENDED));
}

} // namespace
