#pragma once
// A loop without a window, for runs that step by hand (the world's tests): it keeps the frame listeners that
// register, in their step order, and steps them when asked; key, mouse and joystick listeners hear nothing, as no
// window sends events. While one is installed, IGameLoop::Get answers it in place of the game object,
// so the managers that register themselves do so here and nothing makes the game. The installer owns it and
// uninstalls it before it goes.

#include "Platform/CFrameListenerList.h"
#include "Platform/IGameLoop.h"

class CHeadlessLoop : public IGameLoop
{
public:
    static inline CHeadlessLoop* msInstalled = nullptr;

    sf::RenderWindow* GetRenderWindow() override { return nullptr; }
    void AddFrameListener(IFrameListener* listener, EStepPriority priority) override
    {
        mFrameListeners.Add(listener, priority);
    }
    void AddKeyListener(IKeyListener*) override {}
    void AddMouseListener(IMouseListener*) override {}
    void AddJoyListener(IJoyListener*) override {}
    void SetScreenEffects(IScreenEffects*) override {}

    // One logic step of every frame listener, in step order.
    void Step(float dt)
    {
        for (IFrameListener* listener : mFrameListeners)
            listener->FrameStarted(dt);
    }

    void RemoveFrameListener(IFrameListener* listener) override { mFrameListeners.erase(listener); }

    const CFrameListenerList& GetFrameListeners() const { return mFrameListeners; }

private:
    CFrameListenerList mFrameListeners;
};
