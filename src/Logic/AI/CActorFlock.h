#pragma once
// A flock of the "boid-chaser" scheme: its member AI controllers (weak pointers that read null once a member is
// destroyed), their centre and spread, its age, and an AI data record of its own with no controller, through
// which the melee-chaser scheme picks a target and a waypoint for the flock as a whole. Members refer back to it
// through their CActorAIData. The boid-chaser scheme owns its one flock and steps it once per logic step.

#include "Logic/AI/CActorAIData.h"
#include "Utils/Memory/CSafePtr.h"
#include "Utils/Vector2.h"

#include <vector>

class CActorAI;

class CActorFlock
{
public:
    CActorFlock();
    ~CActorFlock();
    CActorFlock(const CActorFlock&) = delete;
    CActorFlock& operator=(const CActorFlock&) = delete;

    // An AI already present is added again.
    void AddActor(Memory::CSafePtr<CActorAI> ai);
    // The last member takes the freed place.
    void RemoveActor(int index);
    // Ages the flock, drops destroyed members and recomputes centre and spread.
    void Update(float dt);
    void RecalculateParams();
    // Removes the members within 3 spreads of the centre; answers how many are left.
    int Trim();
    // Takes in every member of the other flock, which was made with new and is deleted here, and recomputes centre
    // and spread; the members refer to this flock afterwards. Null or this flock itself changes nothing.
    void Merge(CActorFlock* other);
    // A flock does not split: nothing happens, and no new flock comes of it (0).
    int Split();

    const Vector2f& GetCentre() const { return mCentre; }
    float GetSpread() const { return mSpread; }
    float GetAge() const { return mAge; }
    const std::vector<Memory::CSafePtr<CActorAI>>& GetMembers() const { return mMembers; }
    // Changes whenever a member is added or removed (not when a destroyed member's entry becomes empty): while it
    // stays, each entry holds the member it held, or nothing.
    unsigned GetMembership() const { return mMembership; }

    CActorAIData mAIData{nullptr};

private:
    std::vector<Memory::CSafePtr<CActorAI>> mMembers;
    Vector2f mCentre;
    float mSpread = 0.f;
    float mAge = 0.f;
    unsigned mMembership = 0;
};
