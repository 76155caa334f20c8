#include "Logic/CPlayerManager.h"

#include "Logic/CPlayer.h"

#include <cassert>
#include <cstddef>

void CPlayerManager::RegisterPlayer(CPlayer* player, unsigned number)
{
    assert(player != NULL && "player!=NULL");
    for (auto it = mPlayers.begin(); it != mPlayers.end(); ++it)
        if ((*it)->mNumber == int(number)) {
            (*it)->mNumber = -1;
            mPlayers.erase(it);
            break;
        }
    player->mNumber = int(number);
    mPlayers.push_back(player);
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
