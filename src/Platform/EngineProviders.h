#pragma once
// Who answers the accessors of the engine's interfaces to the layers above it (IGameLoop, IGameControl,
// IEngineSettings, ICommandInterpreter, IConsoleOutput): the game layer installs one function for each when the program
// starts (GameProviders.cpp, Commands/CCommands.cpp), so the engine and the world link without the game below them. The
// accessors themselves are the engine's (EngineProviders.cpp, Console/ICommandInterpreter.cpp).

class IGameControl;
class IGameLoop;
class IEngineSettings;
class ICommandInterpreter;
class IConsoleOutput;

struct SEngineProviders
{
    // The game's loop; made on first use when make is set, else null until it has been made.
    IGameLoop* (*mGameLoop)(bool make) = nullptr;
    // The same loop as the game flow sees it, made on first use.
    IGameControl* (*mGameControl)() = nullptr;
    // The game's options; made and loaded on first use when make is set, else null until they have been made.
    const IEngineSettings* (*mSettings)(bool make) = nullptr;
    // The command interpreter, made on first use.
    ICommandInterpreter* (*mInterpreter)() = nullptr;
    // The console; made on first use when make is set, else null until it has been made.
    IConsoleOutput* (*mConsole)(bool make) = nullptr;

    static SEngineProviders ms;
};

inline SEngineProviders SEngineProviders::ms;
