#include "Logic/CPlayerManager.h"

#include "Logic/CPlayer.h"
#include "Utils/Check.h"

#include <cstddef>
#include <cstdio>

void CPlayerManager::RegisterPlayer(CPlayer* player, unsigned number)
{
    BRANNOC_CHECK(player != NULL && "player!=NULL");
    for (auto it = mPlayers.begin(); it != mPlayers.end(); ++it)
        if ((*it)->mNumber == int(number)) {
            (*it)->mNumber = -1;
            mPlayers.erase(it);
            break;
        }
    player->mNumber = int(number);
    mPlayers.push_back(player);
}

void CPlayerManager::UnregisterPlayer(CPlayer* player)
{
    BRANNOC_CHECK(player != NULL && "player!=NULL");
    for (auto it = mPlayers.begin(); it != mPlayers.end(); ++it)
        if (*it == player) {
            player->mNumber = -1;
            mPlayers.erase(it);
            return;
        }
    fprintf(stderr, "warning: CPlayerManager::UnregisterPlayer(CPlayer*) - player not found in mPlayer\n");
}

CPlayer* CPlayerManager::GetPlayerByNumber(int n)
{
    for (CPlayer* player : mPlayers)
        if (player->mNumber == n)
            return player;
    return nullptr;
}

int CPlayerManager::MovePlayersToFirstPlayer()
{
    return static_cast<int>(mPlayers.size());
}
