// The real game under Xvfb: a start-up script puts displayables on screen and drives the camera over a few drawn
// frames, then quits.

#include "TestSupport.h"

namespace {

// Good lines are mixed with failing ones: a missing picture, an unknown animation, a missing
// argument and a wrong word. None of them may stop the script, which still has to reach its quit
// and end with status 0.
TEST(DrawingEndToEnd, ScriptSpawnsDisplayablesAndMovesTheCameraOverDrawnFrames)
{
    const TestSupport::GameDir game;
    // A reference into game, which must therefore outlive the run.
    const std::string& dir = game.mPath;
    // The delay stands ahead of the echo and the quit inside the bracketed block, leaving 0.3 s
    // for frames to be drawn. Finding the echoed text shows that the game lasted through that
    // wait.
    TestSupport::WriteFile(dir + "/data/console/startup.console",
                           "spawn-displayable\n"
                           "set-displayable-image data/effects/anims/meditation.png\n"
                           "set-displayable-rect 0 0 64 64\n"
                           "set-displayable-position 3 3\n"
                           "spawn-displayable\n"
                           "set-displayable-animation core/anim/effects/blue-explosions/4\n"
                           "set-displayable-position 4 3\n"
                           "set-displayable-scale 2 2\n"
                           "spawn-displayable\n"
                           "set-displayable-image data/effects/anims/no-such-picture.png\n"
                           "set-displayable-animation no-such-animation\n"
                           "set-camera-position 3\n"
                           "camera-sway-to 5 5 0.5\n"
                           "trail-physical nobody sway 1\n"
                           "trail-physical nobody glide\n"
                           "trail-players\n"
                           "[\n"
                           "delay 0.3\n"
                           "echo drawn-for-a-while\n"
                           "quit\n"
                           "]\n");
    const TestSupport::RunResult result = TestSupport::RunBrannoc({}, "", dir);
    EXPECT_EQ(result.status, 0) << result.output;
    // The two usage lines come from the camera position without its y and from the word glide,
    // which is not sway.
    for (const char* expected :
         {"warning: CDisplayable::SetStaticImage: unable to obtain image `data/effects/anims/no-such-picture.png'",
          "warning: CDisplayable::SetAnimation: unable to obtain animation `no-such-animation'",
          "usage: set-camera-position <x> <y>", "usage: trail-physical name [sway [t]]", "drawn-for-a-while"})
        EXPECT_NE(result.output.find(expected), std::string::npos) << expected << "\n" << result.output;
    // Catches a command name the game does not know, which the checks above could let through.
    EXPECT_EQ(result.output.find("Unrecognized command"), std::string::npos) << result.output;
}

} // namespace
