// The real game under Xvfb: a start-up script shows a message and switches post effects on in both modes over
// drawn frames, then quits.

#include "TestSupport.h"

namespace {

// The run is judged only by its exit status and its output: no picture is compared, so what the
// effects look like is not covered here.
TEST(ScreenEffectsEndToEnd, ScriptShowsAMessageAndRunsTheEffects)
{
    const TestSupport::GameDir game;
    const std::string& dir = game.mPath;
    // Each delay stands after a mode switch, leaving that mode 0.3 to run before the next one
    // replaces it. The echo comes after the last switch and just before quit, so its text in the
    // output shows the script got that far.
    TestSupport::WriteFile(dir + "/data/console/startup.console", "add-effect-commands\n"
                                                                  "msg Welcome to $GAME_TITLE\n"
                                                                  "toggle-fx colorize on\n"
                                                                  "toggle-fx light on\n"
                                                                  "toggle-fx fade in\n"
                                                                  "toggle-fx mode shd\n"
                                                                  "[\n"
                                                                  "delay 0.3\n"
                                                                  "toggle-fx mode rtt\n"
                                                                  "toggle-fx hole on\n"
                                                                  "delay 0.3\n"
                                                                  "toggle-fx mode non\n"
                                                                  "echo drawn-with-effects\n"
                                                                  "quit\n"
                                                                  "]\n");
    const TestSupport::RunResult result = TestSupport::RunBrannoc({}, "", dir);
    EXPECT_EQ(result.status, 0) << result.output;
    size_t last = 0;
    // The texts are listed in the order they must appear. Each search starts at the beginning of
    // the output, so first occurrences are compared: offsets 500 and then 300 would fail.
    for (const char* expected :
         {"CMessageSystem::CMessageSystem()", "CPostProcessing::CPostProcessing()", "Shadery dostepne, uruchamiam!",
          "Uruchamiam Software Effects!", "Wylaczone wszystkie efekty.", "drawn-with-effects"}) {
        const size_t at = result.output.find(expected);
        EXPECT_NE(at, std::string::npos) << expected << "\n" << result.output;
        // A missing text gives npos, the largest size_t. Kept in last, it would make each later
        // text fail the order check too.
        if (at != std::string::npos) {
            EXPECT_GT(at, last) << expected;
            last = at;
        }
    }
    // A rejected line need not stop the script, so the texts above could all be found without it.
    EXPECT_EQ(result.output.find("Unrecognized command"), std::string::npos) << result.output;
    EXPECT_EQ(result.output.find("cannot build shader"), std::string::npos) << result.output;
}

} // namespace
