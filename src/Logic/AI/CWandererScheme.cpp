/*
 * Sends a record that is not busy walking to a new random point of the current map; without a map
 * it gives no order.
 */
#include "Logic/AI/CWandererScheme.h"

#include "Logic/AI/CActorAIData.h"
#include "Logic/AI/MovementRules.h"
#include "Logic/CWorld.h"
#include "Map/CMap.h"
#include "Map/CMapManager.h"
#include "Utils/CRandomGenerator.h"
#include "Utils/Check.h"

void CWandererScheme::Init(CAISchemeManager&) {}

void CWandererScheme::UpdateAI(CActorAIData* ai, float)
{
    BRANNOC_CHECK(ai != nullptr);
    if (MovementRules::IsBusy(*ai))
        return;
    const Map::CMap* map = Map::CMapManager::GetSingleton()->GetCurrentMap();
    if (!map)
        return;
    // A flock's own record is a point: it wanders with a radius of 0.
    const float r = ai->GetRadius();
    const Vector2i size = map->GetSize();
    CRandomGenerator& random = CWorld::Get().Random();
    // Drawn in separate statements because C++ leaves the evaluation order of arguments open; u1
    // serves y and u2 serves x.
    const float u1 = random.Fraction();
    const float u2 = random.Fraction();
    // Stays r away from the edges: width 20, r 0.5 and u2 0.5 give x = 0.5 + 0.5 * 19 = 10.
    ai->MoveTo(Vector2f(r + u2 * (float(size.x) - 2.f * r), r + u1 * (float(size.y) - 2.f * r)), 0.f);
}
