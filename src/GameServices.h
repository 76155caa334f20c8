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

class ICommandInterpreter;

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

// Builds every listed service in order; later calls do nothing. The interfaces must be installed first.
void Build();

// Installs what the layers below the game ask of it, before anything is built: the providers the engine's accessors
// make the game's pieces with on first use (the loop, the options, the command interpreter), the game flow's answer
// to the mouse caster, and the in-game screens' view of the world and the game (GUI::IGameScreenWorld), which holds
// nothing and reads every answer when asked. Every program calls it as it starts (main, the test and benchmark
// programs, the fuzz targets' set-up), before it makes anything; a later call changes nothing. The interpreter lies
// above this file: the caller names how it is made (CCommands::MakeInterpreter).
void InstallInterfaces(ICommandInterpreter& (*makeInterpreter)());

} // namespace GameServices
