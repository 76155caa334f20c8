#pragma once
// Chooses the record's target: the nearest player closer than 1000 tiles, the lower number on a tie. Moves
// nothing; the composite schemes run it before they chase. A sleeper never gets here: its controller runs no
// scheme until it wakes. Registered once under "generic-combat".

#include "Logic/AI/CAIScheme.h"

class CGenericCombatScheme : public CAIScheme
{
public:
    static constexpr float NO_TARGET_DISTANCE = 1000.f;

    void UpdateAI(CActorAIData* ai, float dt) override;
    std::string GetName() const override { return "CGenericCombatScheme"; }
    void Init(CAISchemeManager&) override {}
};
