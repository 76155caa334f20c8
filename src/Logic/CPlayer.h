#pragma once
// A player's character: a physical steered by its player controller. The camera follows the mean position of
// all players registered with CPlayerManager.

#include "Logic/CPhysical.h"

class CPlayer : public CPhysical
{
public:
    CPlayer() = default;
};
