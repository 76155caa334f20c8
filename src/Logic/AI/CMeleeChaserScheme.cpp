/*
 * Runs each update in a fixed order: idling that is to be kept up ends it early, otherwise a
 * target is chosen and then one part, the chaser or idling, moves the record.
 */
#include "Logic/AI/CMeleeChaserScheme.h"

#include "Logic/AI/CAISchemeManager.h"
#include "Logic/AI/CompositeRules.h"
#include "Utils/Check.h"

void CMeleeChaserScheme::Init(CAISchemeManager& manager)
{
    mGenericCombat = manager.GetScheme(L"generic-combat");
    mIdleMovement = manager.GetScheme(L"idle-movement");
    mQuickChaser = manager.GetScheme(L"quickchaser");
}

void CMeleeChaserScheme::RegisterAI(Memory::CSafePtr<CActorAI> ai)
{
    // The parts are null until Init has looked them up, so a registration before that reaches none
    // of them.
    for (CAIScheme* part : {mGenericCombat, mIdleMovement, mQuickChaser})
        if (part)
            part->RegisterAI(ai);
}

void CMeleeChaserScheme::UnregisterAI(Memory::CSafePtr<CActorAI> ai)
{
    for (CAIScheme* part : {mGenericCombat, mIdleMovement, mQuickChaser})
        if (part)
            part->UnregisterAI(ai);
}

void CMeleeChaserScheme::UpdateAI(CActorAIData* ai, float dt)
{
    BRANNOC_CHECK(ai != nullptr);
    if (CompositeRules::KeepIdling(*ai, mIdleMovement, dt))
        return;
    if (mGenericCombat)
        mGenericCombat->UpdateAI(ai, dt);
    // Reads the mTarget that the generic-combat call has just written, so that call must stay
    // ahead of this choice.
    CAIScheme* part = ai->mTarget ? mQuickChaser : mIdleMovement;
    CompositeRules::SwitchTo(*ai, part, true);
    if (part)
        part->UpdateAI(ai, dt);
}
