#include "Map/CMapObjectDescriptor.h"

#include "Logic/CActor.h"
#include "Logic/CActorController.h"
#include "Logic/CPhysical.h"
#include "Logic/Factory/CPhysicalTemplate.h"
#include "Logic/Factory/CTemplateParam.h"
#include "Logic/Quests/CBossManager.h"

namespace Map {

CMapObjectDescriptor::CMapObjectDescriptor() : mId(++msLastId) {}

CMapObjectDescriptor::~CMapObjectDescriptor()
{
    delete mParams;
}

CPhysical* CMapObjectDescriptor::Create()
{
    if (!mTemplate)
        return nullptr;
    CPhysical* physical = mTemplate->Create(std::wstring(mName.begin(), mName.end()));
    if (!physical)
        return nullptr;
    physical->SetPosition(Vector2<float>(mX, mY), false);
    physical->SetRotation(mRot);
    physical->GetSceneNode()->mMapObjectId = mId;
    if (mTriggerRadius > 0.f)
        CBossManager::GetSingleton()->Trace(physical->GetUniqueId(), mTriggerAI, mTriggerRadius, mTriggerPlaylist);
    // A placed actor faces the way it was placed.
    if (auto* actor = dynamic_cast<CActor*>(physical); actor && actor->mController)
        actor->mController->mTrueRot = static_cast<float>(mRot);
    if (mParams)
        mTemplate->Parametrise(physical, mParams);
    return physical;
}

bool CMapObjectDescriptor::CoreMapObject() const
{
    return mTemplate && mTemplate->CoreMapObject();
}

} // namespace Map
