/*
 * Runs casts as a small state machine over the ability instances stored in the owning actor, with
 * a parallel record and animation class per slot. A cast by slot checks the cooldown and hands
 * over to the shared cast routine, which charges the price and sets one timer covering cast time
 * plus delay. Update then counts that timer down, performs the ability when the cast time is used
 * up, and swaps the phase effects, which are tied to a single current source. Levels, additions
 * and swaps edit the same lists, so pointers to records or instances hold only until a list grows.
 */
#include "Logic/Abilities/CAbilityPerformer.h"

#include "Logic/Abilities/CAbility.h"
#include "Logic/Effects/SAbilityInstance.h"
#include "Logic/CActor.h"
#include "Logic/CWorld.h"
#include "Logic/Effects/CAppliedEffectContainer.h"
#include "Logic/Effects/CEffectHandle.h"
#include "Logic/Effects/CEffectManager.h"
#include "Utils/CRandomGenerator.h"
#include "Utils/Check.h"

#include <cmath>
#include <cstdio>
#include <limits>

std::vector<SAbilityInstance>& CAbilityPerformer::Instances()
{
    return mOwner->mAbilities;
}

// Only grows the records, so they may outnumber the instances; range checks therefore go against
// the instance list. Growing can move the records, which makes pointers from an earlier
// GetSlotData stale.
void CAbilityPerformer::SyncSlots()
{
    const size_t count = Instances().size();
    if (mSlots.size() < count)
        mSlots.resize(count);
}

CAbilityPerformer::SAbilityData* CAbilityPerformer::GetSlotData(int slot)
{
    SyncSlots();
    if (slot < 0 || size_t(slot) >= Instances().size())
        return nullptr;
    return &mSlots[size_t(slot)];
}

CAppliedEffectContainer* CAbilityPerformer::Container()
{
    return mOwner ? mOwner->GetAppliedEffectContainer() : nullptr;
}

CPinnedAbilityBatch* CAbilityPerformer::PinnedBatch()
{
    // Every context the performer makes carries the owner's exported levels, so "calc" names and "inject" of a
    // tree's tagged effects read what the owner bought; actors without trees have none.
    return mOwner ? mOwner->GetPinnedAbilityBatch() : nullptr;
}

Memory::RefCntPtr<CExecutionContext> CAbilityPerformer::NewContext(SAbilityInstance* instance)
{
    return Memory::RefCntPtr<CExecutionContext>(CExecutionContext::Alloc(mOwner, mOwner, instance, PinnedBatch()));
}

// Effects are found by their source, and each phase makes a new one, so only the current phase's
// effects come off. Calling it again is harmless, because the source is forgotten the first time.
void CAbilityPerformer::RemoveCurrentEffects()
{
    if (mCurrentSource)
        if (CAppliedEffectContainer* container = Container())
            container->RemoveEffects(mCurrentSource);
    mCurrentSource.Reset();
}

// Overwrites the current source, so callers run RemoveCurrentEffects first; otherwise the earlier
// phase's effects would stay on the owner with nothing left to find them by.
void CAbilityPerformer::StartDelayEffect(CAbility* ability)
{
    if (!ability->HasDelayEffect())
        return;
    mCurrentSource = new CEffectSource;
    mCurrentSource->mPrimary.Set(CEffectSource::KIND_DELAYING_ABILITY, ability);
    ability->ApplyDelayEffect(mOwner, mCurrentSource);
}

// Unlike GetContext, it builds for the active instance rather than the one now in the slot, and
// ignores the next-level bonus when deciding whether to reuse the stored context. Update calls it
// when a cast ends still in its casting state.
Memory::RefCntPtr<CExecutionContext> CAbilityPerformer::RefreshContext(int slot)
{
    SAbilityData* data = GetSlotData(slot);
    if (!data)
        return NewContext(mActiveInstance);
    if (!data->mContext || !data->mContext->StillValidFor(mOwner, mActiveInstance)) {
        // Made again for the actor the slot's source names: the owner for a slot it was given, none for a slot of
        // its template's abilities, which has no source.
        CActor* caster = data->mSource ? dynamic_cast<CActor*>(data->mSource->DeterminePhysicalSource()) : nullptr;
        data->mContext = Memory::RefCntPtr<CExecutionContext>(
            CExecutionContext::Alloc(caster, mOwner, mActiveInstance, PinnedBatch()));
    }
    return data->mContext;
}

