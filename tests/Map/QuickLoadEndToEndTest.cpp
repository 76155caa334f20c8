// "--quick-load-map" in the real game under Xvfb: the map loads through the main loop's loading routine, its
// objects are in the scene, a later switch by its exit region's target works, and a map that cannot be read is
// reported without an automatic save. The name is the map's whole name, whatever it holds; the game it opens has
// the set-up of every game (effects, particles, drops, the effect commands).
#include "CGame.h"
#include "Commands/CCommands.h"
#include "GUI/CGUIObject.h"
#include "GUI/CMenuScreens.h"
#include "GUI/CTextArea.h"
#include "GUI/CWindow.h"
#include "GUI/Localization/CLocalizator.h"
#include "GUI/Messages/CMessageSystem.h"
#include "Logic/Abilities/CAbilityPerformer.h"
#include "Logic/CActor.h"
#include "Logic/CPlayerController.h"
#include "Logic/CLogic.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/CPlayer.h"
#include "Logic/CPlayerManager.h"
#include "Logic/Items/CDropManager.h"
#include "Map/CMap.h"
#include "Map/CMapManager.h"
#include "MessageShown.h"
#include "RealLoopTest.h"
#include "Rendering/Particles/CParticleManager.h"
#include "TestSupport.h"
#include "Utils/Memory/CSafePtr.h"

#include <SFML/Graphics/Text.hpp>
#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

size_t Find(const TestSupport::RunResult& result, const std::string& text)
{
    return result.output.find(text);
}

TEST(QuickLoadEndToEndTest, StartsOnTheMapAndSwitchesThroughTheExit)
{
    const TestSupport::GameDir game;
    TestSupport::WriteFile(game.mPath + "/data/console/startup-no-map.console", "[\n"
                                                                                "delay 0.5\n"
                                                                                "print-scene-stats\n"
                                                                                "load-map meadow-b.xml back now\n"
                                                                                "print-scene-stats\n"
                                                                                "quit\n"
                                                                                "]\n");
    const TestSupport::RunResult result = TestSupport::RunBrannoc({"--quick-load-map", "meadow-a.xml"}, "", game.mPath);
    EXPECT_EQ(result.status, 0) << result.output;
    const size_t loaded = Find(result, "Map data/maps/meadow-a.xml loaded in ");
    // 84 walls and 8 invisible ones, 5 monsters, the wolf Greyfang and the hermit, three healing draughts, 4 regions
    // (the entry, the way back, the exit and the hermit's talk) and 6 sprites.
    const size_t first = Find(result, "Scene stats:\n Total scene objects: 112\n");
    const size_t second = Find(result, "Map data/maps/meadow-b.xml loaded in ");
    ASSERT_NE(loaded, std::string::npos) << result.output;
    ASSERT_NE(first, std::string::npos) << result.output;
    ASSERT_NE(second, std::string::npos) << result.output;
    EXPECT_LT(loaded, first);
    EXPECT_LT(first, second);
    EXPECT_EQ(Find(result, "Cannot load"), std::string::npos) << result.output;
}

TEST(QuickLoadEndToEndTest, AMapThatCannotBeReadIsReportedAndNotSaved)
{
    const TestSupport::GameDir game;
    // The loading window slides away (about two seconds of game time) before the load is judged.
    TestSupport::WriteFile(game.mPath + "/data/console/startup-no-map.console", "[\n"
                                                                                "delay 5\n"
                                                                                "quit\n"
                                                                                "]\n");
    const TestSupport::RunResult result = TestSupport::RunBrannoc({"--quick-load-map", "nosuch.xml"}, "", game.mPath);
    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_NE(Find(result, "Cannot load map: data/maps/nosuch.xml"), std::string::npos) << result.output;
    EXPECT_NE(Find(result, "the loading routine failed; the game is not saved"), std::string::npos) << result.output;
}

TEST(QuickLoadEndToEndTest, ThePlayerStartsAtTheMapsEntry)
{
    const TestSupport::GameDir game;
    TestSupport::WriteFile(game.mPath + "/data/console/startup-no-map.console", "new-player 0\n"
                                                                                "[\n"
                                                                                "delay 5\n"
                                                                                "quit\n"
                                                                                "]\n");
    const TestSupport::RunResult result = TestSupport::RunBrannoc({"--quick-load-map", "meadow-a.xml"}, "", game.mPath);
    EXPECT_EQ(result.status, 0) << result.output;
    // The automatic save after the load says where the player stood: on the entry region at (5.5, 12.5), not at
    // the map's corner inside its border wall.
    const std::string save =
        TestSupport::ReadFile(std::string(std::getenv("XDG_DATA_HOME")) + "/BrannocGame/game.save");
    EXPECT_NE(save.find("\nset-physical-position player0 5.5 12.5\n"), std::string::npos) << save << result.output;
    EXPECT_EQ(Find(result, "region entry not found"), std::string::npos) << result.output;
}

