#pragma once
// The player manager, one of the world's managers (CWorld): owns the roster of registered players (Logic/CPlayerRoster)
// and hands its operations on, as the audio manager owns its players. The options, the input handler, the camera and
// the players themselves reach the roster through it; tests of the roster build a CPlayerRoster directly.

#include "Logic/CWorld.h"
#include "Logic/CPlayerRoster.h"

#include <cstddef>
#include <string>

class CPlayerManager
{
public:
    // The world's players (CWorld::Players).
    static CPlayerManager* GetSingleton() { return &CWorld::Get().Players(); }

    CPlayerManager();
    ~CPlayerManager();
    CPlayerManager(const CPlayerManager&) = delete;
    CPlayerManager& operator=(const CPlayerManager&) = delete;

    CPlayerRoster& GetRoster() { return mRoster; }

    static constexpr unsigned PLAYER_COUNT = 2;
    // Creates player n (0 or 1) from "data/player/player" + n + ".xml" under the id "player" + n and registers it.
    // A player n that exists is unregistered and destroyed first, and its id freed, so that the new player gets
    // the id and later lines addressed to it reach the new one. Null with a message for another number, a
    // missing template or a template of another kind.
    CPlayer* LoadPlayer(unsigned number);
    static std::string GetPlayerFile(unsigned number);

    void RegisterPlayer(CPlayer* player, unsigned number) { mRoster.RegisterPlayer(player, number); }
    void UnregisterPlayer(CPlayer* player) { mRoster.UnregisterPlayer(player); }
    CPlayer* GetPlayerByNumber(int n) const { return mRoster.GetPlayerByNumber(n); }
    // True when the physical is one of the registered players (the very object, not one of the same id).
    bool VerifyKnownPhysical(CPhysical* physical) const { return mRoster.IsRegistered(physical); }
    int MovePlayersToFirstPlayer() { return mRoster.MovePlayersToFirstPlayer(); }
    void SetGodMode(bool god) { mRoster.SetGodMode(god); }
    std::size_t GetPlayerCount() const { return mRoster.GetPlayerCount(); }
    // Shares experience among the registered players (each gets all of it with ignoreSkillPoints).
    void XPGained(float xp, bool ignoreSkillPoints, bool silent) { mRoster.XPGained(xp, ignoreSkillPoints, silent); }

private:
    CPlayerRoster mRoster;
    std::size_t mGoneSubscription;
};
