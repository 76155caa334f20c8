/*
 * Gives the game one creation call per kind of physical and hands the work to the registry, which
 * names, lists and files the new object. Enemies, characters, items and bullets go through
 * CreateInCrowd, which refuses with null once the crowd is full; the other kinds go straight to
 * Create and have no bound.
 */
#include "Logic/CPhysicalManager.h"

#include "Logic/CActor.h"
#include "Logic/CBullet.h"
#include "Logic/CDetector.h"
#include "Logic/CEnemy.h"
#include "Logic/CLair.h"
#include "Logic/CNPC.h"
#include "Logic/CPlayer.h"
#include "Logic/MapObjects/CDoor.h"
#include "Logic/MapObjects/CDynamicRegion.h"
#include "Logic/MapObjects/CHook.h"
#include "Logic/MapObjects/CItem.h"
#include "Logic/MapObjects/CObstacle.h"
#include "Logic/MapObjects/CWall.h"
#include "Map/CMapManager.h"
#include "Map/WorldPrint.h"

#include <cstdio>

// The map manager is made after the world when the game starts (opening the window makes it).
CPhysicalManager::CPhysicalManager() : mRegistry([] { return Map::CMapManager::GetSingleton()->GetScene(); })
{
    fprintf(stderr, "CPhysicalManager::CPhysicalManager()\n");
}

CPhysicalManager::~CPhysicalManager()
{
    fprintf(stderr, "CPhysicalManager::~CPhysicalManager()\n");
    // Clears while the manager's members are all still alive, and marks the physicals as already
    // reported, so the quests hear of no deaths at shutdown.
    mRegistry.Clear(true);
}

template <typename T> T* CPhysicalManager::CreateInCrowd(const std::wstring& id)
{
    // With 4095 counted one more is made; at 4096 the answer is null. Physicals marked but not yet
    // deleted still count, because the number falls only on removal.
    if (mRegistry.GetCrowdSize() >= MAX_CROWD) {
        if (!mCrowdFullTold)
            Map::WorldPrintf(
                L"too many monsters, characters, items and bullets (at most %zu at once): no more are made", MAX_CROWD);
        mCrowdFullTold = true;
        return nullptr;
    }
    mCrowdFullTold = false;
    T* physical = Create<T>(id);
    // Must follow Create: counting goes by the physical's place in the list, which it gets there.
    mRegistry.CountInCrowd(physical);
    return physical;
}

CActor* CPhysicalManager::CreateActor(const std::wstring& id)
{
    return Create<CActor>(id);
}

CBullet* CPhysicalManager::CreateBullet(const std::wstring& id)
{
    return CreateInCrowd<CBullet>(id);
}

CDetector* CPhysicalManager::CreateDetector(const std::wstring& id)
{
    return Create<CDetector>(id);
}

CDoor* CPhysicalManager::CreateDoor(const std::wstring& id)
{
    return Create<CDoor>(id);
}

CEnemy* CPhysicalManager::CreateEnemy(const std::wstring& id)
{
    return CreateInCrowd<CEnemy>(id);
}

CHook* CPhysicalManager::CreateHook(const std::wstring& id)
{
    return Create<CHook>(id);
}

CItem* CPhysicalManager::CreateItem(const std::wstring& id)
{
    return CreateInCrowd<CItem>(id);
}

CLair* CPhysicalManager::CreateLair(const std::wstring& id)
{
    return Create<CLair>(id);
}

CNPC* CPhysicalManager::CreateNPC(const std::wstring& id)
{
    return CreateInCrowd<CNPC>(id);
}

CObstacle* CPhysicalManager::CreateObstacle(const std::wstring& id)
{
    return Create<CObstacle>(id);
}

CPhysical* CPhysicalManager::CreatePhysical(const std::wstring& id)
{
    return Create<CPhysical>(id);
}

// Outside the crowd, so a full one cannot keep a player from being made.
CPlayer* CPhysicalManager::CreatePlayer(const std::wstring& id)
{
    return Create<CPlayer>(id);
}

CDynamicRegion* CPhysicalManager::CreateRegion(const std::wstring& id)
{
    return Create<CDynamicRegion>(id);
}

CWall* CPhysicalManager::CreateWall(const std::wstring& id)
{
    return Create<CWall>(id);
}
