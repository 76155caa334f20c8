// Lairs and their template: when groups come (after the timer the lair drew passes its period), how big they are, the
// limits of living spawnees and of the map's monsters, running dry, the blocked spawn point, and spawnees outliving
// their lair. The template: ranges drawn once per lair, faulty data mended with a warning, and "monster-count" read,
// applied and written back.

#include "Logic/CDetector.h"
#include "Logic/CEnemy.h"
#include "Logic/CLair.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/CWorld.h"
#include "Logic/Factory/CLairTemplate.h"
#include "Logic/Factory/CTemplateParam.h"
#include "Map/PhysicalCategory.h"
#include "Map/CMapManager.h"
#include "Map/CQuadTreeSceneManager.h"
#include "ResourceManager/CResourceManager.h"
#include "Logic/WorldFixture.h"
#include "TestSupport.h"
#include "Utils/CRandomGenerator.h"
#include "Utils/CXml.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <sstream>
#include <vector>

namespace {

const std::string WOLF = "tests/fixtures/Logic/templates/wolf.xml";
const std::string DIR = "tests/fixtures/Logic/objects/";
constexpr float DT = 0.025f;

class LairTest : public WorldFixture
{
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        ASSERT_NE(System::Resource::CResourceManager::GetSingleton()->GetPhysicalTemplate(WOLF), nullptr);
    }

    // A lair of one wolf kind (or of none) at (5, 5) with its spawn point a tile below; Ready is left to the test.
    CLair* MakeLair(float rate, int grouping, int limit, bool withWolves = true)
    {
        CLair* lair = mPhysicals->Create<CLair>(L"");
        lair->SetPosition(Vector2<float>(5.f, 5.f), true);
        lair->SetSpawning({.limit = limit, .rate = rate, .offset = Vector2<float>(0.f, 1.f), .grouping = grouping});
        if (withWolves)
            lair->AddEnemyType(WOLF);
        return lair;
    }

    // One logic step as the game takes it: the detector (listed before its lair) keeps what the last collision
    // pass found, the lair steps, then the pass lets the newest spawnee touch the spawn point when it stays there.
    void Step(CLair* lair, bool newestStays = false)
    {
        CDetector* detector = lair->GetBlockDetector();
        if (detector)
            detector->Update(DT);
        lair->Update(DT);
        if (detector && newestStays && !lair->GetSpawnees().empty())
            detector->HandleCollision(lair->GetSpawnees().back());
    }

    // Steps until the lair has spawned `count` in all (or the limit runs out); the steps taken.
    int StepsUntilSpawned(CLair* lair, size_t count, int limit = 4000)
    {
        int steps = 0;
        while (lair->GetSpawnees().size() < count && steps < limit) {
            Step(lair);
            ++steps;
        }
        return steps;
    }
};

TEST_F(LairTest, FirstGroupComesWhenTheSeededTimerPassesItsPeriod)
{
    std::set<float> timers;
    for (const unsigned seed : {1u, 7u, 42u, 1234u, 99999u}) {
        SCOPED_TRACE(seed);
        CLair* lair = MakeLair(0.2f, 1, 15);
        // The same seed draws the same timer.
        CWorld::Get().Random().Seed(seed);
        lair->Ready();
        const float timer = lair->GetSpawnTimer();
        CWorld::Get().Random().Seed(seed);
        lair->Ready();
        EXPECT_EQ(lair->GetSpawnTimer(), timer);
        timers.insert(timer);
        // Within half a period (5 s at one monster in 5 s) of 0.
        EXPECT_GE(timer, -2.5f);
        EXPECT_LE(timer, 2.5f);
        // The same sum in the same float steps as the lair: the group begins once the timer passes 1 / rate.
        float t = timer;
        int expected = 0;
        do {
            t += DT;
            ++expected;
        } while (!(t > 5.f));
        EXPECT_EQ(StepsUntilSpawned(lair, 1), expected);
        // Between 2.5 s and 7.5 s after Ready.
        EXPECT_GE(expected * DT, 2.5f - DT);
        EXPECT_LE(expected * DT, 7.5f + DT);

        CEnemy* wolf = lair->GetSpawnees().front();
        EXPECT_EQ(wolf->GetHomeLair(), lair);
        EXPECT_EQ(wolf->GetPosition(), Vector2<float>(5.f, 6.f));
        EXPECT_EQ(wolf->GetOldPosition(), wolf->GetPosition());
        EXPECT_EQ(lair->GetSpawnedCount(), 1);
        mPhysicals->DestroyPhysical(lair);
    }
    // Each seed its own timer, as good as always.
    EXPECT_GE(timers.size(), 4u);
}

