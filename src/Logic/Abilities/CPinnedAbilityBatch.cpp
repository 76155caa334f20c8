/*
 * Finds the levels of exported abilities by a hash of tree code and ability code, and puts such a
 * level into a new execution context. Each batch also keeps a number of its own in a shared set
 * while it exists, so IsAlive can tell from the number alone whether the batch is still there.
 */
#include "Logic/Abilities/CPinnedAbilityBatch.h"

#include "Logic/CActor.h"
#include "Logic/Effects/CExecutionContext.h"

#include <cmath>

#include <unordered_set>

namespace {

// Counts up and is not reused, so a batch built at the address of a destroyed one has another
// number.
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

int CPinnedAbilityBatch::GetHash(const std::string& treeCode, const std::string& abilityCode)
{
    // For "ab" and "c": (97 * 1) ^ (98 * 2) = 165, then 165 ^ 99 = 198. The multiplier runs 1, 2,
    // 4, 8 and restarts with each code; the signed char cast gives bytes above 127 the same
    // negative value on every platform.
    int hash = 0;
    for (const std::string* code : {&treeCode, &abilityCode})
        for (std::size_t i = 0; i < code->size(); ++i)
            hash ^= static_cast<int>(static_cast<signed char>((*code)[i])) * (1 << (i % 4));
    return hash;
}

CPinnedAbilityBatch::SExportedAbility* CPinnedAbilityBatch::GetByHash(int hash)
{
    for (SExportedAbility& entry : mExportedAbilities)
        if (entry.mHash == hash)
            return &entry;
    return nullptr;
}

int CPinnedAbilityBatch::GetAbilityLevel(const std::string& treeCode, const std::string& abilityCode)
{
    const SExportedAbility* entry = GetByHash(GetHash(treeCode, abilityCode));
    // Levels are small; a value that is not one reads 0.
    if (!entry || !std::isfinite(entry->mLevel) || std::fabs(entry->mLevel) > 1e6)
        return 0;
    // The range test has to come first, as converting a NaN or a value beyond int is undefined.
    // The fraction is cut off: 2.9 reads 2.
    return static_cast<int>(entry->mLevel);
}

CExecutionContext* CPinnedAbilityBatch::MorphContext(const std::string& treeCode, const std::string& abilityCode,
                                                     Memory::RefCntPtr<CExecutionContext> context)
{
    CActor* caster = context ? context->GetCaster() : nullptr;
    return CExecutionContext::Alloc(caster, caster, GetAbilityLevel(treeCode, abilityCode), this);
}
