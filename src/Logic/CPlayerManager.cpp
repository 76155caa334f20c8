#include "Logic/CPlayerManager.h"

CPlayer* CPlayerManager::GetPlayerByNumber(int)
{
    return nullptr;
}

int CPlayerManager::MovePlayersToFirstPlayer()
{
    return static_cast<int>(mPlayers.size());
}
