#include "Logic/CBestiary.h"

#include "Logic/CEnemy.h"
#include "Logic/Factory/CActorTemplate.h"

bool CBestiary::EnableMonster(const CActorTemplate* monster)
{
    return monster && mMonsters.insert(monster->mFileName).second;
}

bool CBestiary::EnableMonster(const CEnemy* enemy)
{
    return enemy && EnableMonster(dynamic_cast<const CActorTemplate*>(enemy->mTemplate));
}
