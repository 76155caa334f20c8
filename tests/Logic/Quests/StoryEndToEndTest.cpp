// Our first chapter in the real game under Xvfb: a new game on the first map, the named wolf killed by a console
// line; the quest moves on (its flag and progress, as a saved game would write them) and the achievements the
// kill earns are written to the user's file. A second new game starts the story afresh.

#include "TestSupport.h"
#include "Utils/FileUtils.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// The game runs on the shared display of the test run, where a window opened by another test takes the keyboard
// focus and the game, without it, stands still: the kill must reach the quest all the same, while the corpse
// still lies.
TEST(StoryEndToEndTest, KillingGreyfangAdvancesTheQuestAndGrantsAchievements)
{
    const TestSupport::GameDir game;
    for (const char* script : {"new-game", "pre-new-game", "post-new-game"}) {
        const std::string name = std::string("/data/console/") + script + ".console";
        TestSupport::WriteFile(game.mPath + name, TestSupport::ReadFile(BRANNOC_SOURCE_DIR + name));
    }
    TestSupport::WriteFile(game.mPath + "/data/console/startup.console", "start-new-game new-game\n"
                                                                         "[\n"
                                                                         "delay 3\n"
                                                                         "show-quest-progress\n"
                                                                         "kill-actor wolf-greyfang\n"
                                                                         "delay 2\n"
                                                                         "show-quest-progress\n"
                                                                         "start-new-game new-game\n"
                                                                         "delay 1\n"
                                                                         "show-quest-progress\n"
                                                                         "quit\n"
                                                                         "]\n");
    const std::string achievements =
        std::string(BRANNOC_TEST_HOME) + "/" + std::to_string(getpid()) + "/BrannocGame/achievements.xml";
    std::remove(achievements.c_str());

    const TestSupport::RunResult result = TestSupport::RunBrannoc({}, "", game.mPath);
    EXPECT_EQ(result.status, 0) << result.output;
    const std::string before = "set-quest-progress \"data/plot/test-quest.xml\" -1 1 1 1 1 1 1 1 1";
    const std::string after = "set-quest-progress \"data/plot/test-quest.xml\" 0 0 1 1 1 1 1 1 1";
    const size_t first = result.output.find(before);
    ASSERT_NE(first, std::string::npos) << result.output;
    const size_t second = result.output.find(after, first);
    ASSERT_NE(second, std::string::npos) << result.output;
    EXPECT_NE(result.output.find("define-quest-flag greyfang-slain", first), std::string::npos) << result.output;
    // A new game starts its story afresh: the old world cleared away kills no wolf in it.
    EXPECT_NE(result.output.find(before, second), std::string::npos) << result.output;

    ASSERT_TRUE(FileUtils::IsFileExists(achievements)) << result.output;
    const std::string written = TestSupport::ReadFile(achievements);
    for (const char* earned : {"$ACH_FIRST_WOLF", "$ACH_GREYFANG"}) {
        const size_t at = written.find(std::string("<name value=\"") + earned + "\" />");
        ASSERT_NE(at, std::string::npos) << written;
        EXPECT_EQ(written.find("<completed value=\"1\" />", at), written.find("<completed value=", at)) << earned;
    }
    EXPECT_NE(written.find("<completed value=\"0\" />"), std::string::npos) << written;
}

} // namespace
