// Fuzz target of the window settings of "config.xml": the bytes are the user's configuration, read by
// CGameOptions::LoadOptions as at start-up, and the window is then made from what it gave (size, colour depth, full
// screen, vertical sync) by CGameOptions::UpdateWindow, as the game makes it, and one frame is shown in it.
//
// Making a window is what costs: the X server and the graphics driver take from a tenth of a second to seconds for
// it on a busy machine, far more than the reading fuzzed. The window is made from the settings alone, and the same
// settings make the same window, so the last few windows made are kept by the settings that made them: a reading
// that gives the settings of one of them shows its frame in that window, and any other makes a window anew as the
// game makes it. Inputs are mutations of a few kept ones, and most give settings already seen.
//
// Every reading makes key maps that live for good; tools/fuzz runs this target in fork mode to keep that growth
// bounded.

#include "CGame.h"
#include "CGameOptions.h"
#include "FuzzSupport.h"
#include "Platform/GameWindow.h"

#include <SFML/Graphics/RenderWindow.hpp>

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace {

// What a reading gave for the window: all UpdateWindow makes it from.
struct SWindowAsked
{
    unsigned mWidth, mHeight, mBpp;
    bool mFullscreen, mVSync;
    bool operator==(const SWindowAsked&) const = default;
};

// How many windows are kept: enough for the settings of the inputs the fuzzer mutates most, few enough that the X
// server holds them easily.
constexpr std::size_t KEPT_WINDOWS = 8;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::HeadlessGame();
    CGameOptions* options = CGameOptions::GetSingleton();
    options->SetUserDir(FuzzSupport::WorkDir() + "/user");
    FuzzSupport::WriteInput("user/config.xml", data, size);

    options->SetVideoMode(0, 0, 0, false);
    options->LoadOptions();
    // The windows kept, the one used last at the back; never destroyed, so that they stay reachable at exit.
    static auto& kept = *new std::vector<std::pair<SWindowAsked, sf::RenderWindow*>>;
    const SWindowAsked asked{options->GetScreenWidth(), options->GetScreenHeight(), options->GetBitsPerPixel(),
                             options->IsFullscreen(), options->GetVSync()};
    CGame* game = CGame::GetSingleton();
    const auto same = std::find_if(kept.begin(), kept.end(), [&](const auto& k) { return k.first == asked; });
    if (same != kept.end()) {
        std::rotate(same, same + 1, kept.end());
        game->SetRenderWindow(kept.back().second);
    } else {
        // UpdateWindow closes the game's window before it makes the new one: a kept window is taken out of its way.
        game->SetRenderWindow(nullptr);
        options->UpdateWindow();
        if (sf::RenderWindow* made = game->GetRenderWindow()) {
            if (kept.size() == KEPT_WINDOWS) {
                Platform::DestroyGameWindow(kept.front().second);
                kept.erase(kept.begin());
            }
            kept.emplace_back(asked, made);
        }
    }
    if (sf::RenderWindow* window = game->GetRenderWindow()) {
        window->clear();
        window->display();
    }
    options->ForgetControls();
    return 0;
}
