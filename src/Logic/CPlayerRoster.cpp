/*
 * Keeps raw player pointers in registration order and runs each group operation as a pass over
 * that list. Registering and unregistering keep the list and the number stored in each player in
 * step, and lookups compare that stored number. List order matters as well as the number, because
 * both placing methods derive a player's offset from its index.
 */
#include "Logic/CPlayerRoster.h"

#include "Logic/CActorController.h"
#include "Logic/CPlayer.h"
#include "Logic/CPlayerController.h"
#include "Utils/Check.h"

#include <cstdio>

void CPlayerRoster::RegisterPlayer(CPlayer* player, unsigned number)
{
    BRANNOC_CHECK(player != nullptr && "player!=NULL");
    // Registering takes the number from whoever held it; the first registration of a number finds nobody and
    // says so, as unregistering an unknown player does.
    bool replaced = false;
    for (auto it = mPlayers.begin(); it != mPlayers.end(); ++it)
        if ((*it)->mNumber == int(number)) {
            (*it)->mNumber = -1;
            // Erasing invalidates the iterator, so the loop has to end right after it.
            mPlayers.erase(it);
            replaced = true;
            break;
        }
    if (!replaced)
        fprintf(stderr, "warning: CPlayerManager::UnregisterPlayer(CPlayer*) - player not found in mPlayer\n");
    player->mNumber = int(number);
    // A replacement joins at the end: with players 0 and 1 listed, registering a new player 0
    // leaves player 1 at index 0 and the new one at index 1.
    mPlayers.push_back(player);
}

void CPlayerRoster::UnregisterPlayer(CPlayer* player)
{
    BRANNOC_CHECK(player != nullptr && "player!=NULL");
    for (auto it = mPlayers.begin(); it != mPlayers.end(); ++it)
        if (*it == player) {
            player->mNumber = -1;
            mPlayers.erase(it);
            return;
        }
    fprintf(stderr, "warning: CPlayerManager::UnregisterPlayer(CPlayer*) - player not found in mPlayer\n");
}

CPlayer* CPlayerRoster::GetPlayerByNumber(int n) const
{
    for (CPlayer* player : mPlayers)
        if (player->mNumber == n)
            return player;
    return nullptr;
}

bool CPlayerRoster::IsRegistered(const CPhysical* physical) const
{
    if (!physical)
        return false;
    for (const CPlayer* player : mPlayers)
        if (static_cast<const CPhysical*>(player) == physical)
            return true;
    return false;
}

int CPlayerRoster::MovePlayersToFirstPlayer()
{
    // The count comes back even without a player 0, so it does not tell whether anyone was moved.
    if (const CPlayer* first = GetPlayerByNumber(0))
        for (size_t i = 0; i < mPlayers.size(); ++i)
            if (mPlayers[i]->mNumber != 0)
                mPlayers[i]->SetPosition(first->GetPosition() + Vector2<float>(0.1f * static_cast<float>(i), 0.f));
    return static_cast<int>(mPlayers.size());
}

void CPlayerRoster::PlaceAt(const Vector2<float>& position, int rotation)
{
    for (size_t i = 0; i < mPlayers.size(); ++i) {
        mPlayers[i]->SetPosition(position + Vector2<float>(0.5f * static_cast<float>(i), 0.f), true);
        // The facing is read back from the player below, so the controller gets what the player
        // actually stored.
        mPlayers[i]->SetRotation(rotation);
        // The controller steers from its own exact facing: left behind, the next turn would snap back to it.
        if (mPlayers[i]->GetController())
            mPlayers[i]->GetController()->mTrueRot = static_cast<float>(mPlayers[i]->GetRotation());
    }
}

void CPlayerRoster::SetGodMode(bool god)
{
    for (CPlayer* player : mPlayers)
        player->SetGodMode(god);
}

void CPlayerRoster::XPGained(float xp, bool ignoreSkillPoints, bool silent)
{
    if (mPlayers.empty())
        return;
    // The early return above keeps this from dividing by zero. With two players, 100 points give
    // 50 each, or 100 each with ignoreSkillPoints.
    const float share = ignoreSkillPoints ? xp : xp / static_cast<float>(mPlayers.size());
    for (CPlayer* player : mPlayers)
        player->XPGained(share, ignoreSkillPoints, silent);
}
