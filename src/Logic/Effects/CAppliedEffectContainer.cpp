/*
 * Performs, ages and removes the effects of one physical. AddEffect gives an effect its slot and
 * own source, Update walks the slots through PerformDue and RemoveAt, and BleedFromAppliedEffects
 * then shows the damage gathered on the entries. An effect's mContainer and mIndex must always
 * match its slot, which Holds checks. Performing an effect can change the list, so references and
 * indices into it are not kept across such a call.
 */
#include "Logic/Effects/CAppliedEffectContainer.h"

#include "Logic/CPhysical.h"
#include "Logic/Effects/CBleeder.h"
#include "Logic/Effects/CEffectHandle.h"
#include "Logic/Effects/CEffectManager.h"
#include "Logic/Effects/CFocusObject.h"
#include "Logic/Effects/EffectTypes.h"
#include "Utils/Check.h"

#include <cmath>
#include <cstdio>
#include <utility>

CAppliedEffectContainer::CAppliedEffectContainer(CPhysical* attached) : mAttached(attached)
{
    BRANNOC_CHECK(mAttached != nullptr && "mAttached!=NULL");
}

CAppliedEffectContainer::~CAppliedEffectContainer()
{
    // The list is emptied first and each effect unlinked before Invalidate, so code reached from
    // there finds no half-destroyed entries here. The local vector keeps the effects referenced
    // until the loop is done.
    std::vector<SAppliedEffectData> effects = std::move(mEffects);
    mEffects.clear();
    for (SAppliedEffectData& data : effects) {
        data.mEffect->mContainer = nullptr;
        data.mEffect->Invalidate();
    }
}

void CAppliedEffectContainer::Bind(CPhysical* attached)
{
    if (!mAttached)
        mAttached = attached;
}

void CAppliedEffectContainer::AddEffect(Memory::RefCntPtr<CAppliedEffect> effect)
{
    // An effect has room for one container and one index, so one that already sits somewhere is
    // left there.
    if (!effect || effect->mContainer)
        return;
    // The first performance from Update comes a full period after adding, not at once.
    effect->mRecastLeft = effect->mRecastPeriod;
    effect->mContainer = this;
    effect->mIndex = mEffects.size();
    auto* own = new CEffectSource();
    own->mPrimary.Set(effect);
    own->mSecondary.SetNext(effect->mSource);
    effect->mOwnSource = own;
    mEffects.push_back(SAppliedEffectData{std::move(effect), 0.f, 1.f, 0});
}

void CAppliedEffectContainer::AddEffect(CEffectHandle* effect, Memory::RefCntPtr<CEffectSource> source)
{
    if (effect && mAttached)
        effect->ApplyPermanent(mAttached, std::move(source), Memory::RefCntPtr<CExecutionContext>());
}

bool CAppliedEffectContainer::Holds(const CAppliedEffect* effect) const
{
    return effect && effect->mContainer == this && effect->mIndex < mEffects.size() &&
           mEffects[effect->mIndex].mEffect.Get() == effect;
}

void CAppliedEffectContainer::RemoveAt(std::size_t index)
{
    // This reference keeps the effect alive after its slot is overwritten.
    Memory::RefCntPtr<CAppliedEffect> effect = std::move(mEffects[index].mEffect);
    if (index + 1 != mEffects.size()) {
        mEffects[index] = std::move(mEffects.back());
        mEffects[index].mEffect->mIndex = index;
    }
    mEffects.pop_back();
    // The list is whole again before Unapply runs other code. Invalidate comes last because it
    // drops the sources, which the effect still has during Unapply.
    effect->mContainer = nullptr;
    CEffectManager::GetSingleton()->Unapply(mAttached, effect);
    effect->Invalidate();
}

void CAppliedEffectContainer::PerformDue(const Memory::RefCntPtr<CAppliedEffect>& effect, float dt)
{
    CEffectManager* manager = CEffectManager::GetSingleton();
    const float period = effect->mRecastPeriod;
    // A period of 0 or less is continuous: a shorter one than nothing would never let the loop below end.
    if (period <= 0.f) {
        manager->Perform(mAttached, effect, dt);
        return;
    }
    // The remainder carries over: with 0.2 s left, a period of 0.5 and a step of 1, the value goes
    // to -0.8, then -0.3 and 0.2, which makes two performances and leaves 0.2 s to the next.
    effect->mRecastLeft -= dt;
    // "<= 0": a recast time that is not a number never comes due.
    for (int count = 0; effect->mRecastLeft <= 0.f; ++count) {
        if (count == MAX_PERFORMANCES_PER_STEP) {
            if (!effect->mReportedTooOften) {
                effect->mReportedTooOften = true;
                fprintf(stderr,
                        "WARNING: effect at offset %d recast every %g s would act more than %d times in one step; "
                        "the rest are dropped\n",
                        effect->mEffectOffset, static_cast<double>(period), MAX_PERFORMANCES_PER_STEP);
            }
            // Drops the backlog, so that it does not grow from step to step.
            effect->mRecastLeft = period;
            break;
        }
        effect->mRecastLeft += period;
        manager->Perform(mAttached, effect, period);
        // The performance may have removed this very effect, which must not act again once
        // unapplied.
        if (!Holds(effect.Get()))
            return;
    }
}

