#pragma once
// The game's composition root: the one list of the game's services, built in the list's order before the first
// frame, and torn down in the reverse order when main's singleton clean-up ends the program (the clean-up goes
// newest first). main builds them, and so does CGame::Start for whatever starts the game without main (the tests
// and benchmarks that run the real loop); building twice builds once.
//
// Every service is listed, also those a newcomer's first frame does not need (the editor, post-processing, the
// particles, the cutscene player...): once Build has run, no service is ever made on first use again, and asking
// for one that does not exist is a checked error (Utils/Services.h). Before Build, a test may still make just the
// services it needs through their accessors.

#include <vector>

namespace GameServices {

struct SService
{
    // The service's type as the singleton clean-up names it.
    const char* mName;
    // Makes the service, if it is not made yet, and wires it into the game.
    void (*mMake)();
};

// The services in the order they are built.
const std::vector<SService>& List();

// Installs the screens' view of the world (below), then builds every listed service in order; later calls do nothing.
void Build();

// Installs the in-game screens' view of the world and the game (GUI::IGameScreenWorld), which they read from then on.
// Build installs it before the logic controller makes the screens; the logic's commands install it again as they
// register (Commands/ScreenCommands.cpp), for the tests and tools that make the game flow by hand without Build.
void InstallScreenWorld();

} // namespace GameServices
