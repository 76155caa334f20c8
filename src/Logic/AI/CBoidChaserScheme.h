#pragma once
// The flocking chaser ("boid-chaser"): every registered actor joins one flock. Each step an actor lets the
// melee-chaser scheme choose where to go (idle movement when it ordered no move), then bends that waypoint by
// weighted steering rules over its neighbours in the flock (chase the player, move like the others, keep to
// their centre, keep a safe distance) and away from nearby walls, doors and obstacles. The flock itself chases
// through an AI record of its own placed at its centre. With debug lines on, each actor's waypoint shows as a
// short-lived line ("red-line" near the flock's target, "blue-line" chasing, the default class idling).
//
// Created once by CAISchemeManager, which steps it and switches its debug lines ("show-boid-debug"); the AI
// controllers join it through RegisterAI. Neighbours are found through a grid of the members rebuilt once per
// flock step, so a large flock stays cheap. They are exactly those a walk over the whole flock finds: the test on
// each candidate is the exact one, and the grid's reach grows by how far any member has moved since the grid was
// built, which the scene bodies' move log tells (CSceneBody::WatchMoves).

#include "Logic/AI/CAIScheme.h"
#include "Logic/AI/CActorFlock.h"
#include "Map/CSceneBody.h"
#include "Utils/Vector2.h"

#include <cstdint>
#include <utility>
#include <vector>

class CActor;
class CPhysical;

class CBoidChaserScheme : public CAIScheme
{
public:
    static constexpr float RULE0_WEIGHT = 0.4f;
    static constexpr float RULE_WEIGHT = 0.2f;
    static constexpr float SAFE_DISTANCE_RADII = 2.5f;
    static constexpr float OBSTACLE_FACTOR = 2.5f;
    // An actor this close to the flock's target goes straight for it.
    static constexpr float BITE_RANGE = 1.f;
    // Walls, doors and obstacles.
    static constexpr int OBSTACLE_MASK = 64 | 256 | 2048;

    struct CActorFlockComparison
    {
        bool operator()(const CActorFlock* a, const CActorFlock* b) const { return a->GetAge() < b->GetAge(); }
    };

    CBoidChaserScheme();
    ~CBoidChaserScheme() override;
    CBoidChaserScheme(const CBoidChaserScheme&) = delete;
    CBoidChaserScheme& operator=(const CBoidChaserScheme&) = delete;

    void RegisterAI(Memory::CSafePtr<CActorAI> ai) override;
    void UnregisterAI(Memory::CSafePtr<CActorAI> ai) override;
    void Update(float dt) override;
    void UpdateAI(CActorAIData* ai, float dt) override;
    std::string GetName() const override { return "CBoidChaserScheme"; }
    void Init(CAISchemeManager& manager) override;

    void UpdateFlock(float dt, CActorFlock* flock);
    // The flock's members that steer the actor: alive, not itself, within twice its base radius, heading alike.
    void GetNeighbours(CActorAI* ai, std::vector<CActor*>& out);

    void Rule0_EatThePlayer(CActorAI* ai, Vector2f& point, float weight);
    void Rule1_MoveLikeOthers(CActorAI* ai, Vector2f& point, const std::vector<CActor*>& neighbours, float weight);
    void Rule2_BeInCenter(CActorAI* ai, Vector2f& point, const std::vector<CActor*>& neighbours, float weight);
    void Rule3_KeepSafeDistance(CActorAI* ai, Vector2f& point, const std::vector<CActor*>& neighbours, float weight,
                                float safeDistance);
    void Rule4_AvoidObstacles(CActorAI* ai, Vector2f& point, float weight, float factor);

    void SetDebugLines(bool on) { mDebugLines = on; }
    bool GetDebugLines() const { return mDebugLines; }
    CActorFlock& GetMainFlock() { return mMainFlock; }
    const std::vector<Memory::CSafePtr<CActorAI>>& GetRegisteredAIs() const { return mRegistered; }

private:
    // Members bucketed by grid cell, sorted by cell: a neighbour query reads the 3 x 3 cells around the actor.
    struct SMemberIndex
    {
        std::vector<std::pair<std::int64_t, int>> entries;
        // Where each column's entries start (column firstColumn + i at columnStart[i], the end last), so that a
        // query searches one column's run instead of the whole crowd; empty when the members lie too far apart
        // for such a table or below row zero.
        std::vector<std::uint32_t> columnStart;
        int firstColumn = 0;
        // The entries in member order and the counts of the two passes that sort them.
        std::vector<std::pair<std::int64_t, int>> unsorted;
        std::vector<std::uint32_t> counts;
        // Each member's actor as at the build, by member, and the flock's membership then: a query reads a crowd's
        // worth of entries, and reaching each actor through its AI would cost a second trip to memory for each one.
        std::vector<const CActor*> actors;
        const CActorFlock* builtForFlock = nullptr;
        unsigned builtForMembership = 0;
        float cell = 1.f;
        // Each member's position at the build, and the members by their scene body (sorted), so that the move log
        // finds them.
        std::vector<Vector2f> positions;
        std::vector<std::pair<std::uintptr_t, int>> byBody;
        // The farthest any member has moved since the build, as far as the move log has been read (logRead
        // entries): a query reaches that much further.
        float shift = 0.f;
        std::size_t logRead = 0;
        float builtAtAge = -1.f;
        std::size_t builtForCount = 0;
        std::size_t queriesSinceBuild = 0;
    };
    void BuildIndex(CActorFlock& flock);
    // Reads the moves logged since the last query into the index's shift.
    void ReadMoves(const std::vector<Memory::CSafePtr<CActorAI>>& members);
    // Sorts the unsorted entries into entries by cell, then member, and fills the column table; false (nothing
    // done) when the cells' rows or columns span too far for counting.
    bool SortByCounting(int firstColumn, int lastColumn, int firstRow, int lastRow);
    void DrawDebugLine(const char* primitiveClass, const Vector2f& from, const Vector2f& to, float dt);

    // A heap with the oldest flock on top; it holds the main flock only.
    std::vector<CActorFlock*> mFlocks;
    std::vector<Memory::CSafePtr<CActorAI>> mRegistered;
    CAIScheme* mMeleeChaser = nullptr;
    CAIScheme* mIdleMovement = nullptr;
    CActorFlock mMainFlock;
    bool mDebugLines = false;
    std::vector<CPhysical*> mObstacles;
    SMemberIndex mIndex;
    CSceneBody::SMoveLog mMoves;
    std::vector<CActor*> mNeighbours;
    std::vector<int> mCandidates;
};
