#include "Logic/Conditions/IRegionTriggers.h"

namespace {

class CNoTriggers final : public IRegionTriggers
{
public:
    bool IsTriggered(CPhysical*) override { return false; }
};

IRegionTriggers* gInstalled = nullptr;

} // namespace

IRegionTriggers& IRegionTriggers::Get()
{
    static CNoTriggers none;
    return gInstalled ? *gInstalled : none;
}

void IRegionTriggers::Install(IRegionTriggers* triggers)
{
    gInstalled = triggers;
}
