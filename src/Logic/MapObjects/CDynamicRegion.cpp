#include "Logic/MapObjects/CDynamicRegion.h"

#include "Logic/PhysicalCategory.h"
#include "Rendering/Primitives/CPrimitivesDrawer.h"

CDynamicRegion::CDynamicRegion(const std::wstring& id) : CPhysical(id)
{
    mCategory = PHYSICAL_REGION;
    mHasDisplayable = false;
}

void CDynamicRegion::Update(float dt)
{
    CPhysical::Update(dt);
    if (!mDrawDebug)
        return;
    CPrimitivesDrawer* drawer = CPrimitivesDrawer::GetSingleton();
    const Vector2<float> half = mRectSize * 0.5f;
    drawer->DrawRect(drawer->GetClass("region"), mPosition - half, mPosition + half, OUTLINE_LIFETIME);
}