TEST_F(LairTest, SpawnPointTurnsWithTheLair)
{
    const struct
    {
        int mRotation;
        Vector2<float> mPoint;
    } cases[] = {{0, {5.f, 6.f}}, {90, {6.f, 5.f}}, {180, {5.f, 4.f}}, {270, {4.f, 5.f}}};
    for (const auto& c : cases) {
        CLair* lair = MakeLair(1.f, 1, 15);
        lair->SetRotation(c.mRotation);
        EXPECT_NEAR(lair->GetSpawnPoint().x, c.mPoint.x, 1e-5f) << c.mRotation;
        EXPECT_NEAR(lair->GetSpawnPoint().y, c.mPoint.y, 1e-5f) << c.mRotation;
        mPhysicals->DestroyPhysical(lair);
    }
}

TEST_F(LairTest, GroupComesOnConsecutiveStepsUnlessTheSpawnPointIsTaken)
{
    CLair* lair = MakeLair(1.f, 3, 15);
    lair->SetSpawnTimer(3.f);
    // Each newcomer walks off at once: three steps, three wolves, and the timer starts over.
    for (int i = 1; i <= 3; ++i) {
        Step(lair);
        EXPECT_EQ(lair->GetSpawnees().size(), static_cast<size_t>(i));
    }
    EXPECT_EQ(lair->GetGroupLeft(), 0);
    EXPECT_LT(lair->GetSpawnTimer(), 0.5f + DT);

    // The next group: the first newcomer stays on the spawn point and holds the rest back.
    lair->SetSpawnTimer(3.f);
    Step(lair, true);
    ASSERT_EQ(lair->GetSpawnees().size(), 4u);
    for (int i = 0; i < 20; ++i)
        Step(lair, true);
    EXPECT_EQ(lair->GetSpawnees().size(), 4u);
    EXPECT_EQ(lair->GetGroupLeft(), 2);
    // Once it has gone, the pass after it finds the point free and the rest come on consecutive steps.
    Step(lair);
    EXPECT_EQ(lair->GetSpawnees().size(), 4u);
    Step(lair);
    Step(lair);
    EXPECT_EQ(lair->GetSpawnees().size(), 6u);
}

TEST_F(LairTest, FullLairWaitsAFullPeriodAfterASpawneeIsDestroyed)
{
    CLair* lair = MakeLair(1.f, 1, 1);
    lair->SetSpawnTimer(2.f);
    Step(lair);
    ASSERT_EQ(lair->GetSpawnedCount(), 1);
    // Full: no more spawns however long it waits, and the timer holds.
    for (int i = 0; i < 200; ++i)
        Step(lair);
    EXPECT_EQ(lair->GetSpawnees().size(), 1u);
    EXPECT_LE(lair->GetSpawnTimer(), 1.f);

    // Killed, the wolf still counts while it waits for deletion; destroyed, it frees the place.
    CEnemy* wolf = lair->GetSpawnees().front();
    wolf->Kill();
    Step(lair);
    EXPECT_EQ(lair->GetSpawnedCount(), 1);
    mPhysicals->GetRegistry().DeleteMarked();
    EXPECT_EQ(lair->GetSpawnedCount(), 0);
    EXPECT_TRUE(lair->GetSpawnees().empty());
    EXPECT_FLOAT_EQ(lair->GetSpawnTimer(), 0.f);

    float t = 0.f;
    int expected = 0;
    do {
        t += DT;
        ++expected;
    } while (!(t > 1.f));
    EXPECT_EQ(StepsUntilSpawned(lair, 1), expected);
}

