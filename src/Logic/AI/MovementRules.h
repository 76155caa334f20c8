#pragma once
// What the wandering schemes share: the busy test that keeps a walking actor on its point for up to 2 seconds.

#include "Logic/AI/CActorAIData.h"

namespace MovementRules {

// A walk toward the same point ends after this long, so an actor stuck behind a wall picks another.
constexpr float WALK_PATIENCE = 2.f;

inline bool IsBusy(const CActorAIData& ai)
{
    return ai.mMoveMode == CActorAIData::MOVE_TO_WAYPOINT && !(ai.mWaypointTimer > WALK_PATIENCE);
}

} // namespace MovementRules
