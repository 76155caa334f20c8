#include "Logic/AI/CAISchemeManager.h"

#include "Logic/AI/CBoidChaserScheme.h"
#include "Logic/AI/CGenericCombatScheme.h"
#include "Logic/AI/CIdleMovementScheme.h"
#include "Logic/AI/CLairGuardianScheme.h"
#include "Logic/AI/CMeleeChaserScheme.h"
#include "Logic/AI/CQuickChaserScheme.h"
#include "Logic/AI/CRangedCasterScheme.h"
#include "Logic/AI/CStupidChaserScheme.h"
#include "Logic/AI/CTurningScheme.h"
#include "Logic/AI/CWandererScheme.h"
#include "Logic/IGameHost.h"
#include "Utils/Check.h"

#include <cstdio>

namespace {

struct SSchemeEntry
{
    const wchar_t* name;
    CAIScheme* (*create)();
};

template <typename T> CAIScheme* Make()
{
    return new T;
}

// Registration order; the quickchaser's construction builds the shared flow fields.
const SSchemeEntry SCHEMES[] = {
    {L"wanderer", Make<CWandererScheme>},          {L"stupidchaser", Make<CStupidChaserScheme>},
    {L"quickchaser", Make<CQuickChaserScheme>},    {L"lair-guardian", Make<CLairGuardianScheme>},
    {L"ranged-caster", Make<CRangedCasterScheme>}, {L"melee-chaser", Make<CMeleeChaserScheme>},
    {L"boid-chaser", Make<CBoidChaserScheme>},     {L"generic-combat", Make<CGenericCombatScheme>},
    {L"idle-movement", Make<CIdleMovementScheme>}, {L"turning-only", Make<CTurningScheme>},
};

} // namespace

void CAISchemeManager::HookFrameListener(IFrameListener* listener)
{
    World::IGameHost::Get().AddAIFrameListener(listener);
}

void CAISchemeManager::UnhookFrameListener(IFrameListener* listener)
{
    World::IGameHost::Get().RemoveFrameListener(listener);
}

void CAISchemeManager::MakeSchemes()
{
    if (mMade)
        return;
    // Set first: a scheme made here that asked for another would otherwise start a second round.
    mMade = true;
    // The registry comes into being here for the game, so it says so as its constructor would.
    fprintf(stderr, "CAISchemeManager::CAISchemeManager()\n");
    for (const SSchemeEntry& entry : SCHEMES) {
        mOwned.emplace_back(entry.create());
        RegisterScheme(entry.name, mOwned.back().get());
    }
    for (auto& [name, scheme] : mSchemes)
        scheme->Init(*this);
    HookFrameListener(this);
}

CAISchemeManager::~CAISchemeManager()
{
    fprintf(stderr, "CAISchemeManager::~CAISchemeManager()\n");
    if (mMade)
        UnhookFrameListener(this);
    // The world's physicals, whose controllers point at the schemes, went before. The flow fields leave the loop
    // with the "quickchaser" scheme.
    mSchemes.clear();
    mOwned.clear();
}

void CAISchemeManager::RegisterScheme(const std::wstring& name, CAIScheme* scheme)
{
    BRANNOC_CHECK(mSchemes.count(name) == 0 && "schemes.count(name) == 0");
    mSchemes[name] = scheme;
}

void CAISchemeManager::UnregisterScheme(const std::wstring& name)
{
    // Made first, so that a later first request does not register the name again.
    MakeSchemes();
    BRANNOC_CHECK(mSchemes.count(name) > 0 && "schemes.count(name) > 0");
    mSchemes.erase(name);
}

CAIScheme* CAISchemeManager::GetScheme(const std::wstring& name)
{
    MakeSchemes();
    const auto it = mSchemes.find(name);
    return it == mSchemes.end() ? nullptr : it->second;
}

std::size_t CAISchemeManager::GetSchemeCount()
{
    MakeSchemes();
    return mSchemes.size();
}

void CAISchemeManager::SetBoidDebug(bool on)
{
    if (auto* boids = dynamic_cast<CBoidChaserScheme*>(GetScheme(L"boid-chaser")))
        boids->SetDebugLines(on);
}

void CAISchemeManager::FrameStarted(float dt)
{
    for (auto& [name, scheme] : mSchemes)
        scheme->Update(dt);
}
