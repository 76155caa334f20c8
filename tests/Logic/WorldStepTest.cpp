// The world stepped on its own, as the game's loop steps it but with no window, console or game object: physicals
// move and collide, the registry lets go of what ended, and applied effects tick on their targets.

#include "Logic/CActor.h"
#include "Logic/CDetector.h"
#include "Logic/Effects/CEffectHandle.h"
#include "Logic/Effects/CEffectManager.h"
#include "Logic/MapObjects/CWall.h"
#include "Map/PhysicalCategory.h"
#include "TestSupport.h"
#include "Utils/CXml.h"
#include "WorldFixture.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

namespace {

class WorldStepTest : public WorldFixture
{
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        ASSERT_TRUE(LoadMap("tests/fixtures/maps/small-a.xml"));
    }
};

TEST_F(WorldStepTest, AWallStopsAWalkerAndADetectorLeavesWhenItsFramesEnd)
{
    CActor* hero = Make<CActor>(L"hero", PHYSICAL_PLAYER, {5.5f, 6.5f});
    CWall* wall = mPhysicals->Create<CWall>(L"");
    wall->SetCategory(PHYSICAL_WALL);
    wall->SetBoundingRect({1.f, 1.f});
    wall->SetPosition({6.5f, 6.5f}, true);
    CDetector* flash = mPhysicals->CreateDetector(L"");
    flash->SetPosition({2.5f, 2.5f}, true);
    flash->SetBoundingCircle(0.5f);
    flash->SetFramesToDeath(4);

    // A step files what was made in the scene index, where the next collision pass finds it.
    Step();
    // Moved as its own step would move it, into the wall: the collision pass puts it back against it.
    hero->SetVelocity({0.f, 0.f});
    hero->SetPosition({5.9f, 6.5f}, false);
    Step();
    EXPECT_NEAR(hero->GetPosition().x, 5.6f, 1e-3f);
    EXPECT_TRUE(Alive(flash));
    Step(3);
    EXPECT_FALSE(Alive(flash));
    EXPECT_TRUE(Alive(hero));
}

// A wall at rest is passed over by the step (a large map has a hundred thousand of them); one that was moved or
// given a speed is updated as any physical: its old position follows, and it moves.
TEST_F(WorldStepTest, AWallAtRestStaysAndAMovedOrMovingWallIsUpdated)
{
    CWall* wall = mPhysicals->Create<CWall>(L"");
    wall->SetCategory(PHYSICAL_WALL);
    wall->SetPosition({3.5f, 3.5f}, true);
    Step();
    EXPECT_EQ(wall->GetPosition(), Vector2<float>(3.5f, 3.5f));
    EXPECT_EQ(wall->GetOldPosition(), Vector2<float>(3.5f, 3.5f));
    wall->SetPosition({4.5f, 3.5f}, false);
    Step();
    EXPECT_EQ(wall->GetOldPosition(), Vector2<float>(4.5f, 3.5f));
    wall->SetVelocity({2.f, 0.f});
    Step();
    EXPECT_GT(wall->GetPosition().x, 4.5f);
}

TEST_F(WorldStepTest, AnAppliedEffectTicksWithTheWorldsSteps)
{
    const std::string path = TestSupport::MakeTempDir() + "/effect.xml";
    TestSupport::WriteFile(path, "<effect type=\"timed\"><time value=\"1\"/>"
                                 "<effect type=\"restore-mana\"><amount value=\"40\"/></effect></effect>");
    CXml xml(path, "effect");
    CEffectManager* effects = CEffectManager::GetSingleton();
    std::unique_ptr<CEffectHandle> handle(effects->LoadEffect(xml, xml.GetRootNode()));
    ASSERT_NE(handle, nullptr);

    CActor* mage = Make<CActor>(L"mage", PHYSICAL_MONSTER, {4.5f, 4.5f});
    mage->mStats.SetBaseAspect(Aspects::maxmana, 1000.f);
    effects->Apply(mage, handle->GetOffset(), std::numeric_limits<float>::quiet_NaN(),
                   Memory::RefCntPtr<CEffectSource>(), Memory::RefCntPtr<CExecutionContext>(),
                   Memory::RefCntPtr<CFocusObject>());
    const float before = mage->mStats.mMana;
    Step(20);
    EXPECT_NEAR(mage->mStats.mMana - before, 20.f, 0.5f) << "half its time, half its amount";
    Step(40);
    // Within one step's share: the last share falls in the step where the time left reaches 0.
    EXPECT_NEAR(mage->mStats.mMana - before, 40.f, 1.01f);
    EXPECT_TRUE(mage->mAppliedEffects.GetEffects().empty());
}

} // namespace
