#pragma once
// The boss fights: which enemy is the boss of the running fight, its music and the boss bar. A singleton created
// on first use; every killed enemy reports to it and ends the fight when it is the boss. Until the fights are
// built it only counts the reports, keeps the traced objects and forgets the boss when it dies.

#include "Utils/CSingleton.h"
#include "Utils/Memory/CSafePtr.h"

#include <string>
#include <vector>

class CActor;
class CEnemy;

class CBossManager : public CSingleton<CBossManager>
{
public:
    CBossManager() = default;

    // Called on every kill of an enemy; ends the fight when the enemy is the boss.
    void EnemyDied(CEnemy* enemy);

    CActor* GetBoss() const { return mBoss.Get(); }
    void SetBoss(CActor* boss) { mBoss = boss; }

    // A placed object that starts a boss fight when a player comes within radius tiles: its AI scheme and the
    // music of the fight.
    struct STraced
    {
        std::wstring mId;
        std::string mAI;
        float mRadius = 0.f;
        std::string mPlaylist;
    };
    void Trace(const std::wstring& id, const std::string& ai, float radius, const std::string& playlist);
    const std::vector<STraced>& GetTraced() const { return mTraced; }

    unsigned mReportCount = 0;

private:
    // Weak: the boss may be destroyed while the fight runs.
    Memory::CSafePtr<CActor> mBoss;
    // By unique id: a traced object may be gone by the time a player comes near.
    std::vector<STraced> mTraced;
};
