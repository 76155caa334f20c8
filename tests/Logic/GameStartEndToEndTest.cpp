// "start-new-game" in the real game under Xvfb, through the main loop and the game's own mode scripts: our first
// map loads with the player in its scene, and nothing in the scripts is refused.

#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

size_t Find(const TestSupport::RunResult& result, const std::string& text)
{
    return result.output.find(text);
}

TEST(GameStartEndToEndTest, NewGameLoadsTheFirstMapWithThePlayers)
{
    const struct
    {
        const char* mMode;
        // 84 walls and 8 invisible ones, 5 monsters, the wolf Greyfang and the hermit, three healing draughts, 4
        // regions (the entry, the way back, the exit and the hermit's talk) and 6 sprites, and the players.
        const char* mSceneStats;
    } cases[] = {
        {"new-game", "Scene stats:\n Total scene objects: 113\n"},
        {"new-game-hs", "Scene stats:\n Total scene objects: 114\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mMode);
        const TestSupport::GameDir game;
        for (const char* script : {"new-game", "new-game-hs", "pre-new-game", "post-new-game"}) {
            const std::string name = std::string("/data/console/") + script + ".console";
            TestSupport::WriteFile(game.mPath + name, TestSupport::ReadFile(BRANNOC_SOURCE_DIR + name));
        }
        TestSupport::WriteFile(game.mPath + "/data/console/startup.console", std::string("start-new-game ") + c.mMode +
                                                                                 "\n[\n"
                                                                                 "delay 0.5\n"
                                                                                 "print-scene-stats\n"
                                                                                 "quit\n"
                                                                                 "]\n");
        const TestSupport::RunResult result = TestSupport::RunBrannoc({}, "", game.mPath);
        EXPECT_EQ(result.status, 0) << result.output;
        const size_t loaded = Find(result, "Map data/maps/meadow-a.xml loaded in ");
        const size_t stats = Find(result, c.mSceneStats);
        ASSERT_NE(loaded, std::string::npos) << result.output;
        ASSERT_NE(stats, std::string::npos) << result.output;
        EXPECT_LT(loaded, stats);
        // A fresh user directory has no bestiary yet: that file, and only that one, is not found.
        const std::string output = TestSupport::WithoutFirstStartBestiary(result.output);
        EXPECT_NE(output, result.output) << "the bestiary is run on a first start";
        for (const char* fault :
             {"region entry not found", "File not found", "Unrecognized command", "ERROR", "usage:"})
            EXPECT_EQ(output.find(fault), std::string::npos) << fault << "\n" << result.output;
    }
}

} // namespace
