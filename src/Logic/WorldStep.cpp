#include "Logic/WorldStep.h"

#include "Logic/CPhysical.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/CPhysicalRegistry.h"
#include "Logic/Collisions.h"
#include "Logic/MapObjects/CWall.h"

#include <typeinfo>
#include <vector>

namespace World {

void StepPhysicals(float dt)
{
    CPhysicalRegistry& registry = CPhysicalManager::GetSingleton()->GetRegistry();
    CPhysicalRegistry::SPass pass(registry);
    // The length is read again each time: what an update creates is updated in the same step.
    const std::vector<CPhysical*>& physicals = registry.GetPhysicals();
    // A wall at rest would only be set where it stands: a large map has a hundred thousand of them. The first
    // step that finds one so sets it aside, and the steps after pass over it without looking, until it moves or
    // is given a speed.
    for (size_t i = registry.NextToStep(0); i < physicals.size(); i = registry.NextToStep(i + 1)) {
        CPhysical* physical = physicals[i];
        if (typeid(*physical) == typeid(CWall) && physical->GetVelocity() == Vector2<float>() &&
            physical->GetOldPosition() == physical->GetPosition()) {
            registry.SetAside(physical);
            continue;
        }
        physical->Update(dt);
    }
    // Still inside the pass: what a collision's console line destroys or loads waits for the end of the step.
    Collisions::CheckAllCollisions();
}

void StepLooks(float dt)
{
    CPhysicalRegistry& registry = CPhysicalManager::GetSingleton()->GetRegistry();
    CPhysicalRegistry::SPass pass(registry);
    const std::vector<CPhysical*>& physicals = registry.GetPhysicals();
    for (size_t i = 0; i < physicals.size(); ++i)
        physicals[i]->StepLooks(dt);
}

} // namespace World
