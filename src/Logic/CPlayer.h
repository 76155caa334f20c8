#pragma once
// A player's character: an actor steered by its own player controller, which the player creates and owns. The
// player manager registers it under its player number; the camera follows the mean position of the registered
// players, and the input handler feeds each player's controller. Experience, levels, ability trees and death come
// with the world model.

#include "Logic/CActor.h"

class CPlayerController;

class CPlayer : public CActor
{
public:
    CPlayer();
    // Leaves the player manager, so that nobody finds the player after it has gone.
    ~CPlayer() override;

    // Rebuilds the controller's key sequences when the abilities changed, runs the controller, then the actor.
    void Update(float dt) override;

    CPlayerController* GetController();

    // Adds experience; levels, points and their messages come with the player's progress.
    void XPGained(float xp, bool ignoreSkillPoints, bool silent);
    float GetXP() const { return mXP; }

    // Written by the player manager: 0 or 1 while registered, -1 otherwise.
    int mNumber = -1;

private:
    bool IsPlayer() const override { return true; }

    float mXP = 0.f;
};
