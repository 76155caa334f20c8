#pragma once
// What a "region-triggered" condition asks of the trigger regions, which stand above the conditions (MapObjects):
// whether a physical of the region category is triggered now. The regions implement it (CTriggerRegions) and the
// composition root installs it; until then no region is triggered.

class CPhysical;

class IRegionTriggers
{
public:
    // The installed answer; one for which no region is triggered while none is.
    static IRegionTriggers& Get();
    // Installs the answer, which must outlive every use; null puts the one that answers false back.
    static void Install(IRegionTriggers* triggers);

    virtual bool IsTriggered(CPhysical* region) = 0;

protected:
    ~IRegionTriggers() = default;
};
