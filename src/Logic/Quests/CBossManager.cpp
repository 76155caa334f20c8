#include "Logic/Quests/CBossManager.h"

#include "Logic/CEnemy.h"

void CBossManager::EnemyDied(CEnemy* enemy)
{
    ++mReportCount;
    if (enemy && mBoss.Get() == static_cast<CActor*>(enemy))
        mBoss.Reset();
}
