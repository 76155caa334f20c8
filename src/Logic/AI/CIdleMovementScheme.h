#pragma once
// Guards the lair for an actor that has one, wanders otherwise (and for a flock's own record, which has no
// actor). The composite schemes idle through it.
// Registered once by CAISchemeManager under "idle-movement".

#include "Logic/AI/CAIScheme.h"

class CIdleMovementScheme : public CAIScheme
{
public:
    void UpdateAI(CActorAIData* ai, float dt) override;
    std::string GetName() const override { return "CIdleMovementScheme"; }
    void Init(CAISchemeManager& manager) override;

private:
    CAIScheme* mLairGuardian = nullptr;
    CAIScheme* mWanderer = nullptr;
};
