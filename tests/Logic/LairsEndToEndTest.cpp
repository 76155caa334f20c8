// The second meadow in the real game in this process under Xvfb, through the main loop: its lairs fill the field
// with monsters up to the map's cap and never past it, its crates break and are gone after their death
// animation, and its door, its healing spring and its draughts lie where the map put them. The frame is kept as
// "brannoc-lairs-meadow-b.png" for a look by eye. Every wait is on the game's state with a generous limit.

#include "Commands/CCommands.h"
#include "Logic/CLair.h"
#include "Logic/CLogic.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/CPlayer.h"
#include "Logic/CPlayerManager.h"
#include "Logic/Items/CDropManager.h"
#include "Logic/MapObjects/CDoor.h"
#include "Logic/MapObjects/CObstacle.h"
#include "Logic/PhysicalCategory.h"
#include "Map/CMap.h"
#include "Map/CMapManager.h"
#include "Map/CQuadTreeSceneManager.h"
#include "RealLoopTest.h"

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
    EXPECT_EQ(Count(PHYSICAL_DOOR), 1);
    EXPECT_EQ(Count(PHYSICAL_HOOK), 1);
    EXPECT_GE(Count(PHYSICAL_ITEM), 5);
    auto* nest = dynamic_cast<CLair*>(CPhysicalManager::GetSingleton()->GetPhysicalById(L"spider-nest"));
    ASSERT_NE(nest, nullptr);
    EXPECT_LE(nest->mMonsterCount, 4);
    auto* door = dynamic_cast<CDoor*>(CPhysicalManager::GetSingleton()->GetPhysicalById(L"storeroom-door"));
    ASSERT_NE(door, nullptr);
    EXPECT_FALSE(door->GetOpened());

    // The lairs fill the field up to the cap, never past it.
    int most = 0;
    ASSERT_TRUE(WaitFor([&] {
        const int monsters = maps->GetSceneManager()->GetPhysicalCount(PHYSICAL_MONSTER);
        most = std::max(most, monsters);
        return monsters >= cap;
    })) << "monsters: "
        << maps->GetSceneManager()->GetPhysicalCount(PHYSICAL_MONSTER);
    Steps(120);
    EXPECT_LE(most, cap);
    EXPECT_EQ(maps->GetSceneManager()->GetPhysicalCount(PHYSICAL_MONSTER), cap);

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

} // namespace