TEST_F(LairTest, MonsterCountRunsDryAndEmptyLairsSpawnNothing)
{
    const struct
    {
        int mMonsterCount;
        bool mWithTypes;
        size_t mSpawned;
    } cases[] = {{2, true, 2u}, {0, true, 0u}, {-1, true, 12u}, {-1, false, 0u}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mMonsterCount);
        CLair* lair = MakeLair(10.f, 1, 12, c.mWithTypes);
        lair->SetMonstersLeft(c.mMonsterCount);
        for (int i = 0; i < 1000; ++i)
            Step(lair);
        EXPECT_EQ(lair->GetSpawnees().size(), c.mSpawned);
        EXPECT_EQ(lair->GetSpawnedCount(), static_cast<int>(c.mSpawned));
        EXPECT_EQ(lair->GetMonstersLeft(), c.mMonsterCount > 0 ? 0 : c.mMonsterCount);
        mPhysicals->Clear(true);
    }
}

TEST_F(LairTest, DestroyedLairLeavesItsSpawneesHomelessAndUnhooked)
{
    CLair* lair = MakeLair(10.f, 1, 5);
    StepsUntilSpawned(lair, 2);
    ASSERT_EQ(lair->GetSpawnees().size(), 2u);
    CEnemy* first = lair->GetSpawnees()[0];
    CEnemy* second = lair->GetSpawnees()[1];
    CDetector* detector = lair->GetBlockDetector();
    mPhysicals->DestroyPhysical(lair);
    EXPECT_EQ(first->GetHomeLair(), nullptr);
    EXPECT_EQ(second->GetHomeLair(), nullptr);
    EXPECT_TRUE(first->mDeathCallbacks.GetFunctions().empty());
    EXPECT_TRUE(detector->IsMarkedForDelete());
    // Destroying the spawnees afterwards calls nothing on the lair (the sanitizers would see it).
    mPhysicals->DestroyPhysical(first);
    mPhysicals->DestroyPhysical(second);
    mPhysicals->GetRegistry().DeleteMarked();
}

TEST_F(LairTest, DestroyedDetectorStopsTheLair)
{
    CLair* lair = MakeLair(10.f, 1, 5);
    mPhysicals->DestroyPhysical(lair->GetBlockDetector());
    EXPECT_EQ(lair->GetBlockDetector(), nullptr);
    for (int i = 0; i < 200; ++i)
        Step(lair);
    EXPECT_TRUE(lair->GetSpawnees().empty());
}

TEST_F(LairTest, MapCapOnLivingMonstersBlocksTheLair)
{
    Map::CMapManager* maps = Map::CMapManager::GetSingleton();
    // A map for two living monsters, one of which, a wolf of the map, is already there.
    ASSERT_TRUE(maps->SetMap("tests/fixtures/maps/lair-cap.xml", true, "entry"));
    CLair* lair = MakeLair(10.f, 1, 10);
    for (int i = 0; i < 400; ++i) {
        maps->GetSceneManager()->UpdateScene();
        Step(lair);
    }
    maps->GetSceneManager()->UpdateScene();
    EXPECT_EQ(lair->GetSpawnees().size(), 1u);
    EXPECT_EQ(maps->GetSceneManager()->GetPhysicalCount(PHYSICAL_MONSTER), 2);
}

// With the world's crowd full the wolf is refused: nothing is counted or owed less until there is room.
TEST_F(LairTest, SpawnRefusedByAFullCrowdIsNotCounted)
{
    CLair* lair = MakeLair(10.f, 1, 5);
    lair->SetMonstersLeft(2);
    std::vector<CPhysical*> crowd;
    while (CEnemy* filler = mPhysicals->CreateEnemy(L""))
        crowd.push_back(filler);
    ASSERT_EQ(mPhysicals->GetRegistry().GetCrowdSize(), CPhysicalManager::MAX_CROWD);
    for (int i = 0; i < 400; ++i)
        Step(lair);
    EXPECT_TRUE(lair->GetSpawnees().empty());
    EXPECT_EQ(lair->GetSpawnedCount(), 0);
    EXPECT_EQ(lair->GetMonstersLeft(), 2);

    mPhysicals->DestroyPhysical(crowd[0]);
    mPhysicals->DestroyPhysical(crowd[1]);
    mPhysicals->DestroyPhysical(crowd[2]);
    EXPECT_LT(StepsUntilSpawned(lair, 2), 4000);
    for (int i = 0; i < 400; ++i)
        Step(lair);
    EXPECT_EQ(lair->GetSpawnees().size(), 2u);
    EXPECT_EQ(lair->GetSpawnedCount(), 2);
    EXPECT_EQ(lair->GetMonstersLeft(), 0);
}

