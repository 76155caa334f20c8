/*
 * Leaves spawning, the core check and parameter disposal to the world, asked only when the pointer
 * concerned is set.
 */
#include "Map/CMapObjectDescriptor.h"

#include "Map/IMapWorld.h"

namespace Map {

// The first id is 1; destruction gives none back.
CMapObjectDescriptor::CMapObjectDescriptor() : mId(++msLastId) {}

CMapObjectDescriptor::~CMapObjectDescriptor()
{
    if (mParams)
        IMapWorld::Get().DropObjectParams(mParams);
}

CPhysical* CMapObjectDescriptor::Create()
{
    return mTemplate ? IMapWorld::Get().SpawnObject(*this) : nullptr;
}

bool CMapObjectDescriptor::CoreMapObject() const
{
    return mTemplate && IMapWorld::Get().IsCoreObject(mTemplate);
}

} // namespace Map
