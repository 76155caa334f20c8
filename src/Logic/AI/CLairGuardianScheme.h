#pragma once
// Walks to random points of the square of half-side 3 tiles around the lair that spawned the actor, a new one
// on arrival or after 2 seconds of walking. Orders nothing for an actor without a lair.
// Registered once by CAISchemeManager under "lair-guardian".

#include "Logic/AI/CAIScheme.h"

class CLairGuardianScheme : public CAIScheme
{
public:
    void UpdateAI(CActorAIData* ai, float dt) override;
    std::string GetName() const override { return "CLairGuardianScheme"; }
    void Init(CAISchemeManager& manager) override;
};
