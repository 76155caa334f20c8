/*
 * Fills the two records of an effect source, follows them to the actor behind an effect and prints
 * them for debugging. A record is one kind plus the field that goes with it, and a record is
 * cleared before it is filled, so no reference of an earlier kind stays behind. The search and the
 * printing recurse alike: a source asks its records, and a record that links on asks the next
 * source. The search does not look at mValid, so an invalidated source can still lead to its
 * actor.
 */
#include "Logic/Effects/CEffectSource.h"

#include "Logic/CActor.h"
#include "Logic/CPhysical.h"

#include <cstdio>

namespace {

// How each ability kind starts its line.
const char* AbilityLabel(int kind)
{
    switch (kind) {
    case CEffectSource::KIND_ABILITY:
        return "Ability";
    case CEffectSource::KIND_DELAYING_ABILITY:
        return "Delaying ability";
    default:
        return "Casting ability";
    }
}

void PrintTabs(int indent)
{
    for (int i = 0; i < indent; ++i)
        fputc('\t', stderr);
}

} // namespace

// A null actor still makes an actor record, which leads to nobody and prints as gone.
void CEffectSource::CSource::Set(CActor* actor)
{
    Set(KIND_ACTOR, actor);
}

void CEffectSource::CSource::Set(EKind kind, CPhysical* physical)
{
    Clear();
    mKind = kind;
    mPhysical = physical;
}

void CEffectSource::CSource::Set(EKind kind, const IEffectOrigin* ability)
{
    Clear();
    mKind = kind;
    mAbility = ability;
}

void CEffectSource::CSource::Set(Memory::RefCntPtr<CAppliedEffect> appliedEffect)
{
    // The new reference first: the old one may be what keeps it alive.
    Memory::RefCntPtr<CAppliedEffect> keep = std::move(appliedEffect);
    Clear();
    mKind = KIND_APPLIED_EFFECT;
    mAppliedEffect = std::move(keep);
}

void CEffectSource::CSource::SetNext(Memory::RefCntPtr<CEffectSource> next)
{
    // The new link is held while the old one is dropped, so a record can skip a source: with A
    // linked to B and B to C, A can be set to C even if B held the only other reference to it.
    Memory::RefCntPtr<CEffectSource> keep = std::move(next);
    Clear();
    mKind = KIND_NEXT;
    mNext = std::move(keep);
}

void CEffectSource::CSource::Clear()
{
    mKind = KIND_NONE;
    mPhysical.Reset();
    mAbility = nullptr;
    mAppliedEffect.Reset();
    mNext.Reset();
}

// Only actor records and links give a result. A bullet or detector record gives null although it
// names a physical, so the search goes on in the other record of its source.
CPhysical* CEffectSource::CSource::DetermineActor() const
{
    if (mKind == KIND_ACTOR)
        return mPhysical.Get();
    if (mKind == KIND_NEXT && mNext)
        return mNext->DeterminePhysicalSource();
    return nullptr;
}

void CEffectSource::CSource::PrintToStderr(int indent) const
{
    const CPhysical* physical = mPhysical.Get();
    switch (mKind) {
    case KIND_NONE:
        fprintf(stderr, "NONE\n");
        return;
    case KIND_NEXT:
        if (!mNext) {
            fprintf(stderr, "Next: NULL\n");
            return;
        }
        fprintf(stderr, "Next: \n");
        // The caller has already indented the label above; the next source indents its own two
        // lines, so from indent 0 they start with one tab.
        mNext->PrintToStderr(indent + 1);
        return;
    case KIND_BULLET:
    case KIND_DETECTOR: {
        const char* label = mKind == KIND_BULLET ? "Bullet" : "Detector/explosion";
        if (!physical) {
            fprintf(stderr, "%s: (gone)\n", label);
            return;
        }
        fprintf(stderr, "%s: %p at %f, %f\n", label, static_cast<const void*>(physical),
                static_cast<double>(physical->GetPosition().x), static_cast<double>(physical->GetPosition().y));
        return;
    }
    case KIND_ACTOR:
        if (!physical) {
            fprintf(stderr, "Actor: (gone)\n");
            return;
        }
        fprintf(stderr, "Actor: %p (%ls) at %f, %f\n", static_cast<const void*>(physical),
                physical->GetUniqueId().c_str(), static_cast<double>(physical->GetPosition().x),
                static_cast<double>(physical->GetPosition().y));
        return;
    case KIND_PHYSICAL:
        if (!physical) {
            fprintf(stderr, "Generic physical: (gone)\n");
            return;
        }
        fprintf(stderr, "Generic physical: %p (%ls)\n", static_cast<const void*>(physical),
                physical->GetUniqueId().c_str());
        return;
    case KIND_APPLIED_EFFECT:
        // Invalidate empties the reference but leaves the kind, so a record of an ended applied
        // effect arrives here.
        if (!mAppliedEffect) {
            fprintf(stderr, "AE: (gone)\n");
            return;
        }
        fprintf(stderr, "AE for offset %d\n", mAppliedEffect->mEffectOffset);
        return;
    case KIND_ABILITY:
    case KIND_DELAYING_ABILITY:
    case KIND_CASTING_ABILITY:
        if (!mAbility) {
            fprintf(stderr, "%s: (none)\n", AbilityLabel(mKind));
            return;
        }
        fprintf(stderr, "%s: %ls\n", AbilityLabel(mKind), mAbility->GetName().c_str());
        return;
    default:
        fprintf(stderr, "unknown kind %d\n", mKind);
        return;
    }
}

CEffectSource::CEffectSource(const IEffectOrigin* ability) : CEffectSource()
{
    mPrimary.Set(KIND_ABILITY, ability);
}

CEffectSource::CEffectSource(EKind kind, CPhysical* physical) : CEffectSource()
{
    mPrimary.Set(kind, physical);
}

void CEffectSource::Invalidate()
{
    mValid = false;
    mPrimary.mAppliedEffect.Reset();
    mSecondary.mAppliedEffect.Reset();
}

// A bullet's own source gets null from its primary record and returns whatever the secondary leads
// to, null included. The two results are not compared, so the message also appears when both
// records lead to the same actor.
CPhysical* CEffectSource::DeterminePhysicalSource() const
{
    CPhysical* primary = mPrimary.DetermineActor();
    CPhysical* secondary = mSecondary.DetermineActor();
    if (!primary)
        return secondary;
    if (secondary) {
        fprintf(stderr, "ah! confused while determining physical source!\n");
        return secondary;
    }
    return primary;
}

void CEffectSource::PrintToStderr(int indent) const
{
    PrintTabs(indent);
    fprintf(stderr, "prim: ");
    mPrimary.PrintToStderr(indent);
    PrintTabs(indent);
    fprintf(stderr, "sec:  ");
    mSecondary.PrintToStderr(indent);
}
