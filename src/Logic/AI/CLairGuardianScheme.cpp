/*
 * Sends an actor that is not busy to a random point around its home lair, leaving an order under
 * way alone.
 */
#include "Logic/AI/CLairGuardianScheme.h"

#include "Logic/AI/CActorAIData.h"
#include "Logic/AI/MovementRules.h"
#include "Logic/CWorld.h"
#include "Logic/CLair.h"
#include "Utils/CRandomGenerator.h"
#include "Utils/Check.h"

namespace {

// Points are drawn from the square of this half-side around the lair.
constexpr float GUARD_RANGE = 3.f;

} // namespace

void CLairGuardianScheme::Init(CAISchemeManager&) {}

void CLairGuardianScheme::UpdateAI(CActorAIData* ai, float)
{
    BRANNOC_CHECK(ai != nullptr);
    CActor* actor = ai->GetActor();
    if (!actor || !actor->GetHomeLair())
        return;
    if (MovementRules::IsBusy(*ai))
        return;
    CRandomGenerator& random = CWorld::Get().Random();
    // Separate statements fix the order of the two draws, which C++ leaves open between
    // constructor arguments.
    const float u1 = random.Fraction();
    const float u2 = random.Fraction();
    // Maps fractions of 0 to 1 onto -3 to 3: u2 = 0.75 gives x = 1.5, u1 = 0.5 gives y = 0.
    const Vector2f offset(2.f * GUARD_RANGE * u2 - GUARD_RANGE, 2.f * GUARD_RANGE * u1 - GUARD_RANGE);
    ai->MoveTo(actor->GetHomeLair()->GetPosition() + offset, 0.f);
}
