#include "Logic/AI/CLairGuardianScheme.h"

#include "Logic/AI/CActorAIData.h"
#include "Logic/AI/MovementRules.h"
#include "Logic/CLair.h"

#include <cassert>

namespace {

// Points are drawn from the square of this half-side around the lair.
constexpr float GUARD_RANGE = 3.f;

} // namespace

void CLairGuardianScheme::Init(CAISchemeManager&) {}

void CLairGuardianScheme::UpdateAI(CActorAIData* ai, float)
{
    assert(ai != nullptr);
    CActor* actor = ai->GetActor();
    if (!actor || !actor->GetHomeLair())
        return;
    if (MovementRules::IsBusy(*ai))
        return;
    const float u1 = MovementRules::Draw();
    const float u2 = MovementRules::Draw();
    const Vector2f offset(2.f * GUARD_RANGE * u2 - GUARD_RANGE, 2.f * GUARD_RANGE * u1 - GUARD_RANGE);
    ai->MoveTo(actor->GetHomeLair()->GetPosition() + offset, 0.f);
}