int CAbilityPerformer::PerformAbility(int slot, float timeSpent)
{
    std::vector<SAbilityInstance>& instances = Instances();
    if (slot < 0 || size_t(slot) >= instances.size() || !instances[size_t(slot)].mAbility)
        return RESULT_NO_ABILITY;
    SAbilityData* data = GetSlotData(slot);
    // Checked before the shared cast routine, so pressing a slot that is still cooling down
    // neither breaks a running channel nor uses up the cast allowance.
    if (data->mCooldownLeft > 0.f)
        return RESULT_COOLING_DOWN;
    const int result = PerformAbility(instances[size_t(slot)], false, slot, timeSpent);
    if (result != RESULT_PERFORMED)
        return result;
    // Fetched again because the cast may have performed the ability already, and the earlier
    // pointer would dangle if the records had grown meanwhile.
    data = GetSlotData(slot);
    // Counted from the start of the cast, not from its performance: a cooldown of 2 s with a delay
    // of 0.5 s blocks the slot for 2.5 s, and the cast time runs inside that span.
    data->mCooldownLeft = data->mCooldown + data->mDelay;
    mLastAnimClass = size_t(slot) < mAnimClasses.size() ? mAnimClasses[size_t(slot)] : -1;
    mActiveAnimClass = mLastAnimClass;
    return RESULT_PERFORMED;
}

int CAbilityPerformer::PerformAbility(SAbilityInstance& instance, bool free, int slot, float timeSpent)
{
    // Comes before every refusal below, so even an attempt turned down as busy or for lack of mana
    // ends the running channel.
    BreakFocus();
    CAbility* ability = instance.mAbility;
    if (!ability)
        return RESULT_NO_ABILITY;
    if (mTimer > 0.f)
        return RESULT_BUSY;
    // Taken before the price is charged, so a cast refused for lack of mana or health still counts
    // towards the limit.
    if (!TakeCastAllowance())
        return RESULT_BUSY;

    // All four values are evaluated before anything is charged or changed. A cast without a slot
    // gets a fresh context that carries no instance.
    Memory::RefCntPtr<CExecutionContext> context = GetContext(slot);
    const float manaCost = ability->ManaCost(context);
    const float castTime = ability->CastTime(context);
    const float delay = ability->Delay(context);
    const float cooldown = ability->Cooldown(context);

    // The last check that can refuse the cast, so a price is paid only by a cast that goes ahead.
    // A price of 0 skips the stats altogether, which lets an actor without any cast free
    // abilities.
    if (!free && manaCost != 0.f) {
        CStats* stats = mOwner->GetStats();
        if (!stats) {
            fprintf(stderr,
                    "WARNING while performing ability %ls: tried to drain mana on object not having any. aborting\n",
                    ability->GetName().c_str());
            return RESULT_NO_MANA;
        }
        if (mOwner->IsHealthcasting()) {
            if (!stats->TryDrainHealth(manaCost))
                return RESULT_NO_HEALTH;
        } else if (!stats->TryDrainMana(manaCost)) {
            return RESULT_NO_MANA;
        }
    }

    // The cast replaces whatever phase the last one left behind.
    RemoveCurrentEffects();
    mActiveSlot = slot;
    Memory::RefCntPtr<CFocusObject> focus;
    if (ability->IsChanneled()) {
        // The focus starts with the cast, not with the performance, so cast time uses up the
        // longest duration: with 3 s allowed and 1 s of cast time, 2 s remain once the ability is
        // performed.
        mFocus = CFocusObject::Alloc();
        mFocusedAbility = ability;
        mFocusTimeLeft = ability->FocusMaxDuration(context);
        focus = mFocus;
    }
    // The address is kept after the call returns, so an instance passed without a slot must
    // outlive its cast.
    mActiveInstance = &instance;
    mActiveDelay = delay;
    mActiveCastTime = castTime;
    // With 0.5 s of cast time, 0.3 s of delay and nothing spent, the timer starts at 0.8 and the
    // performance is due once it drops below 0.3. With 0.6 s already spent it starts at 0.2 and
    // the ability is performed at once. No cast time but a 0.3 s delay still enters the casting
    // state, and the next Update performs it.
    mTimer = castTime + delay - timeSpent;
    // Nothing left to wait for the cast: performed now, and only the delay follows.
    if (timeSpent > castTime || mTimer <= 0.f) {
        mState = STATE_DELAYING;
        ability->Perform(mOwner, context, focus);
        StartDelayEffect(ability);
    } else {
        mState = STATE_CASTING;
        if (ability->HasCastTimeEffect()) {
            mCurrentSource = new CEffectSource;
            mCurrentSource->mPrimary.Set(CEffectSource::KIND_CASTING_ABILITY, ability);
            ability->ApplyCastTimeEffect(mOwner, mCurrentSource, context);
        }
    }
    // A cast without a slot has no record; its delay and cast time survive only in the active
    // fields set above.
    if (SAbilityData* data = GetSlotData(slot)) {
        data->mManaCost = manaCost;
        data->mCastTime = castTime;
        data->mDelay = delay;
        data->mCooldown = cooldown;
    }
    mReadyingAnim = nullptr;
    return RESULT_PERFORMED;
}

