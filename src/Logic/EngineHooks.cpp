// What the world lends the engine below it, installed when the program starts: the resource registry's kinds of
// the world (maps, abilities, and one kind of object template for each value of a template file's "type"
// element), which the registry makes and recognises without naming their classes, the camera's view of the
// players and of the current map, the input handler's players, and what the key maps ask of the game flow
// (relabelling the abilities windows); and what the map below the world
// asks of it (Map/IMapWorld: the objects, conditions and effects of a map file, what a switch does to the players). The
// build asks the linker for brannoc_world_engine_hooks, so every program that links the world runs this file's
// installation before main.

#include "Input/CBindManager.h"
#include "Input/CInputHandler.h"
#include "Logic/Abilities/CAbility.h"
#include "Logic/CLogic.h"
#include "Logic/CPlayer.h"
#include "Logic/CPlayerController.h"
#include "Logic/CPlayerManager.h"
#include "Logic/Factory/CBulletTemplate.h"
#include "Logic/Factory/CDoorTemplate.h"
#include "Logic/Factory/CEnemyTemplate.h"
#include "Logic/Factory/CHookTemplate.h"
#include "Logic/Factory/CItemTemplate.h"
#include "Logic/Factory/CLairTemplate.h"
#include "Logic/Factory/CNPCTemplate.h"
#include "Logic/Factory/CObstacleTemplate.h"
#include "Logic/Factory/CPlayerTemplate.h"
#include "Logic/Factory/CWallTemplate.h"
#include "Logic/MapWorld.h"
#include "Map/CMap.h"
#include "Map/CMapManager.h"
#include "Map/IMapWorld.h"
#include "Rendering/CCamera.h"
#include "ResourceManager/CResourceManager.h"

namespace {

using System::Resource::CResourceManager;

template <typename T> IResource* Make()
{
    return new T;
}

template <typename T> void* Cast(IResource* resource)
{
    return dynamic_cast<T*>(resource);
}

void AddPlayerPositions(int maxPlayers, Vector2<float>& sum, int& count)
{
    CPlayerManager* players = CPlayerManager::GetSingleton();
    for (int n = 0; n < maxPlayers; ++n)
        if (CPlayer* player = players->GetPlayerByNumber(n)) {
            sum += player->GetPosition();
            ++count;
        }
}

bool MapBounds(Rect<float>& bounds)
{
    std::vector<CQuadTreeSceneNode>& nodes = Map::CMapManager::GetSingleton()->GetScene()->GetQuadTreeNodes();
    if (nodes.empty())
        return false;
    bounds = nodes.front().GetBoundingRect();
    return true;
}

size_t PlayerCount()
{
    return CPlayerManager::GetSingleton()->GetPlayerCount();
}

IPlayerInput* PlayerInput(int number)
{
    CPlayer* player = CPlayerManager::GetSingleton()->GetPlayerByNumber(number);
    return player ? player->GetController() : nullptr;
}

void RelabelAbilityKeys(unsigned player)
{
    CLogic::GetSingleton()->GetGameScreens()->RelabelAbilityKeys(player);
}

bool InstallEngineHooks()
{
    CCamera::msWorld.mAddPlayerPositions = &AddPlayerPositions;
    CCamera::msWorld.mMapBounds = &MapBounds;
    CInputHandler::msPlayers.mPlayerCount = &PlayerCount;
    CInputHandler::msPlayers.mPlayerInput = &PlayerInput;
    System::Input::CBindManager::msRelabelAbilityKeys = &RelabelAbilityKeys;
    Map::IMapWorld::msWorld = &World::MapWorld();

    CResourceManager::RegisterKind("map", {&Make<Map::CMap>, &Cast<Map::CMap>});
    CResourceManager::RegisterKind("ability", {&Make<CAbility>, &Cast<CAbility>});
    CResourceManager::RegisterKind("template", {nullptr, &Cast<CPhysicalTemplate>});
    const struct
    {
        const char* type;
        IResource* (*make)();
    } templates[] = {
        {"lair", &Make<CLairTemplate>},
        {"enemy", &Make<CEnemyTemplate>},
        {"npc", &Make<CNPCTemplate>},
        {"bullet", &Make<CBulletTemplate>},
        {"wall", &Make<CWallTemplate>},
        {"player", &Make<CPlayerTemplate>},
        {"item", &Make<CItemTemplate>},
        {"door", &Make<CDoorTemplate>},
        {"obstacle", &Make<CObstacleTemplate>},
        {"hook", &Make<CHookTemplate>},
        // These lie among the templates but have loaders of their own: a template load passes over them.
        {"ability-tree", nullptr},
        {"trigger-effects", nullptr},
        {"droplist", nullptr},
        {"ability", nullptr},
    };
    for (const auto& kind : templates)
        CResourceManager::RegisterKind(std::string("template:") + kind.type, {kind.make, &Cast<CPhysicalTemplate>});
    return true;
}

} // namespace

// Named in the link of every program (CMakeLists.txt), so this file is never left out of the world's archive.
extern "C" const bool brannoc_world_engine_hooks = InstallEngineHooks();
