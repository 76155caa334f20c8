// What the game lends the layers below it, installed when the program starts: the game object as their loop
// (IGameLoop, IGameControl), the options as their settings (IEngineSettings) and the console as their output
// (IConsoleOutput), each made on first use; the command interpreter installs itself (Commands/CCommands.cpp). The build
// asks the linker for brannoc_core_providers, so every program that links the game runs this installation before main.

#include "CGame.h"
#include "CGameOptions.h"
#include "Console/CConsole.h"
#include "Platform/EngineProviders.h"

namespace {

IGameLoop* GameLoop(bool make)
{
    return make ? CGame::GetSingleton() : CGame::msSingleton;
}

IGameControl* GameControl()
{
    return CGame::GetSingleton();
}

const IEngineSettings* Settings(bool make)
{
    return make ? CGameOptions::GetSingleton() : CGameOptions::msSingleton;
}

IConsoleOutput* Console(bool make)
{
    return make ? CConsole::GetSingleton() : CConsole::msSingleton;
}

bool InstallProviders()
{
    SEngineProviders::ms.mGameLoop = &GameLoop;
    SEngineProviders::ms.mGameControl = &GameControl;
    SEngineProviders::ms.mSettings = &Settings;
    SEngineProviders::ms.mConsole = &Console;
    return true;
}

} // namespace

// Named in the link of every program (CMakeLists.txt), so this file is never left out of the game's archive.
extern "C" const bool brannoc_core_providers = InstallProviders();