void CAppliedEffectContainer::Update(float dt)
{
    // Saved so that a nested Update does not clear the flag while the outer one still walks.
    const bool wasUpdating = mUpdating;
    mUpdating = true;
    // 0 is the mark of a fresh entry, so the counter skips it on wrapping round; otherwise new
    // entries would look already handled.
    if (++mWalk == 0)
        ++mWalk;
    const unsigned walk = mWalk;
    // Indices are read again at every turn: effects performed here may add entries (visited in this walk) or take
    // some out (the last entry moves into the gap). The walk mark keeps an entry from being handled twice.
    std::size_t i = 0;
    while (i < mEffects.size()) {
        if (mEffects[i].mWalk == walk) {
            ++i;
            continue;
        }
        mEffects[i].mWalk = walk;
        // A counted copy, not a reference into the list, which may be reallocated or reordered
        // while the effect is performed.
        const Memory::RefCntPtr<CAppliedEffect> effect = mEffects[i].mEffect;
        PerformDue(effect, dt);
        // i stays put, because another entry may now be in this slot; its walk mark decides
        // whether it is handled or passed over.
        if (!Holds(effect.Get()))
            continue;
        // Infinity less a step is still infinity, so permanent effects need no case of their own.
        // Removal below uses mIndex, as the entry may have moved away from i.
        effect->mTimeLeft -= dt;
        // "<= 0": a time that is not a number never runs out.
        if (effect->mTimeLeft <= 0.f || (effect->mFocus && !effect->mFocus->IsValid()))
            RemoveAt(effect->mIndex);
    }
    BleedFromAppliedEffects(dt);
    mUpdating = wasUpdating;
}

void CAppliedEffectContainer::RemoveEffects(Memory::RefCntPtr<CEffectSource> source)
{
    if (!source)
        return;
    // The index advances only when nothing was removed, so the entry moved into the gap is tested
    // too.
    for (std::size_t i = 0; i < mEffects.size();) {
        if (mEffects[i].mEffect->mSource == source)
            RemoveAt(i);
        else
            ++i;
    }
}

bool CAppliedEffectContainer::RemoveEffects(int first, int last)
{
    for (std::size_t i = 0; i < mEffects.size();) {
        const int offset = mEffects[i].mEffect->mEffectOffset;
        if (offset < first || offset > last) {
            ++i;
            continue;
        }
        if (mUpdating)
            return false;
        RemoveAt(i);
    }
    return true;
}

bool CAppliedEffectContainer::TryCumulateUnbledDamage(float damage, Memory::RefCntPtr<CAppliedEffect> effect)
{
    if (!Holds(effect.Get()))
        return false;
    mEffects[effect->mIndex].mUnbledDamage += damage;
    return true;
}

void CAppliedEffectContainer::BleedFromAppliedEffects(float dt)
{
    CBleeder* bleeder = mAttached ? mAttached->GetBleeder() : nullptr;
    if (!bleeder)
        return;
    for (std::size_t i = 0; i < mEffects.size(); ++i) {
        SAppliedEffectData& data = mEffects[i];
        // The timer stands still while there is nothing to show. From 1 with steps of 0.25, it
        // reaches 0 at the fourth step with damage and shows the sum at the fifth, when it drops
        // below 0.
        if (data.mUnbledDamage == 0.f)
            continue;
        data.mBleedTimer -= dt;
        if (data.mBleedTimer < 0.f) {
            data.mBleedTimer = 1.f;
            // Amount and source are taken out and the entry reset before Bleed, so data is not
            // touched after that call.
            const float amount = data.mUnbledDamage;
            data.mUnbledDamage = 0.f;
            const Memory::RefCntPtr<CEffectSource> source = data.mEffect->mOwnSource;
            bleeder->Bleed(amount, source);
        }
    }
}
