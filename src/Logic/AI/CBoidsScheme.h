#pragma once
// A plain boids behaviour: each listed actor keeps its own velocity and adds alignment, cohesion and separation
// terms from the listed actors near it and heading alike, then walks to its position plus the result. No scheme
// name leads to it (the flocking of play is the "boid-chaser"); callers list actors with the plain RegisterAI
// and UnregisterAI and run UpdateAI themselves.

#include "Logic/AI/CAIScheme.h"

#include <vector>

class CActor;

class CBoidsScheme : public CAIScheme
{
public:
    static constexpr float RULE_WEIGHT = 0.1f;
    static constexpr float HEADING_LIMIT = 2.3561945f;

    using CAIScheme::RegisterAI;
    using CAIScheme::UnregisterAI;
    void RegisterAI(CActorAI* ai);
    void UnregisterAI(CActorAI* ai);

    std::vector<CActor*> GetNeighbours(CActor* actor, float range, float maxAngle) const;

    void UpdateAI(CActorAIData* ai, float dt) override;
    std::string GetName() const override { return "CBoidGroup"; }
    void Init(CAISchemeManager&) override {}

    const std::vector<CActor*>& GetActors() const { return mActors; }

private:
    std::vector<CActor*> mActors;
};
