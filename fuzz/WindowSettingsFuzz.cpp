// Fuzz target of the window settings of "config.xml": the bytes are the user's configuration, read by
// CGameOptions::LoadOptions as at start-up, and the window is then made from what it gave (size, colour depth, full
// screen, vertical sync) by CGameOptions::UpdateWindow, as the game makes it, and one frame is shown in it.
//
// Making a window is what costs: the X server and the graphics driver take the better part of a second for it, far
// more than the reading fuzzed. The window is made from the settings alone, and the same settings make the same
// window, so a reading that gives the settings of the window already made keeps that window; any other setting
// makes a window anew. Most inputs change something else than the window's settings, and run at the reader's speed.
//
// Every reading makes key maps that live for good, and each window is made anew; tools/fuzz runs this target in
// fork mode to keep that growth bounded.

#include "CGame.h"
#include "CGameOptions.h"
#include "FuzzSupport.h"

#include <SFML/Graphics/RenderWindow.hpp>

#include <optional>

namespace {

// What a reading gave for the window: all UpdateWindow makes it from.
struct SWindowAsked
{
    unsigned mWidth, mHeight, mBpp;
    bool mFullscreen, mVSync;
    bool operator==(const SWindowAsked&) const = default;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::HeadlessGame();
    CGameOptions* options = CGameOptions::GetSingleton();
    options->SetUserDir(FuzzSupport::WorkDir() + "/user");
    FuzzSupport::WriteInput("user/config.xml", data, size);

    options->SetVideoMode(0, 0, 0, false);
    options->LoadOptions();
    static std::optional<SWindowAsked> made;
    const SWindowAsked asked{options->GetScreenWidth(), options->GetScreenHeight(), options->GetBitsPerPixel(),
                             options->IsFullscreen(), options->GetVSync()};
    if (made != asked || !CGame::GetSingleton()->GetRenderWindow()) {
        options->UpdateWindow();
        made = asked;
    }
    if (sf::RenderWindow* window = CGame::GetSingleton()->GetRenderWindow()) {
        window->clear();
        window->display();
    }
    options->ForgetControls();
    return 0;
}
