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

// Installs what the engine and the map ask of the world above them (the engine's view of the players and the map,
// the map's world, the resource registry's world kinds), before anything is made or loaded: every program calls it
// first (main, the test, benchmark and fuzz programs), and Build does. Later calls do nothing.
void InstallEngineView();

// Builds every listed service in order; later calls do nothing.
void Build();

} // namespace GameServices
