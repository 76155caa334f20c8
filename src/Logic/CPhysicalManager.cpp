#include "Logic/CPhysicalManager.h"

#include "Logic/CActor.h"
#include "Logic/CBullet.h"
#include "Logic/CDetector.h"
#include "Logic/CEnemy.h"
#include "Logic/CNPC.h"
#include "Logic/CPlayer.h"
#include "Map/CMapManager.h"

#include <cstdio>

// The map manager is made after the world when the game starts (opening the window makes it).
CPhysicalManager::CPhysicalManager() : mRegistry([] { return Map::CMapManager::GetSingleton()->GetScene(); })
{
    fprintf(stderr, "CPhysicalManager::CPhysicalManager()\n");
}

CPhysicalManager::~CPhysicalManager()
{
    fprintf(stderr, "CPhysicalManager::~CPhysicalManager()\n");
    mRegistry.Clear(true);
}

CActor* CPhysicalManager::CreateActor(const std::wstring& id)
{
    return Create<CActor>(id);
}

CBullet* CPhysicalManager::CreateBullet(const std::wstring& id)
{
    return Create<CBullet>(id);
}

CDetector* CPhysicalManager::CreateDetector(const std::wstring& id)
{
    return Create<CDetector>(id);
}

CEnemy* CPhysicalManager::CreateEnemy(const std::wstring& id)
{
    return Create<CEnemy>(id);
}

CNPC* CPhysicalManager::CreateNPC(const std::wstring& id)
{
    return Create<CNPC>(id);
}

CPhysical* CPhysicalManager::CreatePhysical(const std::wstring& id)
{
    return Create<CPhysical>(id);
}

CPlayer* CPhysicalManager::CreatePlayer(const std::wstring& id)
{
    return Create<CPlayer>(id);
}