bool CAbilityPerformer::GetActiveAbilityComputedValues(float& cooldown, float& delay, float& castTime)
{
    if (!mActiveInstance || mActiveSlot < 0)
        return false;
    const SAbilityData* data = GetSlotData(mActiveSlot);
    if (!data)
        return false;
    cooldown = data->mCooldown;
    delay = data->mDelay;
    castTime = data->mCastTime;
    return true;
}

// The window opens with the first attempt made at least one second after the previous window
// began, so it isn't aligned to whole seconds. The twentieth cast in it raises the count to 20,
// and the next is refused until a new window opens.
bool CAbilityPerformer::TakeCastAllowance()
{
    if (!(mClock - mSecondStart < 1.f)) {
        mSecondStart = mClock;
        mCastsThisSecond = 0;
    }
    if (mCastsThisSecond >= MAX_CASTS_PER_SECOND) {
        static bool warned = false;
        if (!warned)
            fprintf(stderr, "WARNING: an actor tried more than %d casts in a second; the rest wait\n",
                    MAX_CASTS_PER_SECOND);
        warned = true;
        return false;
    }
    ++mCastsThisSecond;
    return true;
}

void CAbilityPerformer::Update(float dt)
{
    if (std::isfinite(dt) && dt > 0.f)
        mClock += dt;
    // The channel is settled before the timer, so running out of mana in this step also stops a
    // performance that would fall due when the delay begins below.
    if (mFocus) {
        BRANNOC_CHECK(mFocusedAbility && "mFocusedAbility");
        if (CStats* stats = mOwner->GetStats()) {
            const float cost = mFocusedAbility->FocusManaCost(GetContext(mActiveSlot));
            // The cost is per second: 10 mana at a step of 0.02 s drains 0.2. An owner without
            // stats pays nothing and is limited by the duration alone.
            if (!stats->TryDrainMana(cost * dt))
                BreakFocus();
        }
        // Tested again because the failed drain above may just have dropped the focus.
        if (mFocus) {
            mFocusTimeLeft -= dt;
            if (mFocusTimeLeft < 0.f)
                BreakFocus();
        }
    }

    if (mState == STATE_CASTING || mState == STATE_DELAYING) {
        mTimer -= dt;
        CAbility* ability = mActiveInstance ? mActiveInstance->mAbility : nullptr;
        // A cast still in its casting state gets here when it has no delay, or when one step jumps
        // over the whole delay: a timer of 0.012 with a step of 0.02. It is performed now and its
        // delay effect never starts.
        if (mTimer <= 0.f) {
            if (mState == STATE_CASTING && ability) {
                Memory::RefCntPtr<CExecutionContext> context = RefreshContext(mActiveSlot);
                ability->Perform(mOwner, context, mFocus);
                if (ability->HasCastTimeEffect())
                    RemoveCurrentEffects();
                mActiveInstance = nullptr;
            } else if (mState == STATE_DELAYING && ability && ability->HasDelayEffect()) {
                RemoveCurrentEffects();
            }
            // A source left by a replaced ability goes too.
            RemoveCurrentEffects();
            mState = STATE_IDLE;
            mTimer = 0.f;
        } else if (mState == STATE_CASTING) {
            const SAbilityData* data = GetSlotData(mActiveSlot);
            // The active field stands in for a cast that has no slot record.
            const float delay = data ? data->mDelay : mActiveDelay;
            if (mTimer < delay) {
                // Cast-time effects must go before StartDelayEffect replaces the source they are
                // found by.
                RemoveCurrentEffects();
                mState = STATE_DELAYING;
                if (ability) {
                    StartDelayEffect(ability);
                    // BreakFocus zeroes the time left, so a channel broken during its cast time
                    // enters the delay without being performed.
                    if (!ability->IsChanneled() || mFocusTimeLeft > 0.f) {
                        Memory::RefCntPtr<CExecutionContext> context =
                            data ? data->mContext : Memory::RefCntPtr<CExecutionContext>();
                        if (!context)
                            context = GetContext(mActiveSlot);
                        ability->Perform(mOwner, context, mFocus);
                    }
                }
            }
        }
    }

    SyncSlots();
    for (SAbilityData& data : mSlots) {
        data.mCooldownLeft -= dt;
        // Clamped to exactly 0, which GetAvailableAbilities relies on when it compares for
        // equality.
        if (data.mCooldownLeft < 0.f)
            data.mCooldownLeft = 0.f;
    }
}

