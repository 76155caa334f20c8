#pragma once
// Walks toward the record's target: straight at it within 3 tiles, else along the flow field that leads to that
// player, else idle movement. The four flow fields (players 0 and 1, narrow and wide actors) are shared by every
// chaser; the scheme creates them and they go with it (with the world), leaving the loop. Registered once under
// "quickchaser" and run by the melee chaser, the ranged caster and, through the melee chaser, the flocks.

#include "Logic/AI/CAIScheme.h"

#include <memory>

class CShortestPaths;

class CQuickChaserScheme : public CAIScheme
{
public:
    // Nearer than this the chaser walks straight at its target.
    static constexpr float STRAIGHT_RANGE = 3.f;
    static constexpr float FIELD_REACH = 10.f;
    static constexpr float NARROW_WIDTH = 0.99f;
    static constexpr float WIDE_WIDTH = 1.99f;
    // Actors at least this wide use the wide fields.
    static constexpr float WIDE_RADIUS = 0.5f;

    CQuickChaserScheme();
    ~CQuickChaserScheme() override;

    void UpdateAI(CActorAIData* ai, float dt) override;
    std::string GetName() const override { return "CQuickChaserScheme"; }
    void Init(CAISchemeManager& manager) override;

    // The field a record with that target and width uses; null for a target that is no player.
    static CShortestPaths* FieldFor(const CActorAIData& ai);

    // The fields of the scheme alive; null when there is none.
    static CShortestPaths* mNarrowPathsToPlayer0;
    static CShortestPaths* mWidePathsToPlayer0;
    static CShortestPaths* mNarrowPathsToPlayer1;
    static CShortestPaths* mWidePathsToPlayer1;

private:
    std::unique_ptr<CShortestPaths> mFields[4];
    CAIScheme* mIdleMovement = nullptr;
    CAIScheme* mStupidChaser = nullptr;
};