TEST_F(LairTest, TemplateDrawsEachRangeOncePerLair)
{
    auto* lairTemplate = dynamic_cast<CLairTemplate*>(
        System::Resource::CResourceManager::GetSingleton()->GetPhysicalTemplate(DIR + "lair.xml"));
    ASSERT_NE(lairTemplate, nullptr);
    EXPECT_EQ(lairTemplate->GetType(), "CLairTemplate");
    // Limits from 3 to 5, each as likely, and rates from 0.2 to 0.4 a second: every one of the limits comes up
    // among a few dozen lairs, and the rates spread over their range.
    CWorld::Get().Random().Seed(2024);
    std::set<int> limits;
    float lowestRate = 1.f, highestRate = 0.f;
    for (int i = 0; i < 40; ++i) {
        SCOPED_TRACE(i);
        auto* lair = dynamic_cast<CLair*>(lairTemplate->Create(L"den-1"));
        ASSERT_NE(lair, nullptr);
        EXPECT_EQ(lair->GetUniqueId(), L"den-1");
        EXPECT_EQ(lair->GetCategory(), PHYSICAL_LAIR);
        EXPECT_EQ(lair->GetGenre(), L"den");
        const int limit = lair->GetSpawnLimit();
        const float rate = lair->GetSpawnRate();
        EXPECT_GE(limit, 3);
        EXPECT_LE(limit, 5);
        EXPECT_GE(rate, 0.2f);
        EXPECT_LE(rate, 0.4f);
        limits.insert(limit);
        lowestRate = std::min(lowestRate, rate);
        highestRate = std::max(highestRate, rate);
        EXPECT_EQ(lair->GetGrouping(), 3);
        EXPECT_EQ(lair->GetSpawnOffset(), Vector2<float>(0.f, 1.f));
        // The missing monster file is skipped; the wolf, listed twice, is there twice.
        EXPECT_EQ(lair->GetEnemyTypes().size(), 2u);
        EXPECT_FLOAT_EQ(lair->GetSpawnRadius(), 0.5f);
        // Ready ran: within half a period of 0.
        EXPECT_LE(std::abs(lair->GetSpawnTimer()), 0.5f / rate);
        mPhysicals->DestroyPhysical(lair);
    }
    EXPECT_EQ(limits.size(), 3u);
    EXPECT_LT(lowestRate, 0.25f);
    EXPECT_GT(highestRate, 0.35f);
}

TEST_F(LairTest, FaultyTemplateIsMendedWithWarnings)
{
    testing::internal::CaptureStderr();
    auto* lairTemplate = dynamic_cast<CLairTemplate*>(
        System::Resource::CResourceManager::GetSingleton()->GetPhysicalTemplate(DIR + "lair-faulty.xml"));
    const std::string warnings = testing::internal::GetCapturedStderr();
    ASSERT_NE(lairTemplate, nullptr);
    // Limits 6 to 2 are swapped rather than adding an unreduced random number to 6.
    EXPECT_EQ(lairTemplate->mSpawnLimitMin, 2);
    EXPECT_EQ(lairTemplate->mSpawnLimitMax, 6);
    EXPECT_NE(warnings.find("\"spawnLimit\" has its maximum 2 below its minimum 6; swapped"), std::string::npos)
        << warnings;
    EXPECT_EQ(lairTemplate->mGroupingHint, CLairTemplate::MAX_SPAWN_COUNT);
    EXPECT_NE(warnings.find("\"grouping-hint\" 100000 is outside"), std::string::npos) << warnings;
    // Without a rate its lairs never spawn; a missing element is no fault to report. The timer stays a number.
    EXPECT_EQ(warnings.find("spawnRate"), std::string::npos) << warnings;
    for (int i = 0; i < 20; ++i) {
        auto* lair = dynamic_cast<CLair*>(lairTemplate->Create(L""));
        ASSERT_NE(lair, nullptr);
        EXPECT_GE(lair->GetSpawnLimit(), 2);
        EXPECT_LE(lair->GetSpawnLimit(), 6);
        EXPECT_FLOAT_EQ(lair->GetSpawnRate(), 0.f);
        EXPECT_FLOAT_EQ(lair->GetSpawnTimer(), 0.f);
        for (int s = 0; s < 40; ++s)
            Step(lair);
        EXPECT_TRUE(lair->GetSpawnees().empty());
        mPhysicals->DestroyPhysical(lair);
    }
}

