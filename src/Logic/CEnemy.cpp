#include "Logic/CEnemy.h"

#include "Logic/AI/CActorAI.h"
#include "Logic/CBestiary.h"
#include "Logic/Items/CDropManager.h"
#include "Logic/Quests/CBossManager.h"

namespace {

// The chance in percent that a killed enemy drops an item.
constexpr int DROP_CHANCE = 10;

} // namespace

CEnemy::CEnemy(const std::wstring& id) : CActor(id)
{
    mController = new CActorAI(this);
}

CActorAI* CEnemy::GetAI()
{
    return static_cast<CActorAI*>(mController);
}

void CEnemy::Update(float dt)
{
    mController->Update(dt);
    CActor::Update(dt);
}

void CEnemy::Kill()
{
    // A killed enemy has reported its death once: a second blow gives nothing more. One marked for deletion without
    // dying (annihilated, destroyed) gives nothing at all.
    if (mKilled || IsMarkedForDelete())
        return;
    CDropManager::GetSingleton()->DropItemAt(GetPosition(), DROP_CHANCE);
    CBossManager::GetSingleton()->EnemyDied(this);
    CBestiary::GetSingleton()->EnableMonster(this);
    CActor::Kill();
}