// Invalidates the object before letting go of it, because whatever received it through Perform may
// still hold a reference and can learn only from the object that the channel is over.
bool CAbilityPerformer::BreakFocus()
{
    if (!mFocus)
        return false;
    mFocus->Invalidate();
    mFocus.Reset();
    mFocusedAbility = nullptr;
    mFocusTimeLeft = 0.f;
    fprintf(stderr, "Focus broken!\n");
    return true;
}

// The guard keeps a readying animation from overwriting the state that Update needs to finish a
// running cast.
void CAbilityPerformer::SetReadyingAnim(SAnimation* animation)
{
    if (mState == STATE_CASTING || mState == STATE_DELAYING)
        return;
    mReadyingAnim = animation;
    mState = animation ? STATE_READYING : STATE_IDLE;
}

Memory::RefCntPtr<CExecutionContext> CAbilityPerformer::GetContext(int slot)
{
    if (slot < 0)
        return NewContext(nullptr);
    SAbilityData* data = GetSlotData(slot);
    if (!data)
        return NewContext(nullptr);
    SAbilityInstance* instance = &Instances()[size_t(slot)];
    // While the owner has a next-level bonus the stored context is never reused, so each call
    // builds a new one and stores it in the slot.
    if (data->mContext && data->mContext->StillValidFor(mOwner, instance) && mOwner->GetNextAbilityLevelBonus() == 0)
        return data->mContext;
    data->mContext = NewContext(instance);
    return data->mContext;
}

// Adds to the list without clearing it, and doesn't filter by class, so passive abilities and
// slots without an ability are included too.
void CAbilityPerformer::GetAvailableAbilities(std::vector<int>& out)
{
    SyncSlots();
    for (size_t slot = 0; slot < Instances().size(); ++slot)
        if (mSlots[slot].mCooldownLeft == 0.f)
            out.push_back(int(slot));
}

// Compares addresses, so a null ability finds the first slot that holds none.
int CAbilityPerformer::FindAbilityIndex(CAbility* ability)
{
    std::vector<SAbilityInstance>& instances = Instances();
    for (size_t slot = 0; slot < instances.size(); ++slot)
        if (instances[slot].mAbility == ability)
            return int(slot);
    return -1;
}

int CAbilityPerformer::AddAbility(const SAbilityInstance& instance, int animClass)
{
    if (!instance.mAbility)
        return -1;
    SyncSlots();
    std::vector<SAbilityInstance>& instances = Instances();
    // The instance may live in the list itself; copy it before the list grows.
    const SAbilityInstance copy = instance;
    // Growing the list may move its elements, so the active instance is remembered by index and
    // its pointer is set again below.
    const int activeIndex = mActiveInstance ? int(mActiveInstance - instances.data()) : -1;
    instances.push_back(copy);
    SAbilityInstance& added = instances.back();
    SAbilityData data;
    data.mContext = NewContext(&added);
    data.mSource = added.mAbility->MakeSource(mOwner);
    // Cutting to one less than the instance count puts the pushed record at the new slot's index:
    // with three instances, two records are kept and the new one becomes index 2. Missing
    // animation classes are filled with -1 in the same way.
    mSlots.resize(instances.size() - 1);
    mSlots.push_back(data);
    mAnimClasses.resize(instances.size() - 1, -1);
    mAnimClasses.push_back(animClass);
    // Applied under the source stored in the slot, which is what lets AdvanceAbilityLevel find and
    // remove the effect later.
    if (CEffectHandle* passive = added.mAbility->GetPassiveEffect())
        CEffectManager::GetSingleton()->Apply(mOwner, passive->GetOffset(), std::numeric_limits<float>::infinity(),
                                              data.mSource, data.mContext, Memory::RefCntPtr<CFocusObject>());
    mAbilitiesChanged = true;
    if (activeIndex >= 0 && size_t(activeIndex) < instances.size())
        mActiveInstance = &instances[size_t(activeIndex)];
    return int(instances.size()) - 1;
}

