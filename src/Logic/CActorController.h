#pragma once
// Base of the controllers that steer an actor: the player controller (from input) and the AI controller. Each
// step the controller sets how the actor walks, strafes and turns; the actor owns its controller and runs it from
// its own update.

#include "Logic/Effects/CEffectSource.h"

class CActor;

class CActorController
{
public:
    // Degrees in a full turn; the facing angle stays within [0, FULL_TURN].
    static constexpr float FULL_TURN = 360.f;
    // Turns smaller than this do not show the turning animation.
    static constexpr float MIN_VISIBLE_TURN = 0.001f;

    explicit CActorController(CActor* actor);
    virtual ~CActorController() = default;
    CActorController(const CActorController&) = delete;
    CActorController& operator=(const CActorController&) = delete;

    // End of a controller step: an inactive actor stops, the animation goes back to idle, move and strafe to 0.
    virtual void Update(float dt);
    // Told of every hit point lost: resolves who is behind the source and changes nothing of the steering.
    virtual void GotDamageFrom(float amount, Memory::RefCntPtr<CEffectSource> source);

    // The exact facing angle in degrees; the physical keeps whole degrees.
    float GetTrueRot() const { return mTrueRot; }
    // -1, 0 or 1 for this step.
    void SetMove(int move) { mMove = move; }
    void SetStrafe(int strafe) { mStrafe = strafe; }
    // Sets the velocity along the facing and strafing directions, for an active actor that moves or strafes.
    void SetSpeed(float speed);
    void TurnBy(float degrees);

    CActor* mActor;
    int mStrafe = 0;
    int mMove = 0;
    float mTrueRot = 0.f;
};
