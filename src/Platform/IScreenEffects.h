#pragma once
// What changes the picture of the game once it is drawn and before the interface is drawn over it (the full-screen
// effects). It hands itself to the loop when it is made (IGameLoop::SetScreenEffects), so the loop draws with it
// from then on without asking whether it exists.

class IScreenEffects
{
public:
    virtual void ApplyEffects() = 0;

protected:
    ~IScreenEffects() = default;
};
