#pragma once
// Walks to random points anywhere on the current map, a new one on arrival or after 2 seconds of walking
// toward the same point (a wall in the way). Idle movement of actors without a lair.
// Registered once by CAISchemeManager under "wanderer".

#include "Logic/AI/CAIScheme.h"

class CWandererScheme : public CAIScheme
{
public:
    void UpdateAI(CActorAIData* ai, float dt) override;
    std::string GetName() const override { return "CWandererScheme"; }
    void Init(CAISchemeManager& manager) override;
};
