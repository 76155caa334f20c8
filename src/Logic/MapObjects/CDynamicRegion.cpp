#include "Logic/MapObjects/CDynamicRegion.h"

#include "GUI/Messages/CMessageSystem.h"
#include "Logic/Conditions/CCondition.h"
#include "Logic/Effects/CEffectHandle.h"
#include "Map/PhysicalCategory.h"
#include "Map/CMapManager.h"
#include "Rendering/Primitives/CPrimitivesDrawer.h"

#include <algorithm>
#include <cstdio>

CDynamicRegion::CDynamicRegion(const std::wstring& id) : CPhysical(id)
{
    mCategory = PHYSICAL_REGION;
    mHasDisplayable = false;
}

CDynamicRegion::~CDynamicRegion()
{
    SetCondition(nullptr);
}

void CDynamicRegion::SetCondition(CCondition* condition)
{
    if (mCondition) {
        mCondition->Unregister();
        mCondition->Reset();
    }
    mCondition = condition;
    if (mCondition) {
        mCondition->Register();
        mCondition->Reset();
    }
}

void CDynamicRegion::Update(float dt)
{
    // Regions never move: a velocity given to one (the console can) leaves it where the map put it.
    StepLooks(dt);
    if (mTriggerTimer > 0.f)
        mTriggerTimer = std::max(0.f, mTriggerTimer - dt);
}

void CDynamicRegion::StepLooks(float)
{
    if (!mDrawDebug && !mEditorHighlight)
        return;
    // The styles are asked for each time: a drawer made again (a test) has styles of its own.
    CPrimitivesDrawer* drawer = CPrimitivesDrawer::GetSingleton();
    // The square drawn reaches the region's circle radius: for a square region, half its diagonal.
    const float reach = GetCircleRadius();
    const Vector2<float> half(reach, reach);
    drawer->DrawRect(drawer->GetClass(mEditorHighlight ? "region-hl" : "region"), mPosition - half, mPosition + half,
                     OUTLINE_LIFETIME);
}

void CDynamicRegion::Trigger(CPlayer*)
{
    if (mCondition && !mCondition->SpecificCheck())
        return;
    const bool entering = mTriggerTimer <= 0.f;
    mTriggerTimer = TRIGGER_TIME;
    if (!mNextMap.empty()) {
        fprintf(stderr, "scheduled set map for %s from region %ls\n", mNextMap.c_str(), GetUniqueId().c_str());
        // What this map's hints said ("go north") is done once the players leave by its exit: the lines still up go
        // with the map rather than lie over the next one. Only on stepping in: a map that fails to load says so in
        // a line of its own, which a player still standing here must be able to read.
        if (entering)
            CMessageSystem::GetSingleton()->Clear();
        Map::CMapManager::GetSingleton()->ScheduleSetMap(mNextMap, true, mNextMapRegion);
        return;
    }
    if (mEffectOnEnter)
        mEffectOnEnter->PerformAt(mPosition, Memory::RefCntPtr<CEffectSource>(),
                                  Memory::RefCntPtr<CExecutionContext>());
}

bool CDynamicRegion::IsTriggered()
{
    if (mTriggerTimer <= 0.f)
        return false;
    return !mCondition || mCondition->SpecificCheck();
}

bool CTriggerRegions::IsTriggered(CPhysical* physical)
{
    auto* region = dynamic_cast<CDynamicRegion*>(physical);
    return region && region->IsTriggered();
}
