#pragma once
// Chases the nearest player along the flow fields ("quickchaser"); with no player near, idles ("idle-movement")
// for at least a second between looks. Its attacks come from the AI controller's ability step. Registered once
// under "melee-chaser"; the "boid-chaser" runs it for each flock member and for the flock as a whole.

#include "Logic/AI/CAIScheme.h"

class CMeleeChaserScheme : public CAIScheme
{
public:
    void RegisterAI(Memory::CSafePtr<CActorAI> ai) override;
    void UnregisterAI(Memory::CSafePtr<CActorAI> ai) override;
    void UpdateAI(CActorAIData* ai, float dt) override;
    std::string GetName() const override { return "CMeleeChaserScheme"; }
    void Init(CAISchemeManager& manager) override;

private:
    CAIScheme* mGenericCombat = nullptr;
    CAIScheme* mIdleMovement = nullptr;
    CAIScheme* mQuickChaser = nullptr;
};
