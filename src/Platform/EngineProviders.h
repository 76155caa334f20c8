#pragma once
// What the engine asks of the game layer above it to answer the accessors of its interfaces to that layer: the loop
// (as the engine sees it, IGameLoop, and as the game flow does, IGameControl), the settings and the command
// interpreter, each made on first use. The game implements it (GameProviders.h) and its composition root installs it
// once, as each program starts (GameServices::InstallInterfaces), so the engine and the world link without the
// game below them and a test or a tool mode that makes only what it needs still gets these pieces on first use. The
// accessors themselves are the engine's (EngineProviders.cpp, Console/ICommandInterpreter.cpp). The console is not
// made on first use: it answers IConsoleOutput::Get once it has been made.

class IGameControl;
class IGameLoop;
class IEngineSettings;
class ICommandInterpreter;

class IEngineProviders
{
public:
    // The providers the accessors ask; asking before the game has installed them is a checked error.
    static IEngineProviders& Get();
    // Installs the providers (null: none) and answers those it replaces, so that a test can put them back.
    static IEngineProviders* Install(IEngineProviders* providers);

    // The game's loop; its window opens when it is made.
    virtual IGameLoop& GameLoop() = 0;
    // The same loop as the game flow sees it.
    virtual IGameControl& GameControl() = 0;
    // The game's options, loaded when they are made.
    virtual const IEngineSettings& Settings() = 0;
    virtual ICommandInterpreter& Interpreter() = 0;

protected:
    ~IEngineProviders() = default;
};
