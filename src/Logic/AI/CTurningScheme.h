#pragma once
// Only turns the actor to face the record's target; a walk in progress keeps its own steering. Chooses no
// target itself: a composite scheme sets it.
// Registered once by CAISchemeManager under "turning-only".

#include "Logic/AI/CAIScheme.h"

class CTurningScheme : public CAIScheme
{
public:
    void UpdateAI(CActorAIData* ai, float dt) override;
    std::string GetName() const override { return "CTurningScheme"; }
    void Init(CAISchemeManager& manager) override;
};
