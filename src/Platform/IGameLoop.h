#pragma once
// What the program's loop offers the engine and the world: the window to draw into and read the mouse from, and
// the registration of the listeners it steps (each frame listener with its step priority) and hands events to.
// The game object implements it; below the game nobody names the game object, they ask IGameLoop::Get instead.
//
// Get and IfMade ask the game layer, which owns the loop (Platform/EngineProviders.h): Get makes the loop on first use
// (its window opens then), IfMade answers null until it has been made, for those that must not make a window.

#include "Platform/IFrameListener.h"

namespace sf {
class RenderWindow;
}
class IKeyListener;
class IScreenEffects;
class IMouseListener;
class IJoyListener;

class IGameLoop
{
public:
    static IGameLoop& Get();
    static IGameLoop* IfMade();

    // The window; null when the game runs without one.
    virtual sf::RenderWindow* GetRenderWindow() = 0;

    // Listeners are kept for good: each must outlive the loop or take itself out before it goes. A second
    // registration changes nothing.
    virtual void AddFrameListener(IFrameListener* listener, EStepPriority priority) = 0;
    // Takes out a frame listener that goes before the loop does (never while the loop steps its listeners); one
    // that is not in the loop changes nothing.
    virtual void RemoveFrameListener(IFrameListener* listener) = 0;
    virtual void AddKeyListener(IKeyListener* listener) = 0;
    virtual void AddMouseListener(IMouseListener* listener) = 0;
    virtual void AddJoyListener(IJoyListener* listener) = 0;
    // The full-screen effects the loop applies to each drawn frame under the interface; kept for good, as listeners.
    virtual void SetScreenEffects(IScreenEffects* effects) = 0;

protected:
    ~IGameLoop() = default;
};
