// The first chapter's two kills in the real game under Xvfb, through the main loop: Greyfang's death on the first
// meadow moves the quest on (its flag is set at the kill), and the goblin chief's death on the second meadow opens
// the storeroom door that waits for it. Every wait is on the game's state with a generous limit; the frame with
// the open door is kept as "brannoc-story-door-open.png".

#include "Commands/CCommands.h"
#include "Console/CConsole.h"
#include "GUI/CTextArea.h"
#include "GUI/Localization/CLocalizator.h"
#include "GUI/Messages/CMessageSystem.h"
#include "Logic/CLogic.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/CPlayer.h"
#include "Logic/CPlayerManager.h"
#include "Logic/MapObjects/CDoor.h"
#include "Logic/Quests/CQuestManager.h"
#include "Map/CMap.h"
#include "Map/CMapManager.h"
#include "MessageShown.h"
#include "RealLoopTest.h"
#include "TestSupport.h"
#include "Utils/Memory/CSafePtr.h"
#include "Utils/StringUtils.h"

#include <gtest/gtest.h>

namespace {

class GatedDoorEndToEnd : public TestSupport::RealLoopTest
{
protected:
    void SetUp() override
    {
        mShotPrefix = "story-";
        RealLoopTest::SetUp();
    }

    static CPhysical* Find(const wchar_t* id) { return CPhysicalManager::GetSingleton()->GetPhysicalById(id); }
};

TEST_F(GatedDoorEndToEnd, KillsMoveTheQuestOnAndOpenTheStoreroomDoor)
{
    ASSERT_NO_FATAL_FAILURE(StartNewGame());
    CCommands* commands = CCommands::GetSingleton();
    CPlayer* player = CPlayerManager::GetSingleton()->GetPlayerByNumber(0);
    ASSERT_NE(player, nullptr);
    // The monsters may come for the player; the test watches the story, not the fight.
    player->SetGodMode(true);

    Quests::CQuestManager* quests = Quests::CQuestManager::GetSingleton();
    ASSERT_NE(Find(L"wolf-greyfang"), nullptr);
    EXPECT_FALSE(quests->FlagDefined(L"greyfang-slain"));
    commands->ParseCommand(L"kill-actor wolf-greyfang");
    ASSERT_TRUE(WaitFor([&] { return quests->FlagDefined(L"greyfang-slain"); }));

    commands->ParseCommand(L"load-map meadow-b.xml entry");
    Map::CMapManager* maps = Map::CMapManager::GetSingleton();
    ASSERT_TRUE(WaitFor([&] {
        return maps->GetCurrentMap() && maps->GetCurrentMap()->GetFilename() == "data/maps/meadow-b.xml" &&
               mLogic->GetState() == L"playing";
    }));
    auto* door = dynamic_cast<CDoor*>(Find(L"storeroom-door"));
    ASSERT_NE(door, nullptr);
    ASSERT_NE(Find(L"goblin-chief"), nullptr);
    Steps(30);
    EXPECT_FALSE(door->GetOpened()) << "the door waits for the chief";

    commands->ParseCommand(L"kill-actor goblin-chief");
    // Weak: the door is the map's and stays, but a wait must never read a dangling pointer.
    Memory::CSafePtr<CPhysical> watched(door);
    ASSERT_TRUE(WaitFor([&] { return !watched || door->GetOpened(); }));
    ASSERT_TRUE(watched);
    // Both doors the chief held say so to the player: their data lines are ones data may run, wherever it runs them.
    const auto shown = TestSupport::MessageShown;
    CLocalizator* texts = CLocalizator::GetSingleton();
    EXPECT_TRUE(WaitFor(
        [&] { return shown(texts->GetText("MSG_STOREROOM_OPEN")) && shown(texts->GetText("MSG_NORTH_GATE_OPEN")); }));
    for (const std::wstring& line : CConsole::GetSingleton()->GetOutputLines())
        EXPECT_EQ(line.find(L"may not run"), std::wstring::npos) << StringUtils::ConvertToString(line);
    commands->ParseCommand(L"set-camera-position 14.5 12.5");
    Steps(10);
    Shot("door-open");
}

} // namespace
