#pragma once
// The summons of one actor, by the summoner that made them: a new summoning by the same summoner first removes
// that summoner's earlier summons, and every summon still alive is removed when the actor goes. Every actor embeds
// one and points its physical base at it. Summons are held weakly: one that died reads null.

#include "Utils/Memory/CSafePtr.h"

#include <vector>

class CActor;
class CSummoner;

class CSummonContainer
{
public:
    struct SSummonedActor
    {
        Memory::CSafePtr<CActor> mActor;
        // Not owned: summoners live as long as the compiled effects.
        CSummoner* mSummoner = nullptr;
        // Recorded only: summons do not expire by time.
        float mTtl = 0.f;
    };

    explicit CSummonContainer(CActor* owner) : mOwner(owner) {}
    ~CSummonContainer();
    CSummonContainer(const CSummonContainer&) = delete;
    CSummonContainer& operator=(const CSummonContainer&) = delete;

    // Removes what the summoner summoned before (the living ones are marked for deletion), then keeps the new ones.
    void RegisteredSummoned(const std::vector<Memory::CSafePtr<CActor>>& summoned, CSummoner* summoner, float ttl);

    CActor* mOwner;
    std::vector<SSummonedActor> mSummoned;
};
