#pragma once
// What the game lends the layers below it (Platform/EngineProviders.h): the game object as their loop (IGameLoop,
// IGameControl), the options as their settings (IEngineSettings) and the command interpreter, each made on first
// use. The composition root owns the one instance and installs it as each program starts
// (GameServices::InstallInterfaces); the interpreter lies above the game's files, so the program's start says
// how it is made.

#include "Platform/EngineProviders.h"

class CGameProviders final : public IEngineProviders
{
public:
    using InterpreterMaker = ICommandInterpreter& (*)();

    explicit CGameProviders(InterpreterMaker makeInterpreter) : mMakeInterpreter(makeInterpreter) {}

    IGameLoop& GameLoop() override;
    IGameControl& GameControl() override;
    const IEngineSettings& Settings() override;
    ICommandInterpreter& Interpreter() override { return mMakeInterpreter(); }

private:
    InterpreterMaker mMakeInterpreter;
};
