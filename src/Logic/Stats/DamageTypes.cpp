/*
 * Keeps two tables indexed by damage type, one of names and one of resistance aspects, and goes
 * between text, type and aspect through them. Parsing returns the matching slot itself as the
 * type, so both tables must stay in enumerator order. A value outside the tables gets an empty
 * name or noAspect.
 */
#include "Logic/Stats/DamageTypes.h"

#include <cstdio>

namespace DamageTypes {

const wchar_t* const damageTypeNames[damageTypesCount] = {L"physical",  L"fire",   L"ice",
                                                          L"lightning", L"poison", L"vorpal"};

namespace {

// Runs parallel to the names above: slot 1 pairs fire with fireresist.
const EAspect resistances[damageTypesCount] = {Aspects::physresist,      Aspects::fireresist,   Aspects::iceresist,
                                               Aspects::lightningresist, Aspects::poisonresist, Aspects::noAspect};

} // namespace

EDamageType ParseDamageType(const std::wstring& text)
{
    for (int i = 0; i < damageTypesCount; ++i)
        if (text == damageTypeNames[i])
            return static_cast<EDamageType>(i);
    if (!text.empty())
        fprintf(stderr, "Failed to parse damageType: %ls. Returning dtPhysical\n", text.c_str());
    return dtPhysical;
}

std::wstring DamageTypeName(EDamageType type)
{
    const int i = static_cast<int>(type);
    return i >= 0 && i < damageTypesCount ? damageTypeNames[i] : L"";
}

std::wstring AvailableDamageTypes()
{
    std::wstring names;
    for (int i = 0; i < damageTypesCount; ++i) {
        if (i > 0)
            names += L',';
        names += damageTypeNames[i];
    }
    return names;
}

EAspect ResistanceAspect(EDamageType type)
{
    // As an int, a stray value such as 6 can be tested against the table before it serves as an
    // index.
    const int i = static_cast<int>(type);
    if (i >= 0 && i < damageTypesCount)
        return resistances[i];
    fprintf(stderr, "[ERROR]unknown or unimplemented damage type: %d; returning noAspect as resistance aspect\n", i);
    return Aspects::noAspect;
}

} // namespace DamageTypes
