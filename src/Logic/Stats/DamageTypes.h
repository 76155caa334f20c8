#pragma once
// The kinds of damage and the resistance aspect that reduces each: "physical", "fire", "ice", "lightning",
// "poison", and "vorpal", which nothing resists. The effect parser reads the names, CRPGCalc the resistances.

#include "Logic/Stats/EAspect.h"

#include <string>

namespace DamageTypes {

enum EDamageType
{
    dtPhysical = 0,
    dtFire = 1,
    dtIce = 2,
    dtLightning = 3,
    dtPoison = 4,
    dtVorpal = 5,
};

constexpr int damageTypesCount = 6;

// Index = damage type.
extern const wchar_t* const damageTypeNames[damageTypesCount];

// The type named exactly by the text; physical otherwise, reported unless the text is empty.
EDamageType ParseDamageType(const std::wstring& text);
// The name of a type 0 to 5.
std::wstring DamageTypeName(EDamageType type);
// The six names in type order, joined by commas.
std::wstring AvailableDamageTypes();
// The aspect that resists the type; noAspect for vorpal and, reported, for a value that is no type.
EAspect ResistanceAspect(EDamageType type);

} // namespace DamageTypes
