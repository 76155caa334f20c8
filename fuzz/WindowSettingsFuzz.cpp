// Fuzz target of the window settings of "config.xml": the bytes are the user's configuration, read by
// CGameOptions::LoadOptions as at start-up, and the window is then made from what it gave (size, colour depth, full
// screen, vertical sync) by CGameOptions::UpdateWindow, as the game makes it, and one frame is shown in it.
//
// Every reading makes key maps that live for good, and each window is made anew; tools/fuzz runs this target in
// fork mode to keep that growth bounded.

#include "CGame.h"
#include "CGameOptions.h"
#include "FuzzSupport.h"

#include <SFML/Graphics/RenderWindow.hpp>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::HeadlessGame();
    CGameOptions* options = CGameOptions::GetSingleton();
    options->SetUserDir(FuzzSupport::WorkDir() + "/user");
    FuzzSupport::WriteInput("user/config.xml", data, size);

    options->SetVideoMode(0, 0, 0, false);
    options->LoadOptions();
    options->UpdateWindow();
    if (sf::RenderWindow* window = CGame::GetSingleton()->GetRenderWindow()) {
        window->clear();
        window->display();
    }
    options->ForgetControls();
    return 0;
}
