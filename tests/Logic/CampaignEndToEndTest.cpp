// The campaign of the first chapter in the real game under Xvfb, through the main loop, for two players at one
// keyboard ("new-game-hs"). Both heroes cross every exit of the four maps: the first one by a real walk (the move
// key held down through the game's event source until the exit takes them), the others by putting both on the
// exit region, which takes them; after each switch both stand on the new map by the region the exit names.
// Then the story's chain of kills ends in the cave troll's boss fight, which starts as a hero comes near and ends
// with the chapter's closing flag, its achievement and the hoard door open; on the way the forester rewards the
// broodmother's death. Every wait is on the game's state with a generous limit; frames are kept as
// "brannoc-campaign-*.png".

#include "Commands/CCommands.h"
#include "GUI/Dialogs/CDialogDisplayer.h"
#include "Input/CBindManager.h"
#include "Logic/CAchievementManager.h"
#include "Logic/CLogic.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/CPlayer.h"
#include "Logic/CPlayerManager.h"
#include "Logic/MapObjects/CDoor.h"
#include "Logic/Quests/CBossManager.h"
#include "Logic/Quests/CQuestManager.h"
#include "Map/CMap.h"
#include "Map/CMapManager.h"
#include "Map/CRegionDescriptor.h"
#include "Platform/KeyCodes.h"
#include "RealLoopTest.h"
#include "TestSupport.h"
#include "Utils/Memory/CSafePtr.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>

namespace {

class CampaignEndToEnd : public TestSupport::RealLoopTest
{
protected:
    void SetUp() override
    {
        mShotPrefix = "campaign-";
        RealLoopTest::SetUp();
    }

    static CPhysical* Find(const std::wstring& id) { return CPhysicalManager::GetSingleton()->GetPhysicalById(id); }
    static Map::CMap* Current() { return Map::CMapManager::GetSingleton()->GetCurrentMap(); }
    void Run(const std::wstring& line) { CCommands::GetSingleton()->ParseCommand(line); }

    // A two-player game on the first meadow, both heroes safe from the monsters: the test watches the way, not
    // the fights.
    void StartTwoPlayerGame()
    {
        ASSERT_TRUE(WaitFor([&] { return mLogic->GetState() == L"main-menu"; }));
        Run(L"start-new-game new-game-hs");
        ASSERT_TRUE(WaitFor([&] { return mLogic->GetState() == L"playing" && Current(); }));
        TestSupport::SkipOpening();
        for (int n = 0; n < 2; ++n) {
            CPlayer* player = CPlayerManager::GetSingleton()->GetPlayerByNumber(n);
            ASSERT_NE(player, nullptr) << "player " << n;
            player->SetGodMode(true);
        }
        ASSERT_EQ(Current()->GetFilename(), "data/maps/meadow-a.xml");
        ExpectBothNear("entry");
    }

    // A load slower than the quick-load time (a busy machine makes any load slow) shows the loading screen, which
    // takes the keys pressed while it slides away: the map counts as reached once the screen is gone.
    bool WaitForMap(const std::string& file)
    {
        return WaitFor([&] {
            return Current() && Current()->GetFilename() == file && mLogic->GetState() == L"playing" &&
                   !TestSupport::LoadingScreenUp();
        });
    }

    // Both heroes stand on the current map, inside it and within a few tiles of the region.
    void ExpectBothNear(const std::string& region)
    {
        const Map::CRegionDescriptor* target = Current()->GetRegionDescriptorByName(region);
        ASSERT_NE(target, nullptr) << Current()->GetFilename() << ": " << region;
        const Vector2<int> size = Current()->GetSize();
        for (int n = 0; n < 2; ++n) {
            CPlayer* player = CPlayerManager::GetSingleton()->GetPlayerByNumber(n);
            ASSERT_NE(player, nullptr) << "player " << n;
            const Vector2<float> at = player->GetPosition();
            EXPECT_TRUE(at.x > 0.f && at.y > 0.f && at.x < size.x && at.y < size.y)
                << "player " << n << " off " << Current()->GetFilename();
            EXPECT_LT(std::hypot(at.x - target->mPosition.x, at.y - target->mPosition.y), 3.f)
                << "player " << n << " on " << Current()->GetFilename() << " is not by " << region;
        }
    }

    // Puts the heroes on the exit region of the current map and waits until the exit has taken both to the map and
    // region it names.
    void CrossExit(const std::string& exitName)
    {
        const Map::CRegionDescriptor* exit = Current()->GetRegionDescriptorByName(exitName);
        ASSERT_NE(exit, nullptr) << Current()->GetFilename() << ": " << exitName;
        const std::string next = exit->mNextMap;
        const std::string arrival = exit->mNextMapRegion;
        ASSERT_FALSE(next.empty());
        // Both heroes together, as they walk: the shared view keeps them within one screen of each other.
        Run(L"set-physical-position player1 " + std::to_wstring(exit->mPosition.x + 0.5f) + L" " +
            std::to_wstring(exit->mPosition.y));
        Run(L"set-physical-position player0 " + std::to_wstring(exit->mPosition.x) + L" " +
            std::to_wstring(exit->mPosition.y));
        ASSERT_TRUE(WaitForMap(next)) << exitName << " did not lead to " << next;
        Steps(5);
        ExpectBothNear(arrival);
    }

