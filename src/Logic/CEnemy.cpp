#include "Logic/CEnemy.h"

#include "Logic/AI/CActorAI.h"
#include "Logic/CBestiary.h"
#include "Logic/Items/CDropManager.h"
#include "Logic/Quests/CBossManager.h"

namespace {

// The level of the drops of every killed enemy: items up to it may drop.
constexpr unsigned DROP_LEVEL = 10;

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
    // One marked for deletion without dying (annihilated, destroyed) gives nothing at all.
    if (!mKilled && IsMarkedForDelete())
        return;
    // A blow to a dying enemy drops nothing more; the boss manager and the bestiary hear of it again, which changes
    // nothing there, and the actor gives its experience and score once.
    if (!mKilled)
        CDropManager::GetSingleton()->DropItemAt(GetPosition(), DROP_LEVEL);
    CBossManager::GetSingleton()->EnemyDied(this);
    CBestiary::GetSingleton()->EnableMonster(this);
    CActor::Kill();
}
