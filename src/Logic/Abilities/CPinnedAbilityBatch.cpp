#include "Logic/Abilities/CPinnedAbilityBatch.h"

#include <unordered_set>

namespace {

std::uint64_t nextGeneration = 1;

std::unordered_set<std::uint64_t>& LiveGenerations()
{
    static std::unordered_set<std::uint64_t> live;
    return live;
}

} // namespace

CPinnedAbilityBatch::CPinnedAbilityBatch(CPlayer* player) : mPlayer(player), mGeneration(nextGeneration++)
{
    LiveGenerations().insert(mGeneration);
}

CPinnedAbilityBatch::~CPinnedAbilityBatch()
{
    LiveGenerations().erase(mGeneration);
}

bool CPinnedAbilityBatch::IsAlive(std::uint64_t generation)
{
    return LiveGenerations().count(generation) != 0;
}
