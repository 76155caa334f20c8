#pragma once
// What the game flow (the world's logic controller) asks of the program's loop beside IGameLoop: the pause and
// input-suspension flags the loop steps under, the console's fully-open state, the one loading routine (a map
// switch) it runs behind the loading screen, and closing. The game object implements it; below the game nobody
// names the game object, they ask IGameControl::Get instead.
//
// Get asks the game layer, which owns the loop (Platform/EngineProviders.h); it makes the loop on first use.

#include "Utils/Delegate.h"

class IGameControl
{
public:
    // The loading routine reports whether it succeeded.
    using LoadingRoutine = CDelegate<bool(const void*)>;

    static IGameControl& Get();

    // Runs the routine with the data in a later pass, behind the loading screen unless asked to skip it.
    virtual void ScheduleLoadingRoutine(LoadingRoutine routine, void* data, bool skipLoadingScreen) = 0;
    virtual void SetPaused(bool paused) = 0;
    virtual bool IsInputSuspended() const = 0;
    virtual void SetInputSuspended(bool suspended) = 0;
    // Whether the console is fully open, which pauses the game.
    virtual bool IsConsoleOpen() const = 0;
    // Sets the input-suspended flag from what holds it (a scheduled load, a lost focus, the game flow).
    virtual void RefreshInputSuspension() = 0;
    // Closes the window; the loop ends after the current pass.
    virtual void Close() = 0;

protected:
    ~IGameControl() = default;
};
