/*
 * Steers an actor by its close neighbours: UpdateAI gathers them through GetNeighbours, adds
 * alignment, cohesion and separation to the actor's own velocity, and orders a walk to its
 * position plus that sum. Only registered actors count as neighbours, though the steered actor
 * itself need not be listed. The list holds raw pointers that each query dereferences, so an actor
 * has to be unregistered before it is destroyed.
 */
#include "Logic/AI/CBoidsScheme.h"

#include "Logic/AI/CActorAI.h"
#include "Logic/CActor.h"
#include "Utils/AIGeometry.h"
#include "Utils/Check.h"

#include <algorithm>
#include <cmath>

void CBoidsScheme::RegisterAI(CActorAI* ai)
{
    mActors.push_back(ai->mActor);
}

void CBoidsScheme::UnregisterAI(CActorAI* ai)
{
    // Removes one entry, so an actor registered twice stays listed once; an unlisted actor changes
    // nothing.
    const auto it = std::find(mActors.begin(), mActors.end(), ai->mActor);
    if (it != mActors.end())
        mActors.erase(it);
}

std::vector<CActor*> CBoidsScheme::GetNeighbours(CActor* actor, float range, float maxAngle) const
{
    std::vector<CActor*> found;
    const Vector2f position = actor->GetPosition();
    const Vector2f velocity = actor->GetVelocity();
    for (CActor* other : mActors) {
        if (other == actor)
            continue;
        if (AIGeometry::LengthSquared(other->GetPosition() - position) > range * range)
            continue;
        const Vector2f relative = velocity - other->GetVelocity();
        if (std::fabs(AIGeometry::HeadingAngle(velocity) - AIGeometry::HeadingAngle(relative)) < maxAngle)
            found.push_back(other);
    }
    return found;
}

void CBoidsScheme::UpdateAI(CActorAIData* ai, float)
{
    BRANNOC_CHECK(ai != nullptr);
    CActor* actor = ai->GetActor();
    if (!actor)
        return;
    const Vector2f position = actor->GetPosition();
    const Vector2f velocity = actor->GetVelocity();
    Vector2f steer = velocity;
    const float r = actor->mStats.mBase[Aspects::radius];
    const std::vector<CActor*> neighbours = GetNeighbours(actor, r, HEADING_LIMIT);
    // With no one near, the actor keeps its own heading.
    if (!neighbours.empty()) {
        Vector2f alignment;
        float meanDistance = 0.f;
        int apart = 0;
        for (const CActor* neighbour : neighbours) {
            alignment += neighbour->GetVelocity();
            const float length = AIGeometry::Length(neighbour->GetPosition() - position);
            // A neighbour at distance zero counts for alignment but not for the mean distance,
            // whose divisor is therefore apart and not the neighbour count.
            if (length > 0.f) {
                meanDistance += length;
                ++apart;
            }
        }
        alignment /= float(neighbours.size());
        steer += (alignment - velocity) * RULE_WEIGHT;
        if (apart > 0)
            meanDistance /= float(apart);
        // A neighbour on the very spot gives no direction to move toward or away from.
        for (const CActor* neighbour : neighbours) {
            const Vector2f d = neighbour->GetPosition() - position;
            const float length = AIGeometry::Length(d);
            if (length <= 0.f)
                continue;
            // Pulls toward neighbours farther than the mean and pushes from nearer ones: lengths 1
            // and 3 have mean 2, giving 0.1 away from the first and 0.1 toward the second.
            steer += d * (RULE_WEIGHT * (length - meanDistance) / length);
            // Pushes away by RULE_WEIGHT * (r - length): r = 2 and length 0.5 give 0.15. The
            // neighbours were gathered within r, so this does not turn into a pull.
            steer -= (d * (r / length) - d) * RULE_WEIGHT;
        }
    }
    ai->MoveTo(position + steer, 0.f);
}
