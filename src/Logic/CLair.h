#pragma once
// A lair: a stationary, destructible actor that spawns monsters from its enemy templates, in groups, at an average
// rate, while it holds fewer living spawnees than its limit, while its spawn point is free, while the map holds
// fewer monsters than its cap and, when the placement says so, only a fixed number of times. A blocking detector at
// the spawn point tells whether a player or a monster stands there. The monsters it spawns keep a reference to it
// (CActor::GetHomeLair), which the idle-movement and lair-guardian AI walk around; when the lair goes, they live on
// without a home.
//
// Made by the lair template, which sets the spawning values, adds the enemy types and calls Ready; a map's placement
// may limit its spawns. The physical manager owns it, its detector and its spawnees. Random draws come from the
// world's generator.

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

    // What the lair's template draws and reads for each lair.
    struct SSpawning
    {
        // Living spawnees at most.
        int limit = DEFAULT_SPAWN_LIMIT;
        // Monsters a second, on average.
        float rate = DEFAULT_SPAWN_RATE;
        // The spawn point's offset from the lair, turned with it.
        Vector2<float> offset{};
        std::string sound{};
        // Monsters a group; a group comes every grouping / rate seconds.
        int grouping = 0;
    };
    void SetSpawning(const SSpawning& spawning);
    int GetSpawnLimit() const { return mSpawnLimit; }
    float GetSpawnRate() const { return mSpawnRate; }
    const Vector2<float>& GetSpawnOffset() const { return mSpawnPosition; }
    int GetGrouping() const { return mGrouping; }
    // Wide enough for the largest of its enemy types.
    float GetSpawnRadius() const { return mSpawnRadius; }
    // Held by the resource registry.
    const std::vector<CPhysicalTemplate*>& GetEnemyTypes() const { return mEnemyTypes; }

    // Spawns left in total; -1 without limit (a map's placement sets it).
    int GetMonstersLeft() const { return mMonsterCount; }
    void SetMonstersLeft(int count) { mMonsterCount = count; }

    // Living spawnees, in spawn order, and how many of them count against the limit (one killed still counts
    // until it is deleted).
    const std::vector<CEnemy*>& GetSpawnees() const { return mSpawnees; }
    int GetSpawnedCount() const { return mSpawnedCount; }
    // Seconds towards the next group, which comes when it passes grouping / rate.
    float GetSpawnTimer() const { return mSpawnTimer; }
    void SetSpawnTimer(float seconds) { mSpawnTimer = seconds; }
    // Spawns still due in the current group.
    int GetGroupLeft() const { return mGroupLeft; }
    // Tells whether a player or a monster stands on the spawn point; null once destroyed.
    CDetector* GetBlockDetector() const { return mBlockDetector; }

private:
    // Whether the current map's cap on living monsters leaves room for one more.
    static bool MapHasRoom();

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
};
