#pragma once
// Publishes, for one player, the current levels of the abilities its ability trees export, each in a double that
// stays at one place for the player's whole life, so that the expressions of computed values bind an export name
// to it once and read the current level at every evaluation. Each player owns one; the player's execution
// contexts carry a pointer to it.
//
// Every batch gets a generation number that no other batch ever shares, so an expression bound to a batch that
// is gone is never mistaken for one bound to a new batch at the same address. Init takes the list once, as the
// player reads it from its bound trees; Update refreshes the levels after every change of the player's abilities.

#include <cstdint>
#include <string>
#include <vector>

class CAbility;
class CExecutionContext;
class CPlayer;

namespace Memory {
template <typename T> class RefCntPtr;
}

class CPinnedAbilityBatch
{
public:
    struct SExportedAbility
    {
        std::int32_t mHash = 0;
        CAbility* mAbility = nullptr;
        std::string mTreeCode;
        std::string mAbilityCode;
        std::int32_t mInstanceIndex = -1;
        double mLevel = 0.0;
        // The variable name in expressions; empty: not published.
        std::string mExportName;
    };

    explicit CPinnedAbilityBatch(CPlayer* player);
    ~CPinnedAbilityBatch();
    CPinnedAbilityBatch(const CPinnedAbilityBatch&) = delete;
    CPinnedAbilityBatch& operator=(const CPinnedAbilityBatch&) = delete;

    // Keeps the exported abilities (trees in binding order, nodes in file order) with their hashes, then Update;
    // nothing once initialised.
    void Init(std::vector<SExportedAbility> exported);
    // Refreshes the owned instance and the level of every entry; nothing before Init.
    void Update();

    std::uint64_t GetGeneration() const { return mGeneration; }
    // Whether the batch of that generation still exists.
    static bool IsAlive(std::uint64_t generation);

    // The hash of a tree code and an ability code: different pairs may share one, and a lookup takes the first
    // entry with the hash.
    static int GetHash(const std::string& treeCode, const std::string& abilityCode);
    // The first entry, in list order, with that hash, whatever its codes; null when none.
    SExportedAbility* GetByHash(int hash);
    // The entry of exactly that pair: the hash finds the candidates and both codes must match, so two pairs that
    // share a hash never read each other's level. Null when none.
    SExportedAbility* Find(const std::string& treeCode, const std::string& abilityCode);
    // The level of the exported ability, cut toward zero; 0 when there is none.
    int GetAbilityLevel(const std::string& treeCode, const std::string& abilityCode);
    // The exported node's ability, or null.
    CAbility* GetAbility(const std::string& treeCode, const std::string& abilityCode);
    // A new context, not yet counted, for the caster of the given one at the exported ability's level, with this
    // batch: "inject" runs its effect with it.
    CExecutionContext* MorphContext(const std::string& treeCode, const std::string& abilityCode,
                                    Memory::RefCntPtr<CExecutionContext> context);

    bool mInitialised = false;
    // Never grows or shrinks once built: expressions keep the address of each entry's level.
    std::vector<SExportedAbility> mExportedAbilities;
    CPlayer* mPlayer;

private:
    std::uint64_t mGeneration;
};
