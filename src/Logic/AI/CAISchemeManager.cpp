#include "Logic/AI/CAISchemeManager.h"

namespace {

const wchar_t* const SCHEME_NAMES[] = {L"wanderer",      L"stupidchaser", L"quickchaser", L"lair-guardian",
                                       L"ranged-caster", L"melee-chaser", L"boid-chaser", L"generic-combat",
                                       L"idle-movement", L"turning-only"};

} // namespace

CAISchemeManager::CAISchemeManager()
{
    for (const wchar_t* name : SCHEME_NAMES)
        RegisterScheme(std::make_unique<CAIScheme>(name));
}

CAIScheme* CAISchemeManager::GetScheme(const std::wstring& name)
{
    const auto it = mSchemes.find(name);
    return it == mSchemes.end() ? nullptr : it->second.get();
}

void CAISchemeManager::RegisterScheme(std::unique_ptr<CAIScheme> scheme)
{
    const std::wstring name = scheme->GetName();
    mSchemes[name] = std::move(scheme);
}
