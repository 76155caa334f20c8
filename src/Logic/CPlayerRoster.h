#pragma once
// The registered players by number (0 and 1): a plain list that the player manager owns and that tests build on
// their own. A player's number lives in the player (CPlayer::mNumber) and is written only here. The roster does
// not own the players; a player leaves it when it is destroyed.

#include "Utils/Vector2.h"

#include <cstddef>
#include <vector>

class CPhysical;
class CPlayer;

class CPlayerRoster
{
public:
    // Registers the player under the number, replacing a player registered under it before (that one's number
    // becomes -1). A null player is a broken invariant and stops the program.
    void RegisterPlayer(CPlayer* player, unsigned number);
    // Takes the player off the list; a player that is not on it is reported.
    void UnregisterPlayer(CPlayer* player);
    // The first registered player with that number, or null.
    CPlayer* GetPlayerByNumber(int n) const;
    // Whether that very object is one of the registered players (null is not).
    bool IsRegistered(const CPhysical* physical) const;
    // Places every other player at player 0, a tenth of a tile to the right per place in the list (facing kept);
    // returns the number of registered players. Nothing without player 0.
    int MovePlayersToFirstPlayer();
    // Places the players side by side at a map region: each half a tile to the right of the one before it in the
    // list, all facing the rotation (degrees).
    void PlaceAt(const Vector2<float>& position, int rotation);
    // The same god mode for every registered player.
    void SetGodMode(bool god);
    std::size_t GetPlayerCount() const { return mPlayers.size(); }
    // Each registered player in order gets its share: all of it with ignoreSkillPoints, else an equal part.
    void XPGained(float xp, bool ignoreSkillPoints, bool silent);

private:
    std::vector<CPlayer*> mPlayers;
};
