#pragma once
// The boss fights. A boss is an ordinary enemy of the current map that the manager traces with a trigger radius,
// the AI scheme of its fight and the playlist of its music. When no fight runs and a player comes closer to a
// traced boss than its radius, its fight starts: the music switches to its playlist, the boss gets its scheme
// and becomes the current boss, which the boss bar shows. The fight ends when the boss dies; its music plays on
// until the next map names its own. The map loader traces placed objects with a trigger radius, "set-boss" traces
// by hand and saved games re-create the traces with the same lines (SerializeLivingBosses). A switch to another map
// forgets the fight and the traces.
//
// One of the world's managers (CWorld); the game hooks it into its frame listeners (it also runs while input is
// suspended). The current boss is a weak reference: a boss destroyed by any means leaves no dangling pointer.

#include "Logic/CWorld.h"
#include "Platform/IFrameListener.h"
#include "Utils/Memory/CSafePtr.h"

#include <set>
#include <string>
#include <vector>

class CActor;
class CPhysical;
class CEnemy;

class CBossManager : public IFrameListener
{
public:
    // The world's boss fights (CWorld::Bosses).
    static CBossManager* GetSingleton() { return &CWorld::Get().Bosses(); }

    CBossManager() = default;

    // Called on every kill of an enemy; ends the fight when the enemy is the boss, and forgets its trace.
    void EnemyDied(CEnemy* enemy);

    CActor* GetBoss() const;
    void SetBoss(CActor* boss);
    // Makes the enemy the current boss at once, without the radius test, the music or the scheme.
    void StartBossFight(CEnemy* enemy);
    void StopBossFight() { mBoss.Reset(); }

    // A placed object that starts a boss fight when a player comes within radius tiles: its AI scheme and the
    // music of the fight.
    struct STraced
    {
        std::wstring mId;
        std::string mAI;
        float mRadius = 0.f;
        std::string mPlaylist;
    };
    void Trace(const std::wstring& id, const std::string& ai, float radius, const std::string& playlist);
    const std::vector<STraced>& GetTraced() const { return mTraced; }
    // No fight and no traces: another map was put in place.
    void Clear();

    // One "set-boss" line per traced boss: id, scheme, radius and playlist.
    std::string SerializeLivingBosses() const;

    // The trigger test: the first traced boss, in tracing order, with a player strictly within its radius.
    void FrameStarted(float secondsPassed) override;
    bool FramesDuringPause(EPauseVariant variant) override;

    unsigned mReportCount = 0;

private:
    // Starts the fight of the traced boss: its playlist, its scheme, then the fight.
    void StartTracedFight(const STraced& traced, CEnemy* enemy);

    // Weak: the boss may be destroyed while the fight runs.
    Memory::CSafePtr<CPhysical> mBoss;
    // By unique id: a traced object may be gone by the time a player comes near.
    std::vector<STraced> mTraced;
    // Traced ids already reported as naming no enemy: each is reported once.
    std::set<std::wstring> mReportedBadIds;
};
