#pragma once
// What the composition root (GameServices) asks of the command interpreter beyond the engine's view of it
// (Console/ICommandInterpreter.h): to register the command tables that name the world's logic (players, quests,
// screens, items), once the logic controller stands and before anything runs their lines (the bestiary's).
// The interpreter (Commands/CCommands) implements it; the root reaches it through the engine's view of the
// interpreter, since the commands sit above the root's file.

class IGameCommands
{
public:
    virtual void RegisterWorldCommands() = 0;

protected:
    ~IGameCommands() = default;
};
