/*
 * Keeps a player's exported ability levels current and answers lookups by tree and ability code.
 * Init stores the list and computes the hashes, and Update then copies levels from the player's
 * owned abilities into the entries, in place, so expressions bound to those doubles see a change
 * without rebinding. A set of live generation numbers, entered at construction and left at
 * destruction, lets others ask whether a batch still exists without touching its memory.
 */
#include "Logic/Effects/CPinnedAbilityBatch.h"

#include "Logic/CPlayer.h"
#include "Logic/Effects/CExecutionContext.h"
#include "Logic/Effects/SAbilityInstance.h"

#include <cmath>

#include <unordered_set>
#include <utility>

namespace {

// Starts at 1, which leaves 0 free to mean no batch.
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

// Characters are weighted 1, 2, 4, 8 by position, restarting for each code, and combined by XOR.
// For "ab" and "c": 97 ^ 196 ^ 99 = 198. Swapping the two codes gives the same hash, which is why
// Find compares the strings too. The signed char cast keeps the result the same on platforms where
// plain char is unsigned.
int CPinnedAbilityBatch::GetHash(const std::string& treeCode, const std::string& abilityCode)
{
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

CPinnedAbilityBatch::SExportedAbility* CPinnedAbilityBatch::Find(const std::string& treeCode,
                                                                 const std::string& abilityCode)
{
    const int hash = GetHash(treeCode, abilityCode);
    for (SExportedAbility& entry : mExportedAbilities)
        if (entry.mHash == hash && entry.mTreeCode == treeCode && entry.mAbilityCode == abilityCode)
            return &entry;
    return nullptr;
}

CAbility* CPinnedAbilityBatch::GetAbility(const std::string& treeCode, const std::string& abilityCode)
{
    const SExportedAbility* entry = Find(treeCode, abilityCode);
    return entry ? entry->mAbility : nullptr;
}

void CPinnedAbilityBatch::Init(std::vector<SExportedAbility> exported)
{
    if (mInitialised)
        return;
    mExportedAbilities = std::move(exported);
    for (SExportedAbility& entry : mExportedAbilities)
        entry.mHash = GetHash(entry.mTreeCode, entry.mAbilityCode);
    // Must be set before Update, which returns at once while the flag is false.
    mInitialised = true;
    Update();
}

void CPinnedAbilityBatch::Update()
{
    if (!mInitialised || !mPlayer)
        return;
    const std::vector<SAbilityInstance>& owned = mPlayer->GetAbilities();
    for (SExportedAbility& entry : mExportedAbilities) {
        for (std::size_t i = 0; entry.mAbility && i < owned.size(); ++i)
            if (owned[i].mAbility == entry.mAbility) {
                entry.mInstanceIndex = static_cast<std::int32_t>(i);
                break;
            }
        // An index the list no longer holds reads as not owned.
        const bool owns = entry.mInstanceIndex >= 0 && std::size_t(entry.mInstanceIndex) < owned.size();
        // The double is overwritten and not moved; expressions hold its address.
        entry.mLevel = owns ? owned[std::size_t(entry.mInstanceIndex)].mLevel : 0.0;
    }
}

int CPinnedAbilityBatch::GetAbilityLevel(const std::string& treeCode, const std::string& abilityCode)
{
    const SExportedAbility* entry = Find(treeCode, abilityCode);
    // Levels are small; a value that is not one reads 0.
    if (!entry || !std::isfinite(entry->mLevel) || std::fabs(entry->mLevel) > 1e6)
        return 0;
    // The range check above keeps this cast defined; a level of 2.9 gives 2.
    return static_cast<int>(entry->mLevel);
}

CExecutionContext* CPinnedAbilityBatch::MorphContext(const std::string& treeCode, const std::string& abilityCode,
                                                     Memory::RefCntPtr<CExecutionContext> context)
{
    CActor* caster = context ? context->GetCaster() : nullptr;
    return CExecutionContext::Alloc(caster, caster, GetAbilityLevel(treeCode, abilityCode), this);
}
