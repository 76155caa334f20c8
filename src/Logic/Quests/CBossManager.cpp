#include "Logic/Quests/CBossManager.h"

#include "Logic/CEnemy.h"

void CBossManager::EnemyDied(CEnemy* enemy)
{
    ++mReportCount;
    if (enemy && mBoss.Get() == static_cast<CActor*>(enemy))
        mBoss.Reset();
}

void CBossManager::Trace(const std::wstring& id, const std::string& ai, float radius, const std::string& playlist)
{
    mTraced.push_back({id, ai, radius, playlist});
}
