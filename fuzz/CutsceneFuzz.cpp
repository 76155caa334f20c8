// Fuzz target of the cutscene reader: the bytes are a cutscene file, played by the cutscene player as the game
// flow plays the opening, and stepped through in half-second frames (pictures swapped, the camera panned and
// zoomed, captions shown and hidden) for longer than the game's cutscenes last, then stopped. The game's own
// cutscene pictures lie at their usual paths for the timetable to name.

#include "FuzzSupport.h"
#include "GUI/Cutscene/CCutscenePlayer.h"

#include <string>

namespace {

constexpr float STEP = 0.5f;
constexpr int STEPS = 60;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::HeadlessGame();
    static const bool copied = [] {
        FuzzSupport::CopyGameFiles("data/cutscene", ".png");
        return true;
    }();
    (void)copied;
    GUI::CCutscenePlayer* player = GUI::CCutscenePlayer::GetSingleton();
    const std::string path = FuzzSupport::WriteInput("cutscene.xml", data, size);
    player->PlayCutscene(path);
    for (int step = 0; step < STEPS && player->IsPlaying(); ++step)
        player->FrameStarted(STEP);
    player->StopCutscene();
    return 0;
}
