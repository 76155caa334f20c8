#pragma once
// Walks straight at the record's target every step, stopping where the two collision circles touch. Chooses no
// target itself: a composite scheme sets it.
// Registered once by CAISchemeManager under "stupidchaser".

#include "Logic/AI/CAIScheme.h"

class CStupidChaserScheme : public CAIScheme
{
public:
    void UpdateAI(CActorAIData* ai, float dt) override;
    std::string GetName() const override { return "CStupidChaserScheme"; }
    void Init(CAISchemeManager& manager) override;
};
