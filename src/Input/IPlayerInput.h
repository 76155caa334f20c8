#pragma once
// What the input handler drives of one player in each step, without naming the world: walking, strafing and
// turning keys, movement in screen directions, facing the mouse and ability keys. The world's player controller
// (Logic/CPlayerController) implements it; the handler finds each player's through the engine's view of the world
// (Platform/IWorldView.h). Nobody owns anything through it.

#include "Input/KeyActionTypes.h"
#include "Utils/Vector2.h"

class IPlayerInput
{
public:
    // The player stands still until this step's input moves it.
    virtual void HaltForInput() = 0;
    // The input of one step; each call replaces the previous step's value.
    virtual void SetWalking(bool forward, bool backward) = 0;
    virtual void SetStrafing(bool right, bool left) = 0;
    virtual void SetTurning(bool right, bool left) = 0;
    virtual void SetWalkingAbsolute(bool up, bool right, bool down, bool left) = 0;
    virtual void SetMouseLook(bool on) = 0;
    // Turning keys act in reverse while walking backwards.
    virtual void SwitchControls() = 0;

    // The player's position in tiles and its exact facing in degrees, and a turn of the facing.
    virtual Vector2<float> GetInputPosition() const = 0;
    virtual float GetInputFacing() const = 0;
    virtual void TurnInputBy(float degrees) = 0;

    virtual void AbiKeyPressed(KeyActionTypes::e kind, int index, bool held) = 0;
    // Whether the handler should also send keys that stay down.
    virtual bool AllowKeyHold() const = 0;
    // An ability was performed in the last update; the mouse caster then lets go.
    virtual bool WasAbilityPerformed() const = 0;

protected:
    ~IPlayerInput() = default;
};
