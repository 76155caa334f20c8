#pragma once
// The boss fights: which enemy is the boss of the running fight, its music and the boss bar. A singleton created
// on first use; every killed enemy reports to it and ends the fight when it is the boss. Until the fights are
// built it only counts the reports and forgets the boss when it dies.

#include "Utils/CSingleton.h"
#include "Utils/Memory/CSafePtr.h"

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

    unsigned mReportCount = 0;

private:
    // Weak: the boss may be destroyed while the fight runs.
    Memory::CSafePtr<CActor> mBoss;
};
