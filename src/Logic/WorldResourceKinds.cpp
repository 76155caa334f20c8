/*
 * Registers pairs of function pointers with the resource manager under text keys: one makes a
 * default-constructed object of a class, the other recovers a class from an IResource pointer.
 * Both are stamped out from two small function templates. The object templates differ in their
 * maker but share the cast to CPhysicalTemplate.
 */
#include "Logic/WorldResourceKinds.h"

#include "Logic/Abilities/CAbility.h"
#include "Logic/CLogic.h"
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
#include "Map/CMap.h"
#include "ResourceManager/CResourceManager.h"

namespace {

using System::Resource::CResourceManager;

template <typename T> IResource* Make()
{
    return new T;
}

// Null when the resource is not a T. The void pointer holds the address of a T, so it must be cast
// back to that same T; for the template kinds that is CPhysicalTemplate, not the derived class.
template <typename T> void* Cast(IResource* resource)
{
    return dynamic_cast<T*>(resource);
}

} // namespace

namespace World {

void RegisterResourceKinds()
{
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
    };
    // The lair entry, for example, is registered under the key "template:lair".
    for (const auto& kind : templates)
        CResourceManager::RegisterKind(std::string("template:") + kind.type, {kind.make, &Cast<CPhysicalTemplate>});
}

} // namespace World
