#pragma once
// The game's one set of role-playing rules, read from "data/rpg.xml" (the mod's copy first) when the world is
// made: actors' damage, players' experience and levels, computed values of abilities. One of the world's managers
// (CWorld), a thin one over CRPGRules, which holds the rules and which tests build directly. Nothing in it changes
// while the world runs.

#include "Logic/CWorld.h"
#include "Logic/Stats/CRPGRules.h"

class CRPGCalc
{
public:
    using SLevelDescr = CRPGRules::SLevelDescr;

    // The world's rules (CWorld::RpgCalc).
    static CRPGCalc* GetSingleton() { return &CWorld::Get().RpgCalc(); }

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
