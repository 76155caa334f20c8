// The accessors of the loop's, the settings' and the console's interfaces, answered by what the game layer
// installed (SEngineProviders) and, for the loop, by a loop without a window while one is installed.

#include "Platform/EngineProviders.h"

#include "Platform/CHeadlessLoop.h"
#include "Platform/IConsoleOutput.h"
#include "Platform/IEngineSettings.h"
#include "Platform/IGameControl.h"
#include "Platform/IGameLoop.h"

IGameLoop& IGameLoop::Get()
{
    if (CHeadlessLoop::msInstalled)
        return *CHeadlessLoop::msInstalled;
    return *SEngineProviders::ms.mGameLoop(true);
}

IGameLoop* IGameLoop::IfMade()
{
    if (CHeadlessLoop::msInstalled)
        return CHeadlessLoop::msInstalled;
    return SEngineProviders::ms.mGameLoop(false);
}

IGameControl& IGameControl::Get()
{
    return *SEngineProviders::ms.mGameControl();
}

const IEngineSettings& IEngineSettings::Get()
{
    return *SEngineProviders::ms.mSettings(true);
}

const IEngineSettings* IEngineSettings::IfMade()
{
    return SEngineProviders::ms.mSettings(false);
}

IConsoleOutput& IConsoleOutput::Get()
{
    return *SEngineProviders::ms.mConsole(true);
}

IConsoleOutput* IConsoleOutput::IfMade()
{
    // A program that links the engine without the game has no console to print on.
    return SEngineProviders::ms.mConsole ? SEngineProviders::ms.mConsole(false) : nullptr;
}
