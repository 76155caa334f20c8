#pragma once
// The game's numeric rules: how much damage a resistance lets through, how a value given in data (an ability's
// damage, mana cost, cooldown) grows with its caster's level and attributes, and the level table (experience
// needed and skill points granted per level). Its constants come from one XML file ("data/rpg.xml" in the game).
// A plain class: the CRPGCalc singleton owns the game's one, tests build their own from a fixture.

#include "Logic/Stats/CAspectBatch.h"
#include "Logic/Stats/DamageTypes.h"

#include <cstdint>
#include <string>
#include <vector>

class CRPGRules
{
public:
    struct SLevelDescr
    {
        std::int32_t mReqXp;       // total experience a player must exceed to reach the level
        std::int32_t mAttrPoints;  // kept; no rule uses it
        std::int32_t mSkillPoints; // granted on reaching the level
    };

    // What levels outside the table answer: experience no player reaches, so levelling stops at the last level.
    static constexpr std::int32_t BEYOND_TABLE_XP = 1073741824;

    // Only the built-in level 1, factor 1 and reference value 0 until Load.
    CRPGRules();

    // Reads the file (root "root"). Every problem is reported and gets a default that keeps play going: a factor
    // that would divide by 0 (missing, 0, not finite) becomes 1, a reference value that would becomes 0.
    void Load(const std::string& path);

    float CalculateDamageAfterResistance(float amount, DamageTypes::EDamageType type, const CAspectBatch& values) const;
    float CalculateModifiedValue(float value, const CAspectBatch& values, int modifierFlags) const;
    // Level 1 is the first entry; level 0 and levels past the table get the beyond-table entry.
    const SLevelDescr* GetLevelDescr(unsigned level) const;

    float GetNormalisationFactor() const { return mNormalisationFactor; }
    size_t GetLevelCount() const { return mLevels.size(); }

private:
    float mLevelReferenceValue = 0.f;
    float mNormalisationFactor = 1.f;
    SLevelDescr mBeyondTableLevel{BEYOND_TABLE_XP, 0, 0};
    std::vector<SLevelDescr> mLevels;
};
