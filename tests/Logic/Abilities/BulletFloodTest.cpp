// A bullet flood: six monsters casting, on every step, an ability without cast time, delay or cooldown that fires
// 256 bullets a shot. The world caps the bullets alive and the casts per second, each with one warning, so a step
// has bounded work and memory stays bounded however long the flood lasts (how fast such a step runs is measured in
// bench/).

#include "Logic/Abilities/CAbility.h"
#include "Logic/Abilities/CAbilityPerformer.h"
#include "Logic/CActor.h"
#include "Logic/CBullet.h"
#include "Logic/CGameRules.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/WorldFixture.h"
#include "Map/PhysicalCategory.h"
#include "TestSupport.h"

#include <boost/filesystem.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

constexpr int MONSTERS = 6;

size_t Count(const std::string& text, const std::string& what)
{
    size_t count = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++count;
    return count;
}

using BulletFloodTest = WorldFixture;

TEST_F(BulletFloodTest, LivingBulletsAndCastsAreCappedWithOneWarningEach)
{
    World::Rules().SetDifficultyFactor(1.f);
    CPhysicalManager* physicals = mPhysicals;
    const std::string dir = TestSupport::MakeTempDir();
    const std::string path = dir + "/flood.xml";
    TestSupport::WriteFile(path, "<root type=\"ability\" class=\"bullet\"><casttime value=\"0\"/><delay value=\"0\"/>"
                                 "<cooldown value=\"0\"/><speed value=\"0.5\"/><range value=\"1000\"/>"
                                 "<ttl value=\"1000\"/><count value=\"256\"/><width value=\"360\"/>"
                                 "<spread-type value=\"equal\"/><filter value=\"player\"/>"
                                 "<bullet value=\"data/physicals/bullets/frost-shard.xml\"/></root>");
    auto flood = std::make_unique<CAbility>();
    std::map<std::string, std::string> params{{"name", path}};
    ASSERT_TRUE(flood->Load(params));

    std::vector<CActor*> monsters;
    std::vector<int> slots;
    for (int i = 0; i < MONSTERS; ++i) {
        CActor* monster = physicals->Create<CActor>(L"flooder" + std::to_wstring(i));
        monster->SetCategory(PHYSICAL_MONSTER);
        monster->mStats.SetBaseAspect(Aspects::maxhp, 100.f);
        monster->mStats.SetHP(100.f);
        monster->SetBoundingCircle(0.5f);
        monster->SetPosition(Vector2<float>(10.f + 3.f * float(i), 10.f), true);
        SAbilityInstance instance;
        instance.mLevel = 1;
        instance.mAbility = flood.get();
        slots.push_back(monster->GetAbilityPerformer()->AddAbility(instance, -1));
        monsters.push_back(monster);
    }

    // Three seconds of game time; a world without the caps is stopped as soon as it holds twice the cap.
    constexpr int STEPS = 120;
    const int bound = CBullet::MAX_LIVING + MONSTERS;
    int mostLiving = 0;
    size_t mostPhysicals = 0;
    std::vector<int> casts(MONSTERS, 0);
    int step = 0;
    testing::internal::CaptureStderr();
    for (; step < STEPS && CBullet::LivingCount() <= 2 * CBullet::MAX_LIVING; ++step) {
        for (int i = 0; i < MONSTERS; ++i)
            casts[size_t(i)] += monsters[size_t(i)]->GetAbilityPerformer()->PerformAbility(slots[size_t(i)], 0.f) ==
                                CAbilityPerformer::RESULT_PERFORMED;
        Step();
        mostLiving = std::max(mostLiving, CBullet::LivingCount());
        mostPhysicals = std::max(mostPhysicals, physicals->GetPhysicals().size());
    }
    const std::string printed = testing::internal::GetCapturedStderr();

    EXPECT_EQ(step, STEPS) << "the flood outgrew twice the cap at step " << step;
    EXPECT_LE(mostLiving, CBullet::MAX_LIVING);
    EXPECT_LE(mostPhysicals, size_t(bound)) << "every step updates a bounded world";
    // Three seconds hold at most three seconds' casts each (the first cast opens the first second).
    for (int i = 0; i < MONSTERS; ++i) {
        EXPECT_LE(casts[size_t(i)], 3 * CAbilityPerformer::MAX_CASTS_PER_SECOND) << i;
        EXPECT_GT(casts[size_t(i)], 0) << i;
    }
    EXPECT_EQ(Count(printed, "bullets are flying; no more are fired"), 1u);
    EXPECT_EQ(Count(printed, "casts in a second; the rest wait"), 1u);

    physicals->Clear(true);
    boost::filesystem::remove_all(dir);
}

} // namespace
