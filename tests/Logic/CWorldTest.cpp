// The world's managers are made together and go together, newest first.

#include "Logic/CPhysicalManager.h"
#include "Logic/CPlayer.h"
#include "Logic/CPlayerManager.h"
#include "Logic/CWorld.h"
#include "Logic/Quests/CEquipment.h"
#include "Logic/Quests/CQuestManager.h"
#include "Logic/WorldFixture.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using WorldTest = WorldFixture;

long WorldsInTheCleanUp()
{
    const std::vector<std::string> names = TestSupport::Cleaner()->Names();
    return std::count(names.begin(), names.end(), "CWorld");
}

// A world that goes with a player in it: the player leaves the roster on its way out (the roster outlives the
// physicals), the world leaves the program's clean-up, and the next world starts empty (no players, flags or quest
// items) and alone hears its players go (the sanitizers watch the roster that went).
TEST_F(WorldTest, GoesWholeAndTheNextStartsEmpty)
{
    CWorld& first = CWorld::Get();
    CPlayer* player = mPhysicals->CreatePlayer(L"player0");
    first.Players().RegisterPlayer(player, 0);
    ASSERT_TRUE(first.Quests().DefineFlag(L"met-the-smith"));
    first.Equipment().AddItem(L"smiths-hammer", L"Hammer");
    EXPECT_EQ(WorldsInTheCleanUp(), 1);

    CWorld::Destroy();
    EXPECT_EQ(WorldsInTheCleanUp(), 0);

    CWorld& second = CWorld::Get();
    mPhysicals = &second.Physicals();
    EXPECT_EQ(WorldsInTheCleanUp(), 1);
    EXPECT_EQ(CPlayerManager::GetSingleton(), &second.Players());
    EXPECT_EQ(second.Players().GetPlayerCount(), 0u);
    EXPECT_TRUE(second.Physicals().GetPhysicals().empty());
    EXPECT_FALSE(second.Quests().FlagDefined(L"met-the-smith"));
    EXPECT_EQ(CEquipment::GetSingleton(), &second.Equipment());
    EXPECT_TRUE(second.Equipment().GetItems().empty());

    CPlayer* next = mPhysicals->CreatePlayer(L"player0");
    second.Players().RegisterPlayer(next, 0);
    mPhysicals->DestroyPhysical(next);
    EXPECT_EQ(second.Players().GetPlayerByNumber(0), nullptr);
}

} // namespace
