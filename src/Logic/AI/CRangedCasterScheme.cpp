/*
 * Unless the record is still idling, a step runs generic combat and then one movement part, chosen
 * by the distance to the target. The choice and its timer live in the record, so the scheme itself
 * holds no state per actor beyond the parts that Init looks up.
 */
#include "Logic/AI/CRangedCasterScheme.h"

#include "Logic/AI/CAISchemeManager.h"
#include "Logic/AI/CompositeRules.h"
#include "Logic/CActor.h"
#include "Utils/AIGeometry.h"
#include "Utils/Check.h"

void CRangedCasterScheme::Init(CAISchemeManager& manager)
{
    mGenericCombat = manager.GetScheme(L"generic-combat");
    mIdleMovement = manager.GetScheme(L"idle-movement");
    mQuickChaser = manager.GetScheme(L"quickchaser");
    mTurning = manager.GetScheme(L"turning-only");
}

void CRangedCasterScheme::UpdateAI(CActorAIData* ai, float dt)
{
    BRANNOC_CHECK(ai != nullptr);
    if (CompositeRules::KeepIdling(*ai, mIdleMovement, dt))
        return;
    if (mGenericCombat)
        mGenericCombat->UpdateAI(ai, dt);
    // Read after generic combat, so a target set there already counts in this step.
    const CActor* target = ai->mTarget.Get();
    const float distance = target ? AIGeometry::Length(target->GetPosition() - ai->GetPosition()) : 0.f;
    CAIScheme* part = nullptr;
    if (!target || distance > NOTICE_RANGE) {
        part = mIdleMovement;
        CompositeRules::SwitchTo(*ai, part, true);
    } else if (distance >= FACING_RANGE) {
        part = mQuickChaser;
        CompositeRules::SwitchTo(*ai, part, false);
    } else if (ai->mSubScheme == mTurning && ai->mSubSchemeTimer > FACING_AT_MOST) {
        // Facing has lasted over 7 seconds; KeepIdling then holds the record here for about a
        // second.
        part = mIdleMovement;
        CompositeRules::SwitchTo(*ai, part, true);
    } else {
        part = mTurning;
        CompositeRules::SwitchTo(*ai, part, false);
    }
    if (part)
        part->UpdateAI(ai, dt);
}