TEST(QuickLoadEndToEndTest, AMapWithoutAnEntryStartsThePlayerNearItsMiddle)
{
    const TestSupport::GameDir game;
    TestSupport::WriteFile(game.mPath + "/data/console/startup-no-map.console", "new-player 0\n"
                                                                                "[\n"
                                                                                "delay 5\n"
                                                                                "quit\n"
                                                                                "]\n");
    // The first meadow without its entry region, as a map made in the editor comes: its middle tile, (12.5, 9.5),
    // is open grass.
    std::string map = TestSupport::ReadFile(BRANNOC_SOURCE_DIR "/data/maps/meadow-a.xml");
    const size_t entry = map.find("\t<region name=\"entry\"");
    ASSERT_NE(entry, std::string::npos);
    map.erase(entry, map.find("</region>", entry) + 10 - entry);
    const std::string path = game.mPath + "/no-entry.xml";
    TestSupport::WriteFile(path, map);
    const TestSupport::RunResult result = TestSupport::RunBrannoc({"--quick-load-map", path}, "", game.mPath);
    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_NE(Find(result, "region entry not found"), std::string::npos) << result.output;
    const std::string save =
        TestSupport::ReadFile(std::string(std::getenv("XDG_DATA_HOME")) + "/BrannocGame/game.save");
    EXPECT_NE(save.find("\nset-physical-position player0 12.5 9.5\n"), std::string::npos) << save << result.output;
}

TEST(QuickLoadEndToEndTest, WithoutADisplayItSaysSoBeforeBuildingTheGame)
{
    const char* display = getenv("DISPLAY");
    const std::string saved = display ? display : "";
    // No X server listens there.
    setenv("DISPLAY", ":77", 1);
    const TestSupport::RunResult result = TestSupport::RunBrannoc({"--quick-load-map", "meadow-a.xml"});
    if (display)
        setenv("DISPLAY", saved.c_str(), 1);
    else
        unsetenv("DISPLAY");
    EXPECT_EQ(result.status, 1) << result.output;
    EXPECT_NE(Find(result, "no X display answers at DISPLAY=\":77\""), std::string::npos) << result.output;
    EXPECT_EQ(Find(result, "CGame::CGame()"), std::string::npos) << result.output;
}

TEST(QuickLoadEndToEndTest, TheMapNameIsOneNameWhateverItHolds)
{
    const TestSupport::GameDir game;
    TestSupport::WriteFile(game.mPath + "/data/console/startup-no-map.console", "[\n"
                                                                                "delay 5\n"
                                                                                "quit\n"
                                                                                "]\n");
    // A quote and a blank in the name would have made a console line load the second meadow at a region "x".
    const TestSupport::RunResult quoted =
        TestSupport::RunBrannoc({"--quick-load-map", "meadow-b.xml\" x"}, "", game.mPath);
    EXPECT_EQ(quoted.status, 0) << quoted.output;
    EXPECT_NE(Find(quoted, "Cannot load map: data/maps/meadow-b.xml\" x"), std::string::npos) << quoted.output;
    EXPECT_EQ(Find(quoted, "Map data/maps/meadow-b.xml loaded"), std::string::npos) << quoted.output;
    EXPECT_EQ(Find(quoted, "region x"), std::string::npos) << quoted.output;

    // An empty name names no map: the program says so and ends.
    const TestSupport::RunResult empty = TestSupport::RunBrannoc({"--quick-load-map", ""}, "", game.mPath);
    EXPECT_EQ(empty.status, 1) << empty.output;
    EXPECT_NE(Find(empty, "--quick-load-map: the map name is empty"), std::string::npos) << empty.output;
    EXPECT_EQ(Find(empty, "CGame::CGame()"), std::string::npos) << empty.output;
}

// A game quick-loaded in this process, through the main loop: it has what the start-up script gives every game.
class QuickLoadedGameEndToEnd : public TestSupport::RealLoopTest
{
protected:
    void SetUp() override
    {
        mShotPrefix = "quick-load-";
        mQuickLoadMap = "meadow-b.xml";
        // Everything the game reports from its start on, read at the end.
        testing::internal::CaptureStderr();
        mCapturing = true;
        RealLoopTest::SetUp();
    }
    void TearDown() override
    {
        if (mCapturing)
            testing::internal::GetCapturedStderr();
    }
    std::string Printed()
    {
        mCapturing = false;
        return testing::internal::GetCapturedStderr();
    }
    bool mCapturing = false;
};

