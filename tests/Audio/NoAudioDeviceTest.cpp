// A machine without a sound device: the game runs silent instead of flooding its output with failed audio calls.

#include "TestSupport.h"

#include <cstdlib>

TEST(NoAudioDeviceEndToEnd, GameRunsSilentWithoutADevice)
{
    const TestSupport::GameDir game;
    TestSupport::WriteFile(game.mPath + "/data/console/startup.console",
                           "load-playlist data/music/main-menu.xml\n[\ndelay 0.5\nquit\n]\n");
    // A driver list that names no real driver: OpenAL opens no device.
    setenv("ALSOFT_DRIVERS", "no-such-driver", 1);
    const TestSupport::RunResult result = TestSupport::RunBrannoc({}, "", game.mPath);
    EXPECT_EQ(result.status, 0) << result.output.substr(0, 4000);
    EXPECT_NE(result.output.find("WARNING: no audio device could be opened; the game runs without sound"),
              std::string::npos)
        << result.output.substr(0, 4000);
    EXPECT_LT(result.output.size(), 100000u) << result.output.substr(0, 4000);
}
