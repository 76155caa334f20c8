#pragma once
// Per-step listener of the game loop: FrameStarted gets the fixed step (0.025 s) once per logic step. Registered
// from the listener's constructor through IGameLoop::AddFrameListener with its step priority; a listener that goes
// before the loop (the world's AI schemes and flow fields) takes itself out with IGameLoop::RemoveFrameListener.

#include "Platform/EPauseVariant.h"

// When a listener steps within one logic step: lower values first, and listeners of one priority in the order
// they registered, so the order is the same in every run. Input comes first so that held keys become the players'
// movement before the world moves; the world steps before the camera follows it, the graphics age after the world
// has made them, and the interface last, over a world that has settled.
enum class EStepPriority
{
    // The key maps (held keys, the mouse caster): every key's state is settled before anything reads it.
    Bindings = 100,
    // The input handler, which turns the key maps' states into the players' movement and ability keys.
    Input = 110,
    // The console and the interpreter's running blocks.
    Console = 200,
    // Conditions and bosses of the story.
    Story = 300,
    // The logic's state (deferred work, HUD); it moves the physicals: effects tick, collisions resolve.
    Logic = 400,
    // The physical registry's own step (removing what was marked for deletion).
    Physicals = 410,
    // The map's scene index and switches.
    Map = 420,
    // The AI schemes.
    AI = 430,
    Camera = 500,
    // Graphical effects, animations, particles, post-processing, primitives, drawables.
    Graphics = 600,
    // Music and sound.
    Audio = 700,
    // The GUI, messages, game screens, the editor.
    Interface = 800,
};

class IFrameListener
{
public:
    virtual ~IFrameListener() = default;
    virtual void FrameStarted(float secondsPassed) = 0;
    virtual bool FramesDuringPause(EPauseVariant) { return false; }
};