TEST_F(QuickLoadedGameEndToEnd, HasTheEffectsTheDropsAndTheEffectCommandsOfANewGame)
{
    ASSERT_TRUE(WaitFor([&] {
        return mLogic->GetState() == L"playing" && Map::CMapManager::GetSingleton()->GetCurrentMap() &&
               !mGame->IsLoadingScheduled();
    }));
    EXPECT_EQ(Map::CMapManager::GetSingleton()->GetCurrentMap()->GetFilename(), "data/maps/meadow-b.xml");
    CPlayer* player = CPlayerManager::GetSingleton()->GetPlayerByNumber(0);
    ASSERT_NE(player, nullptr);
    CCommands* commands = CCommands::GetSingleton();
    const std::vector<std::wstring> names = commands->GetCommandNames();
    EXPECT_NE(std::find(names.begin(), names.end(), L"show-graphical-effect"), names.end());
    EXPECT_FALSE(CDropManager::GetSingleton()->GetTable().empty());

    // The healing is cast and its particles rise around the player (the second meadow's chief and spiders fight
    // meanwhile, so the hit points are not what this looks at).
    commands->ParseCommand(L"set-ability player0 data/player/healself.xml cc");
    player->mStats.SetHP(40.f);
    Enter({2, 2});
    EXPECT_EQ(player->GetController()->GetLastResult(), CAbilityPerformer::RESULT_PERFORMED);
    ASSERT_TRUE(WaitFor([&] { return !part::CParticleManager::GetSingleton()->GetSystems().empty(); }));
    Shot("healed");

    // A goblin killed: its blood splashes and the drop table is asked.
    const Vector2<float> at = player->GetPosition();
    commands->ParseCommand(L"spawn-physical-rot data/physicals/monsters/goblin.xml victim " + std::to_wstring(at.x) +
                           L" " + std::to_wstring(at.y - 1.f) + L" 180");
    Memory::CSafePtr<CActor> goblin(
        dynamic_cast<CActor*>(CPhysicalManager::GetSingleton()->GetPhysicalById(L"victim")));
    ASSERT_TRUE(goblin);
    const unsigned asked = CDropManager::GetSingleton()->mDropRequests;
    commands->ParseCommand(L"kill-actor victim");
    EXPECT_EQ(CDropManager::GetSingleton()->mDropRequests, asked + 1);
    ASSERT_TRUE(WaitFor([&] { return !goblin; }));
    commands->ParseCommand(L"show-graphical-effect blood-splat " + std::to_wstring(at.x) + L" " +
                           std::to_wstring(at.y) + L" player0");
    Steps(40);
    Shot("killed");

    // The chief killed: both doors he held open and say so to the player, their lines being ones data may run.
    commands->ParseCommand(L"kill-actor goblin-chief");
    const auto shown = TestSupport::MessageShown;
    CLocalizator* texts = CLocalizator::GetSingleton();
    EXPECT_TRUE(WaitFor(
        [&] { return shown(texts->GetText("MSG_STOREROOM_OPEN")) && shown(texts->GetText("MSG_NORTH_GATE_OPEN")); }));

    const std::string printed = TestSupport::WithoutFirstStartBestiary(Printed());
    for (const char* fault : {"effectAnimation", "invalid particle system template handle", "frames are null",
                              "Unrecognized command", "File not found", "may not run in data files"})
        EXPECT_EQ(printed.find(fault), std::string::npos) << fault << " in:\n" << printed;
}

// A map that cannot be read: the player is back on the main menu and reads why beside its buttons.
class QuickLoadFailureEndToEnd : public TestSupport::RealLoopTest
{
protected:
    void SetUp() override
    {
        mShotPrefix = "quick-load-failure-";
        mQuickLoadMap = "nosuch.xml";
        RealLoopTest::SetUp();
    }
};

TEST_F(QuickLoadFailureEndToEnd, TheMainMenuSaysWhyBesideItsButtons)
{
    GUI::CMenuScreens* menus = mLogic->GetMenuScreens();
    ASSERT_TRUE(WaitFor([&] {
        return mLogic->GetState() == L"main-menu" && menus->GetMainMenuNotice() &&
               menus->GetMainMenuNotice()->GetVisible();
    }));
    Steps(5);
    Shot("main-menu");
    GUI::CTextArea* notice = menus->GetMainMenuNotice();
    EXPECT_NE(notice->GetText().find(L"data/maps/nosuch.xml"), std::wstring::npos);
    const sf::FloatRect drawn = notice->GetSFString()->getGlobalBounds();
    ASSERT_GT(drawn.width, 0.f);
    for (GUI::CGUIObject* child : menus->GetScreenWindow(L"main-menu")->GetChildren()) {
        if (child->GetType() != GUI::GUI_BUTTON)
            continue;
        const sf::FloatRect button(child->GetGlobalPosition().x, child->GetGlobalPosition().y, child->GetGlobalSize().x,
                                   child->GetGlobalSize().y);
        EXPECT_FALSE(drawn.intersects(button)) << child->GetName();
    }
}

} // namespace