// A maximum one below the minimum names the minimum alone: it is neither swapped nor drawn. Equal ends take the
// one draw of a range, which gives them their one limit: what is made after the lair comes out as after a lair of a
// range.
TEST_F(LairTest, ALimitTakesOneDrawUnlessItsMaximumIsOneBelowItsMinimum)
{
    const struct
    {
        const char* mFile;
        int mLow, mHigh;
        bool mDraws;
    } cases[] = {
        {"lair-one-limit.xml", 4, 4, false},
        {"lair-equal-limit.xml", 4, 4, true},
        {"lair-two-limits.xml", 4, 5, true},
    };
    constexpr std::uint32_t SEED = 7;
    // The draw that follows a lair's making: its draws are those of the lair that was made.
    std::map<bool, std::set<int>> following;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mFile);
        testing::internal::CaptureStderr();
        auto* lairTemplate = dynamic_cast<CLairTemplate*>(
            System::Resource::CResourceManager::GetSingleton()->GetPhysicalTemplate(DIR + c.mFile));
        const std::string warnings = testing::internal::GetCapturedStderr();
        ASSERT_NE(lairTemplate, nullptr);
        EXPECT_EQ(warnings.find("swapped"), std::string::npos) << warnings;
        for (int i = 0; i < 20; ++i) {
            CWorld::Get().Random().Seed(SEED + static_cast<std::uint32_t>(i));
            auto* lair = dynamic_cast<CLair*>(lairTemplate->Create(L""));
            ASSERT_NE(lair, nullptr);
            EXPECT_GE(lair->GetSpawnLimit(), c.mLow);
            EXPECT_LE(lair->GetSpawnLimit(), c.mHigh);
            if (i == 0)
                following[c.mDraws].insert(CWorld::Get().Random().Draw());
            mPhysicals->DestroyPhysical(lair);
        }
    }
    // The two that draw for their limit leave the generator at one place, the one that does not a draw behind.
    EXPECT_EQ(following[true].size(), 1u);
    ASSERT_EQ(following[false].size(), 1u);
    EXPECT_FALSE(following[true].count(*following[false].begin()));
}

TEST_F(LairTest, MonsterCountIsReadAppliedAndWrittenBack)
{
    auto* lairTemplate = dynamic_cast<CLairTemplate*>(
        System::Resource::CResourceManager::GetSingleton()->GetPhysicalTemplate(DIR + "lair.xml"));
    ASSERT_NE(lairTemplate, nullptr);
    const struct
    {
        const char* mObject;
        int mCount;
        const char* mWritten;
    } cases[] = {
        {"<obj><monster-count>4</monster-count></obj>", 4, "<monster-count>4</monster-count>\n"},
        {"<obj><monster-count>many</monster-count></obj>", -1, "<monster-count>-1</monster-count>\n"},
        {"<obj><other/></obj>", -1, ""},
    };
    const std::string dir = TestSupport::MakeTempDir();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mObject);
        TestSupport::WriteFile(dir + "/obj.xml", c.mObject);
        CXml xml(dir + "/obj.xml", "obj");
        std::unique_ptr<CTemplateParam> param(lairTemplate->ReadParam(xml, xml.GetRootNode(), nullptr));
        auto* lair = dynamic_cast<CLair*>(lairTemplate->Create(L""));
        ASSERT_NE(lair, nullptr);
        lairTemplate->Parametrise(lair, param.get());
        EXPECT_EQ(lair->GetMonstersLeft(), c.mCount);
        std::ostringstream written;
        lairTemplate->SerializeParam(written, param.get(), 1);
        EXPECT_EQ(written.str(), c.mWritten);
        mPhysicals->DestroyPhysical(lair);
    }
}

} // namespace
