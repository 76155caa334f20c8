#pragma once
// A lair: a stationary, destructible actor that spawns monsters from its enemy templates, in groups, at an average
// rate, while it holds fewer living spawnees than its limit, while its spawn point is free, while the map holds
// fewer monsters than its cap and, when the placement says so, only a fixed number of times. A blocking detector at
// the spawn point tells whether a player or a monster stands there. The monsters it spawns keep a reference to it
// (CActor::GetHomeLair), which the idle-movement and lair-guardian AI walk around; when the lair goes, they live on
// without a home.
//
// Made by the lair template, which sets the spawning values, adds the enemy types and calls Ready; the physical
// manager owns it, its detector and its spawnees. Random draws use the C library's rand().

#include "Logic/CActor.h"

#include <string>
#include <vector>

class CDetector;
class CEnemy;
class CPhysicalTemplate;

class CLair : public CActor
{
public:
    static constexpr int DEFAULT_SPAWN_LIMIT = 15;
    static constexpr float DEFAULT_SPAWN_RATE = 0.2f;

    explicit CLair(const std::wstring& id = L"");
    ~CLair() override;

    void Update(float dt) override;

    // Appends the template of that file when the registry can load it; the spawn radius grows to its largest
    // radius.
    void AddEnemyType(const std::string& file);
    // Restarts the timer towards the next group at a random point within half a period of 0.
    void Ready();
    // One enemy at the spawn point, or null without enemy types.
    CEnemy* Spawn();
    // Forgets a spawnee that is being destroyed.
    void RemoveSpawnee(CPhysical* dying);

    // The spawn point: the offset turned with the lair, from its position.
    Vector2<float> GetSpawnPoint() const;

    static void SpawneeDeath(CPhysical* dying, void* callee, void* data);
    static void DetectorDestroyed(CPhysical* dying, void* callee, void* data);

    int mSpawnLimit = DEFAULT_SPAWN_LIMIT;
    int mSpawnedCount = 0;
    float mSpawnRate = DEFAULT_SPAWN_RATE;
    float mSpawnTimer = 0.f;
    Vector2<float> mSpawnPosition;
    std::string mSpawnSound;
    float mSpawnRadius = 0.f;
    // Spawns left in total; -1 without limit.
    int mMonsterCount = -1;
    int mGrouping = 0;
    // Owned by the physical manager; cleared when it is destroyed.
    CDetector* mBlockDetector = nullptr;
    // Held by the resource registry.
    std::vector<CPhysicalTemplate*> mEnemyTypes;
    // Living spawnees, in spawn order.
    std::vector<CEnemy*> mSpawnees;
    // Spawns still due in the current group.
    int mGroupLeft = 0;

private:
    // Whether the current map's cap on living monsters leaves room for one more.
    static bool MapHasRoom();
};
