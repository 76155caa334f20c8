#pragma once
// The game's one set of role-playing rules, read from "data/rpg.xml" (the mod's copy first) when the first user
// needs it: actors' damage, players' experience and levels, computed values of abilities. A thin singleton over
// CRPGRules, which holds the rules and which tests build directly.

#include "Logic/Stats/CRPGRules.h"
#include "Utils/CSingleton.h"

class CRPGCalc : public CSingleton<CRPGCalc>
{
public:
    using SLevelDescr = CRPGRules::SLevelDescr;

    static constexpr const char* RULES_FILE = "data/rpg.xml";

    CRPGCalc();

    float CalculateDamageAfterResistance(float amount, DamageTypes::EDamageType type, const CAspectBatch& values) const
    {
        return mRules.CalculateDamageAfterResistance(amount, type, values);
    }
    float CalculateModifiedValue(float value, const CAspectBatch& values, int modifierFlags) const
    {
        return mRules.CalculateModifiedValue(value, values, modifierFlags);
    }
    const SLevelDescr* GetLevelDescr(unsigned level) const { return mRules.GetLevelDescr(level); }

    const CRPGRules& GetRules() const { return mRules; }

private:
    CRPGRules mRules;
};
