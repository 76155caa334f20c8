/*
 * Forwards region questions to one installed object, with a stateless default that answers false.
 */
#include "Logic/Conditions/IRegionTriggers.h"

#include "Utils/CInstalled.h"

namespace {

class CNoTriggers final : public IRegionTriggers
{
public:
    bool IsTriggered(CPhysical*) override { return false; }
};

CNoTriggers gNone;
// constinit forbids run-time initialisation, so start-up code elsewhere cannot come before it.
constinit CInstalled<IRegionTriggers> gInstalled(gNone);

} // namespace

IRegionTriggers& IRegionTriggers::Get()
{
    return gInstalled.Get();
}

void IRegionTriggers::Install(IRegionTriggers* triggers)
{
    gInstalled.Install(triggers);
}
