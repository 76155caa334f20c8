#include "Map/CMapObjectDescriptor.h"

#include "Logic/CPhysical.h"
#include "Logic/Factory/CPhysicalTemplate.h"
#include "Logic/Factory/CTemplateParam.h"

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
    // Bosses (a trigger radius above 0) are traced by the boss manager, which comes with the boss fights; the
    // descriptor keeps what it needs. Actors take the facing from their rotation when they are made.
    if (mParams)
        mTemplate->Parametrise(physical, mParams);
    return physical;
}

bool CMapObjectDescriptor::CoreMapObject() const
{
    return mTemplate && mTemplate->CoreMapObject();
}

} // namespace Map