    // Kills the named monster and waits until the door that waits for it stands open.
    void KillAndWaitForDoor(const wchar_t* monster, const wchar_t* doorId)
    {
        ASSERT_NE(Find(monster), nullptr) << "missing " << std::string(monster, monster + wcslen(monster));
        auto* door = dynamic_cast<CDoor*>(Find(doorId));
        ASSERT_NE(door, nullptr);
        Run(std::wstring(L"kill-actor ") + monster);
        Memory::CSafePtr<CPhysical> watched(door);
        ASSERT_TRUE(WaitFor([&] { return !watched || door->GetOpened(); }));
        ASSERT_TRUE(watched);
    }
};

TEST_F(CampaignEndToEnd, BothHeroesCrossEveryExitOfTheCampaign)
{
    StartTwoPlayerGame();

    // A real walk: both heroes at the region by the north exit, and hero 0's move key held until the exit takes
    // them to the second meadow.
    Run(L"load-map meadow-a.xml back");
    Steps(10);
    ASSERT_TRUE(WaitForMap("data/maps/meadow-a.xml"));
    ExpectBothNear("back");
    const System::Input::CBindManager* keys = System::Input::CBindManager::GetActualBindManager(0);
    ASSERT_NE(keys, nullptr);
    // The heroes arrive at "back" facing south, into the map: with relative keys, walking backwards goes north.
    int up = -1;
    for (const char* action : {"MoveUpAbs", "MoveDown"}) {
        const auto bound = keys->mBinds.find(action);
        if (up < 0 && bound != keys->mBinds.end())
            up = bound->second;
    }
    ASSERT_GE(up, 0) << "no key moves hero 0 up";
    Send(Platform::Event::KeyPressed, up);
    const bool walked = WaitForMap("data/maps/meadow-b.xml");
    Send(Platform::Event::KeyReleased, up);
    ASSERT_TRUE(walked) << "hero 0 walked but no exit took the heroes on";
    Steps(5);
    ExpectBothNear("back");

    // On through every gate: the chief's death opens the way north, the broodmother's the cave door.
    KillAndWaitForDoor(L"goblin-chief", L"north-gate");
    CrossExit("exit-north");
    Shot("forest");
    KillAndWaitForDoor(L"brood-mother", L"cave-door");
    CrossExit("exit-caves");
    Shot("caves");
    // And back by every exit to the first meadow.
    CrossExit("exit-south");
    EXPECT_EQ(Current()->GetFilename(), "data/maps/forest-path.xml");
    CrossExit("exit-south");
    EXPECT_EQ(Current()->GetFilename(), "data/maps/meadow-b.xml");
    CrossExit("exit-south");
    EXPECT_EQ(Current()->GetFilename(), "data/maps/meadow-a.xml");
}

TEST_F(CampaignEndToEnd, TheTrollFightEndsTheChapter)
{
    StartTwoPlayerGame();
    Quests::CQuestManager* quests = Quests::CQuestManager::GetSingleton();

    // The story's kills in their order, each on its own map.
    Run(L"load-map meadow-b.xml entry");
    ASSERT_TRUE(WaitForMap("data/maps/meadow-b.xml"));
    Run(L"kill-actor goblin-chief");
    ASSERT_TRUE(WaitFor([&] { return quests->FlagDefined(L"goblin-chief-slain"); }));
    Run(L"load-map forest-path.xml entry");
    ASSERT_TRUE(WaitForMap("data/maps/forest-path.xml"));
    Run(L"kill-actor brood-mother");
    ASSERT_TRUE(WaitFor([&] { return quests->FlagDefined(L"brood-slain"); }));
    EXPECT_FALSE(quests->FlagDefined(L"chapter-one-done"));
    // The forester rewards the kill: her line moves the story on and leaves two draughts by her camp.
    Run(L"start-dialog forester-wenna");
    ASSERT_TRUE(WaitFor([&] { return quests->FlagDefined(L"forester-thanked"); }));
    EXPECT_NE(Find(L"forester-gift-1"), nullptr);
    EXPECT_NE(Find(L"forester-gift-2"), nullptr);
    GUI::CDialogDisplayer* dialog = GUI::CDialogDisplayer::msSingleton;
    ASSERT_NE(dialog, nullptr);
    for (int tries = 0; tries < 5 && dialog->IsOpen(); ++tries)
        Key(KeyCodes::SPACE);
    ASSERT_FALSE(dialog->IsOpen());

    Run(L"load-map caves.xml entry");
    ASSERT_TRUE(WaitForMap("data/maps/caves.xml"));
    CBossManager* bosses = CBossManager::GetSingleton();
    CPhysical* troll = Find(L"troll-mossjaw");
    ASSERT_NE(troll, nullptr);
    Steps(20);
    EXPECT_EQ(bosses->GetBoss(), nullptr) << "the fight waits for a hero to come near";

    // Hero 0 steps into the hall: the fight starts.
    Run(L"set-physical-position player0 13 9.5");
    ASSERT_TRUE(WaitFor([&] { return bosses->GetBoss() == troll; }));
    Steps(20);
    Shot("troll-fight");
    EXPECT_FALSE(quests->FlagDefined(L"chapter-one-done"));

    auto* hoard = dynamic_cast<CDoor*>(Find(L"hoard-door"));
    ASSERT_NE(hoard, nullptr);
    EXPECT_FALSE(hoard->GetOpened());
    Run(L"kill-actor troll-mossjaw");
    ASSERT_TRUE(WaitFor([&] { return quests->FlagDefined(L"chapter-one-done"); }));
    EXPECT_EQ(bosses->GetBoss(), nullptr);
    bool slayer = false;
    for (const auto& achievement : CAchievementManager::GetSingleton()->mAchievements)
        slayer = slayer || (achievement.name == "$ACH_TROLL_MOSSJAW" && achievement.completed);
    EXPECT_TRUE(slayer) << "the troll's death earns its achievement";
    Memory::CSafePtr<CPhysical> watched(hoard);
    ASSERT_TRUE(WaitFor([&] { return !watched || hoard->GetOpened(); }));
    ASSERT_TRUE(watched);
}

} // namespace
