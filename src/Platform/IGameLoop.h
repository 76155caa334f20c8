#pragma once
// What the program's loop offers the engine and the world: the window to draw into and read the mouse from, and
// the registration of the listeners it steps (each frame listener with its step priority) and hands events to.
// The game object implements it; below the game nobody names the game object, they ask IGameLoop::Get instead.
//
// Get answers a loop without a window while one is installed (Platform/CHeadlessLoop.h), else it asks the game
// layer, which owns the loop (Platform/EngineProviders.h) and makes it on first use (its window opens then).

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
