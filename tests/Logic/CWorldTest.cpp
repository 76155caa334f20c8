// The world's managers are made together and go together, newest first; the world's random generator is the one
// the layers below draw from while it lives.

#include "Logic/AI/CAISchemeManager.h"
#include "Logic/AI/CQuickChaserScheme.h"
#include "Logic/AI/CShortestPaths.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/CPlayer.h"
#include "Logic/CPlayerManager.h"
#include "Logic/Conditions/CConditionManager.h"
#include "Logic/CWorld.h"
#include "Logic/IGameHost.h"
#include "Logic/Quests/CBossManager.h"
#include "Logic/Quests/CEquipment.h"
#include "Logic/Quests/CQuestManager.h"
#include "Logic/WorldFixture.h"
#include "Platform/CHeadlessLoop.h"
#include "TestSupport.h"
#include "Utils/CRandomGenerator.h"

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

std::vector<IFrameListener*> Listeners()
{
    std::vector<IFrameListener*> listeners;
    for (IFrameListener* listener : CHeadlessLoop::msInstalled->GetFrameListeners())
        listeners.push_back(listener);
    return listeners;
}

// The schemes join and leave the test's loop as they do the game's while this lives.
struct SSchemeHooks : World::CNoGameHost
{
    SSchemeHooks() { World::IGameHost::Install(this); }
    ~SSchemeHooks() { World::IGameHost::Install(nullptr); }
    void AddAIFrameListener(IFrameListener* listener) override
    {
        CHeadlessLoop::msInstalled->AddFrameListener(listener, EStepPriority::AI);
    }
    void RemoveFrameListener(IFrameListener* listener) override
    {
        CHeadlessLoop::msInstalled->RemoveFrameListener(listener);
    }
};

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

// The AI schemes are the world's: they join the loop at the first request for a scheme (not when the world is made,
// which in the game is before the main menu), their flow fields just before them, and all of them leave it when
// the world goes, so the loop never steps what a gone world left behind.
TEST_F(WorldTest, SchemesJoinTheLoopWhenFirstAskedForAndLeaveItWithTheWorld)
{
    SSchemeHooks hooks;
    // This test destroys worlds under the loop: the fixture's listeners that the world owns leave it first, so the
    // loop never holds the address of a gone world's object, at which a later one may well be made.
    CWorld& world = CWorld::Get();
    CHeadlessLoop::msInstalled->RemoveFrameListener(&world.Conditions());
    CHeadlessLoop::msInstalled->RemoveFrameListener(&world.Bosses());
    CHeadlessLoop::msInstalled->RemoveFrameListener(mPhysicals);
    const std::vector<IFrameListener*> before = Listeners();
    CAISchemeManager& schemes = CWorld::Get().AISchemes();
    EXPECT_EQ(CAISchemeManager::GetSingleton(), &schemes);
    EXPECT_EQ(Listeners(), before);

    ASSERT_NE(schemes.GetScheme(L"melee-chaser"), nullptr);
    std::vector<IFrameListener*> joined;
    for (IFrameListener* listener : Listeners())
        if (std::find(before.begin(), before.end(), listener) == before.end())
            joined.push_back(listener);
    const std::vector<IFrameListener*> fieldsThenSchemes = {
        CQuickChaserScheme::mNarrowPathsToPlayer0, CQuickChaserScheme::mWidePathsToPlayer0,
        CQuickChaserScheme::mNarrowPathsToPlayer1, CQuickChaserScheme::mWidePathsToPlayer1, &schemes};
    EXPECT_EQ(joined, fieldsThenSchemes);
    schemes.GetScheme(L"wanderer");
    EXPECT_EQ(Listeners().size(), before.size() + joined.size());

    CWorld::Destroy();
    EXPECT_EQ(Listeners(), before);
    EXPECT_EQ(CQuickChaserScheme::mNarrowPathsToPlayer0, nullptr);

    // The next world's schemes are new and join again, on request.
    CWorld& second = CWorld::Get();
    mPhysicals = &second.Physicals();
    EXPECT_EQ(Listeners(), before);
    ASSERT_NE(second.AISchemes().GetScheme(L"melee-chaser"), nullptr);
    EXPECT_EQ(Listeners().size(), before.size() + joined.size());
    EXPECT_NE(CQuickChaserScheme::mNarrowPathsToPlayer0, nullptr);
    CWorld::Destroy();
    EXPECT_EQ(Listeners(), before);
    mPhysicals = &CWorld::Get().Physicals();
}

// The world's generator is the shared one (the map generator's and the effects') while the world lives; a new
// world's starts from the default seed, whatever the last one was seeded with.
TEST_F(WorldTest, OwnsTheSharedRandomGenerator)
{
    CRandomGenerator& first = CWorld::Get().Random();
    EXPECT_EQ(&CRandomGenerator::Shared(), &first);
    first.Seed(99);
    CWorld::Destroy();
    CRandomGenerator& own = CRandomGenerator::Shared();
    own.Seed(5);

    CWorld& second = CWorld::Get();
    mPhysicals = &second.Physicals();
    EXPECT_EQ(&CRandomGenerator::Shared(), &second.Random());
    EXPECT_NE(&second.Random(), &own);
    EXPECT_EQ(second.Random().GetSeed(), CRandomGenerator::DEFAULT_SEED);
    CRandomGenerator fresh;
    EXPECT_EQ(second.Random().Draw(), fresh.Draw());
}

} // namespace
