// Map objects in the real game in this process under Xvfb, through the main loop. The second meadow: its lairs fill
// the field with monsters up to the map's cap and never past it, its crates break and are gone after their death
// animation, and its door, its healing spring and its draughts lie where the map put them. A walk along a corridor:
// a healing spring mends the player, a thorny region hurts, and a door that opens after a while runs its console
// lines and lets the player through. Frames are kept as "brannoc-lairs-*.png" for a look by eye. Every wait is on
// the game's state with a generous limit.

#include "Commands/CCommands.h"
#include "Console/CConsole.h"
#include "Logic/CDetector.h"
#include "Logic/CLair.h"
#include "Logic/CLogic.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/CPlayer.h"
#include "Logic/CPlayerManager.h"
#include "Logic/Items/CDropManager.h"
#include "Logic/MapObjects/CDoor.h"
#include "Logic/MapObjects/CObstacle.h"
#include "Map/PhysicalCategory.h"
#include "Logic/Quests/CQuestManager.h"
#include "Map/CMap.h"
#include "Map/CMapManager.h"
#include "Map/CQuadTreeSceneManager.h"
#include "RealLoopTest.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

class LairsEndToEnd : public TestSupport::RealLoopTest
{
protected:
    void SetUp() override
    {
        mShotPrefix = "lairs-";
        RealLoopTest::SetUp();
    }

    static int Count(int category)
    {
        int n = 0;
        for (CPhysical* physical : CPhysicalManager::GetSingleton()->GetPhysicals())
            n += (physical->GetCategory() & category) && !physical->IsMarkedForDelete() ? 1 : 0;
        return n;
    }
};

TEST_F(LairsEndToEnd, SecondMeadowFillsWithMonstersUpToItsCapAndItsCratesBreak)
{
    ASSERT_TRUE(WaitFor([&] { return mLogic->GetState() == L"main-menu"; }));
    // The start-up script has read the drop list.
    EXPECT_GE(CDropManager::GetSingleton()->GetTable().size(), 6u);
    CCommands::GetSingleton()->ParseCommand(L"start-new-game new-game");
    ASSERT_TRUE(WaitFor([&] { return mLogic->GetState() == L"playing"; }));
    TestSupport::SkipOpening();
    CCommands::GetSingleton()->ParseCommand(L"load-map meadow-b.xml entry");
    Map::CMapManager* maps = Map::CMapManager::GetSingleton();
    ASSERT_TRUE(WaitFor([&] {
        return maps->GetCurrentMap() && maps->GetCurrentMap()->GetFilename() == "data/maps/meadow-b.xml" &&
               mLogic->GetState() == L"playing";
    }));
    CPlayer* player = CPlayerManager::GetSingleton()->GetPlayerByNumber(0);
    ASSERT_NE(player, nullptr);
    // The monsters may come for the player; the test watches the lairs, not the fight.
    player->SetGodMode(true);

    const int cap = maps->GetCurrentMap()->GetMaxLivingMonsters();
    EXPECT_EQ(cap, 9);
    EXPECT_EQ(Count(PHYSICAL_LAIR), 3);
    EXPECT_EQ(Count(PHYSICAL_OBSTACLE), 5);
    // The storeroom door and the north gate to the woods.
    EXPECT_EQ(Count(PHYSICAL_DOOR), 2);
    EXPECT_EQ(Count(PHYSICAL_HOOK), 1);
    EXPECT_GE(Count(PHYSICAL_ITEM), 5);
    auto* nest = dynamic_cast<CLair*>(CPhysicalManager::GetSingleton()->GetPhysicalById(L"spider-nest"));
    ASSERT_NE(nest, nullptr);
    EXPECT_LE(nest->GetMonstersLeft(), 4);
    auto* door = dynamic_cast<CDoor*>(CPhysicalManager::GetSingleton()->GetPhysicalById(L"storeroom-door"));
    ASSERT_NE(door, nullptr);
    EXPECT_FALSE(door->GetOpened());

    // The lairs fill the field up to the cap, never past it. Each lair's own limit is drawn when the map loads, so
    // on some draws the three together stop short of the cap: then each has sent out all it may. A lair whose
    // spawn point a monster stands on waits for it to step away, which a monster with no player in sight may never
    // do: that lair has sent what it can for now.
    const auto lairsSpent = [] {
        for (CPhysical* physical : CPhysicalManager::GetSingleton()->GetPhysicals())
            if (auto* lair = dynamic_cast<CLair*>(physical)) {
                const bool blocked = lair->GetBlockDetector() && lair->GetBlockDetector()->WasHitLastStep();
                if (lair->GetSpawnedCount() < lair->GetSpawnLimit() && lair->GetMonstersLeft() != 0 && !blocked)
                    return false;
            }
        return true;
    };
    int most = 0;
    ASSERT_TRUE(WaitFor([&] {
        const int monsters = maps->GetSceneManager()->GetPhysicalCount(PHYSICAL_MONSTER);
        most = std::max(most, monsters);
        return monsters >= cap || lairsSpent();
    })) << "monsters: "
        << maps->GetSceneManager()->GetPhysicalCount(PHYSICAL_MONSTER);
    // And the field stays within the cap while the lairs go on (a monster may fall meanwhile, and its lair sends
    // the next one only at its own pace).
    for (int step = 0; step < 120; ++step) {
        Steps(1);
        most = std::max(most, maps->GetSceneManager()->GetPhysicalCount(PHYSICAL_MONSTER));
    }
    EXPECT_LE(most, cap);

    // The player steps over to the crates, barrels and the storeroom door, and the camera looks there.
    CCommands::GetSingleton()->ParseCommand(L"set-physical-position player0 10.5 10.5");
    CCommands::GetSingleton()->ParseCommand(L"trail-stop");
    CCommands::GetSingleton()->ParseCommand(L"set-camera-position 11 10");
    Steps(10);

    // A crate broken: it plays its death and is gone.
    CObstacle* crate = nullptr;
    for (CPhysical* physical : CPhysicalManager::GetSingleton()->GetPhysicals())
        if (!crate && physical->GetGenre() == L"crate")
            crate = dynamic_cast<CObstacle*>(physical);
    ASSERT_NE(crate, nullptr);
    crate->Kill();
    Steps(4);
    EXPECT_TRUE(crate->IsDying());
    Shot("meadow-b");
    ASSERT_TRUE(WaitFor([&] { return Count(PHYSICAL_OBSTACLE) == 4; }));
}

