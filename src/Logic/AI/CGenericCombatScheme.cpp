/*
 * Writes the nearest player in range into the record's mTarget, which a scheme run afterwards,
 * such as the melee chaser, reads to decide between chasing and idling.
 */
#include "Logic/AI/CGenericCombatScheme.h"

#include "Logic/AI/CActorAIData.h"
#include "Logic/CPlayer.h"
#include "Logic/CPlayerManager.h"
#include "Utils/AIGeometry.h"
#include "Utils/Check.h"

void CGenericCombatScheme::UpdateAI(CActorAIData* ai, float)
{
    BRANNOC_CHECK(ai != nullptr);
    CPlayerManager* players = CPlayerManager::GetSingleton();
    const int count = int(players->GetPlayerCount());
    const Vector2f position = ai->GetPosition();
    float best = NO_TARGET_DISTANCE;
    CPlayer* chosen = nullptr;
    for (int number = 0; number < count; ++number) {
        CPlayer* player = players->GetPlayerByNumber(number);
        if (!player)
            continue;
        const float distance = AIGeometry::Length(player->GetPosition() - position);
        if (distance < best) {
            best = distance;
            chosen = player;
        }
    }
    // Written on every run, so with no player in range the old target is cleared to null.
    ai->mTarget = chosen;
}