// The trigger is compared with the abilities already owned, not with the new one, whose own
// trigger is neither checked nor changed. Without a match it falls through to AddAbility.
void CAbilityPerformer::AddOrSwapAbilityWithTrigger(SAbilityInstance& instance, const std::string& trigger,
                                                    int animClass)
{
    std::vector<SAbilityInstance>& instances = Instances();
    for (size_t slot = 0; slot < instances.size(); ++slot) {
        CAbility* owned = instances[slot].mAbility;
        if (!owned || owned->GetTrigger() != trigger)
            continue;
        if (!instance.mAbility)
            return;
        SyncSlots();
        instances[slot] = instance;
        // The fresh record has no cooldown left, so the new ability is ready at once even if the
        // one it replaces was still cooling down.
        SAbilityData data;
        data.mSource = instance.mAbility->MakeSource(mOwner);
        data.mContext = NewContext(&instances[slot]);
        mSlots[slot] = data;
        if (mAnimClasses.size() <= slot)
            mAnimClasses.resize(slot + 1, -1);
        mAnimClasses[slot] = animClass;
        if (CEffectHandle* passive = instance.mAbility->GetPassiveEffect())
            CEffectManager::GetSingleton()->Apply(mOwner, passive->GetOffset(), std::numeric_limits<float>::infinity(),
                                                  data.mSource, data.mContext, Memory::RefCntPtr<CFocusObject>());
        mAbilitiesChanged = true;
        return;
    }
    AddAbility(instance, animClass);
}

void CAbilityPerformer::AdvanceAbilityLevel(int slot)
{
    SAbilityData* data = GetSlotData(slot);
    if (!data)
        return;
    SAbilityInstance& instance = Instances()[size_t(slot)];
    ++instance.mLevel;
    // The level is changed inside the existing context, so everyone who shares that context sees
    // the new one.
    if (data->mContext)
        data->mContext->mAspects.Set(Aspects::level, static_cast<float>(instance.mLevel));
    else
        data->mContext = NewContext(&instance);
    CAbility* ability = instance.mAbility;
    CEffectHandle* passive = ability ? ability->GetPassiveEffect() : nullptr;
    if (!passive)
        return;
    if (!data->mSource)
        data->mSource = ability->MakeSource(mOwner);
    // The old application has to come off first, or the passive effect would be on the owner
    // twice, once from each level.
    if (CAppliedEffectContainer* container = Container())
        container->RemoveEffects(data->mSource);
    CEffectManager::GetSingleton()->Apply(mOwner, passive->GetOffset(), std::numeric_limits<float>::infinity(),
                                          data->mSource, data->mContext, Memory::RefCntPtr<CFocusObject>());
}

// Takes only the animation classes and the default slot; the instances themselves are in the
// owner's list. The class list may be shorter than that list, so readers check its size and use -1
// beyond it.
void CAbilityPerformer::GiveTemplateAbilities(const std::vector<int>& animClasses, int defaultAttack)
{
    mAnimClasses = animClasses;
    mDefaultAttack = defaultAttack;
    mAbilitiesChanged = true;
}

bool CAbilityPerformer::TakeAbilitiesChanged()
{
    const bool changed = mAbilitiesChanged;
    mAbilitiesChanged = false;
    return changed;
}

// Passive and exported abilities are left out because they are never cast. With no candidate the
// previous default stays.
void CAbilityPerformer::RandomizeDefaultAttack()
{
    std::vector<SAbilityInstance>& instances = Instances();
    std::vector<int> candidates;
    for (size_t slot = 0; slot < instances.size(); ++slot) {
        const CAbility* ability = instances[slot].mAbility;
        if (ability && ability->IsCastable())
            candidates.push_back(int(slot));
    }
    if (candidates.empty())
        return;
    mDefaultAttack = candidates[CWorld::Get().Random().Index(candidates.size())];
    std::string name;
    for (wchar_t c : instances[size_t(mDefaultAttack)].mAbility->GetName())
        name += static_cast<char>(c);
    fprintf(stderr, "Ability set to %s\n", name.c_str());
}