TEST_F(LairsEndToEnd, WalkPastASpringThroughThornsAndAnOpeningDoor)
{
    ASSERT_TRUE(WaitFor([&] { return mLogic->GetState() == L"main-menu"; }));
    CCommands::GetSingleton()->ParseCommand(L"start-new-game new-game");
    ASSERT_TRUE(WaitFor([&] { return mLogic->GetState() == L"playing"; }));
    TestSupport::SkipOpening();
    Map::CMapManager* maps = Map::CMapManager::GetSingleton();
    maps->ScheduleSetMap("tests/fixtures/maps/walk.xml", true, "entry");
    ASSERT_TRUE(WaitFor([&] {
        return maps->GetCurrentMap() && maps->GetCurrentMap()->GetFilename() == "tests/fixtures/maps/walk.xml" &&
               mLogic->GetState() == L"playing";
    }));
    CPlayer* player = CPlayerManager::GetSingleton()->GetPlayerByNumber(0);
    ASSERT_NE(player, nullptr);
    auto* door = dynamic_cast<CDoor*>(CPhysicalManager::GetSingleton()->GetPhysicalById(L"walk-door"));
    ASSERT_NE(door, nullptr);
    EXPECT_FALSE(door->GetOpened());
    CConsole::GetSingleton()->CleanScreen();

    // Wounded by the spring, the player mends: three hit points a second.
    player->mStats.mHP *= 0.5f;
    const float wounded = player->mStats.mHP;
    Steps(120);
    EXPECT_GT(player->mStats.mHP, wounded + 5.f);

    // The walk east, a tenth of a tile a step, stopping where something stops the player.
    const auto walkTo = [&](float x) {
        for (int i = 0; i < 200 && player->GetPosition().x < x; ++i) {
            player->SetPosition(player->GetPosition() + Vector2<float>(0.1f, 0.f));
            Steps(1);
        }
    };
    // Through the thorns: they hurt.
    const float healed = player->mStats.mHP;
    walkTo(5.5f);
    Steps(10);
    EXPECT_LT(player->mStats.mHP, healed - 2.f);
    Shot("walk-thorns");

    // The door is still shut: the player stays before it.
    walkTo(9.5f);
    EXPECT_FALSE(door->GetOpened());
    EXPECT_LT(player->GetPosition().x, 8.f);
    EXPECT_FALSE(Quests::CQuestManager::GetSingleton()->FlagDefined(L"walk-door-open"));

    // Twelve seconds on the map open it: its console lines run, and the way is free.
    ASSERT_TRUE(WaitFor([&] { return door->GetOpened(); }));
    Steps(2);
    EXPECT_TRUE(Quests::CQuestManager::GetSingleton()->FlagDefined(L"walk-door-open"));
    bool echoed = false;
    for (const std::wstring& line : CConsole::GetSingleton()->GetOutputLines())
        echoed = echoed || line.find(L"the door opens") != std::wstring::npos;
    EXPECT_TRUE(echoed);
    walkTo(9.5f);
    EXPECT_GE(player->GetPosition().x, 9.5f);
    Shot("walk-through-door");
}

} // namespace
