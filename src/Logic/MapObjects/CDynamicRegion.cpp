#include "Logic/MapObjects/CDynamicRegion.h"

#include "Logic/PhysicalCategory.h"

CDynamicRegion::CDynamicRegion(const std::wstring& id) : CPhysical(id)
{
    mCategory = PHYSICAL_REGION;
    mHasDisplayable = false;
}
