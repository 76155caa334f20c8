/*
 * Tracks summons per summoner and marks them for deletion when they are replaced or their owner
 * goes; a null summoner changes nothing.
 */
#include "Logic/Effects/CSummonContainer.h"

#include "Logic/CActor.h"

#include <cstdio>

CSummonContainer::~CSummonContainer()
{
    for (SSummonedActor& entry : mSummoned)
        if (CActor* actor = entry.mActor.Get())
            actor->MarkForDelete();
}

void CSummonContainer::RegisteredSummoned(const std::vector<Memory::CSafePtr<CActor>>& summoned, CSummoner* summoner,
                                          float ttl)
{
    if (!summoner) {
        fprintf(stderr, "CSummonContainer::RegisterSummoned: summoner is NULL, aborting\n");
        return;
    }
    // Order does not matter, so a removed entry is overwritten by the last one. The index then
    // stays put, because the entry moved into its place has not been checked yet.
    for (std::size_t i = 0; i < mSummoned.size();) {
        if (mSummoned[i].mSummoner != summoner) {
            ++i;
            continue;
        }
        if (CActor* actor = mSummoned[i].mActor.Get())
            actor->MarkForDelete();
        mSummoned[i] = mSummoned.back();
        mSummoned.pop_back();
    }
    for (const Memory::CSafePtr<CActor>& actor : summoned)
        mSummoned.push_back(SSummonedActor{actor, summoner, ttl});
}
