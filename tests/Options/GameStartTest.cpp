// The options as the real game uses them at start-up, run under Xvfb.

#include "TestSupport.h"

#include <boost/filesystem.hpp>
#include <cstdlib>

namespace {

namespace fs = boost::filesystem;

TEST(GameStart, FirstStartMarksTheFirstGameAndWritesNoConfigurationUntilSaved)
{
    TestSupport::GameDir game;
    const std::string& work = game.mPath;
    TestSupport::WriteFile(work + "/data/console/startup.console", "quit\n");
    const std::string home = TestSupport::MakeTempDir();
    const std::string userDir = home + "/BrannocGame";
    setenv("XDG_DATA_HOME", home.c_str(), 1);
    setenv("BRANNOC_FULLSCREEN_ANSWER", "no", 1);

    TestSupport::RunResult first = TestSupport::RunBrannoc({}, "", work);
    EXPECT_EQ(first.status, 0) << first.output;
    EXPECT_NE(first.output.find("CGameOptions::CGameOptions(), userDir = " + userDir + "\n"), std::string::npos)
        << first.output;
    EXPECT_TRUE(fs::exists(userDir + "/first_game"));
    EXPECT_FALSE(fs::exists(userDir + "/config.xml"));

    // With the user's file in place a start is no first run: no marker, and the game still starts.
    fs::remove(userDir + "/first_game");
    TestSupport::WriteFile(userDir + "/config.xml", "<root type=\"config\" version=\"1000\">\n"
                                                    "\t<video width=\"640\" height=\"480\" fs=\"0\" vsync=\"1\" />\n"
                                                    "\t<locale lang=\"pl\" />\n</root>\n");
    TestSupport::RunResult second = TestSupport::RunBrannoc({}, "", work);
    EXPECT_EQ(second.status, 0) << second.output;
    EXPECT_FALSE(fs::exists(userDir + "/first_game"));
    EXPECT_NE(second.output.find("data/locale/pl/controls.xml"), std::string::npos) << second.output;
    fs::remove_all(home);
}

} // namespace
