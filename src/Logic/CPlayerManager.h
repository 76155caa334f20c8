#pragma once
// The registered players by number (0 and 1).

#include "Utils/CSingleton.h"

#include <cstddef>
#include <vector>

class CPlayer;

class CPlayerManager : public CSingleton<CPlayerManager>
{
public:
    CPlayerManager() = default;

    // Registers the player under the number, replacing a player registered under it before.
    void RegisterPlayer(CPlayer* player, unsigned number);
    // Takes the player off the list; a player that is not on it is reported.
    void UnregisterPlayer(CPlayer* player);
    // The first registered player with that number, or null.
    CPlayer* GetPlayerByNumber(int n);
    // Moves every other player next to player 0; returns the number of registered players.
    int MovePlayersToFirstPlayer();
    std::size_t GetPlayerCount() const { return mPlayers.size(); }

private:
    std::vector<CPlayer*> mPlayers;
};
