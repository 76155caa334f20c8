#pragma once
// Chooses the record's target: the nearest player closer than 1000 tiles, the lower number on a tie; an actor
// still asleep with a notice radius sees players only within it, and wakes when it chooses one. Moves nothing; the
// composite schemes run it before they chase. Registered once under "generic-combat".

#include "Logic/AI/CAIScheme.h"

class CGenericCombatScheme : public CAIScheme
{
public:
    static constexpr float NO_TARGET_DISTANCE = 1000.f;

    void UpdateAI(CActorAIData* ai, float dt) override;
    std::string GetName() const override { return "CGenericCombatScheme"; }
    void Init(CAISchemeManager&) override {}
};
