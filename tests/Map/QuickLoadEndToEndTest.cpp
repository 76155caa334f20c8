// "--quick-load-map" in the real game under Xvfb: the map loads through the main loop's loading routine, its
// objects are in the scene, a later switch by its exit region's target works, and a map that cannot be read is
// reported without an automatic save.
#include "TestSupport.h"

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

} // namespace
