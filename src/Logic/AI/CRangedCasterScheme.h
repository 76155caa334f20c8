#pragma once
// Keeps a player at casting distance: idles while no player is within 7 tiles, approaches along the flow fields
// from 7 to 3 tiles, and under 3 tiles stands facing the player for at most 7 seconds before idling a second.
// Its spells come from the AI controller's ability step, which the abilities' hints steer. Registered once under
// "ranged-caster"; meant for records with an actor.

#include "Logic/AI/CAIScheme.h"

class CRangedCasterScheme : public CAIScheme
{
public:
    static constexpr float NOTICE_RANGE = 7.f;
    static constexpr float FACING_RANGE = 3.f;
    static constexpr float FACING_AT_MOST = 7.f;

    void UpdateAI(CActorAIData* ai, float dt) override;
    std::string GetName() const override { return "CRangedCasterScheme"; }
    void Init(CAISchemeManager& manager) override;

private:
    CAIScheme* mGenericCombat = nullptr;
    CAIScheme* mIdleMovement = nullptr;
    CAIScheme* mQuickChaser = nullptr;
    CAIScheme* mTurning = nullptr;
};
