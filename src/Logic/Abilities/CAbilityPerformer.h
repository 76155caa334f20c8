#pragma once
// The casting engine of one actor, held by value in CActor. A slot is an index into the actor's ability instances;
// each slot has a record here (the values of its last cast, its cooldown, its execution context and its effect
// source) and an animation class. Casting a slot charges its price in mana (or in hit points under "healthcast"),
// then runs cast time, performance and delay, applying and removing the cast-time and delay effects; cooldowns
// count down every step. A channelled ability keeps a focus object alive while mana and its longest duration last;
// any new cast, the player controller or running dry breaks it. The actor's animation update reads the state.
//
// Who drives it: the player controller from key sequences, the AI, and the console ("do-default-attack",
// "randomize-default-attack", "set-ability"). The actor template gives a monster its instances and animation
// classes; a player gets its own through AddAbility. Times are single-precision seconds counted down by the step.
// A cast with nothing to wait for (no cast time, no delay) is performed at once, and a phase ends when its timer
// reaches 0 or less.

#include "Logic/Effects/CEffectSource.h"
#include "Logic/Effects/CExecutionContext.h"
#include "Logic/Effects/CFocusObject.h"
#include "Utils/Memory/RefCntPtr.h"

#include <string>
#include <vector>

class CAbility;
class CActor;
class CAppliedEffectContainer;
class CPinnedAbilityBatch;
struct SAbilityInstance;
struct SAnimation;

class CAbilityPerformer
{
public:
    // Results of PerformAbility.
    enum EResult
    {
        RESULT_PERFORMED = 0,
        RESULT_NO_MANA = 1,
        RESULT_NO_ABILITY = 2,
        RESULT_COOLING_DOWN = 3,
        RESULT_BUSY = 4,
        RESULT_NO_HEALTH = 5,
    };
    enum EState
    {
        STATE_IDLE = 0,
        STATE_CASTING = 1,
        STATE_DELAYING = 2,
        STATE_READYING = 3,
    };

    // One slot: the values evaluated at its last cast, the cooldown left, its context and its source (the key of
    // the slot's permanent effects).
    struct SAbilityData
    {
        float mManaCost = 0.f;
        float mCooldown = 0.f;
        float mDelay = 0.f;
        float mCastTime = 0.f;
        float mCooldownLeft = 0.f;
        Memory::RefCntPtr<CExecutionContext> mContext;
        Memory::RefCntPtr<CEffectSource> mSource;
    };

    explicit CAbilityPerformer(CActor* owner) : mOwner(owner) {}
    virtual ~CAbilityPerformer() = default;
    CAbilityPerformer(const CAbilityPerformer&) = delete;
    CAbilityPerformer& operator=(const CAbilityPerformer&) = delete;

    // Casts the slot, the time already spent counting against its cast time. On success the slot's cooldown
    // becomes its cooldown plus its delay.
    virtual int PerformAbility(int slot, float timeSpent);
    // Casts an instance; the slot may be negative for an instance that has none.
    int PerformAbility(SAbilityInstance& instance, bool free, int slot, float timeSpent);
    // Ignored while casting or delaying; null returns to idle.
    virtual void SetReadyingAnim(SAnimation* animation);
    // Ends the channelled ability, if any; true when one was ended.
    virtual bool BreakFocus();
    // The casting step of the actor's update: channel, timer, cooldowns.
    virtual void Update(float dt);

    // The slot's context, made again when stale; a negative slot gives a fresh one that is not kept.
    Memory::RefCntPtr<CExecutionContext> GetContext(int slot);
    // Appends the ready slots (cooldown left exactly 0), in slot order.
    void GetAvailableAbilities(std::vector<int>& out);
    // The first slot holding that ability, -1 when none.
    int FindAbilityIndex(CAbility* ability);
    // A new slot for a copy of the instance; -1 when it has no ability. A passive ability's effect goes on for good.
    int AddAbility(const SAbilityInstance& instance, int animClass);
    // Replaces the first owned ability whose trigger is that text, or adds the instance when none is.
    void AddOrSwapAbilityWithTrigger(SAbilityInstance& instance, const std::string& trigger, int animClass);
    // One level up for the slot; a passive ability's effect is applied again at the new level.
    void AdvanceAbilityLevel(int slot);
    // A random melee, bullet or self slot becomes the default attack.
    void RandomizeDefaultAttack();

    SAnimation* GetReadyingAnim() const { return mReadyingAnim; }
    int GetState() const { return mState; }
    float GetTimer() const { return mTimer; }
    bool HasFocus() const { return static_cast<bool>(mFocus); }
    // The slot's record, made empty when missing; null for a slot outside the instance list.
    SAbilityData* GetSlotData(int slot);

    // The actor template's animation classes per slot and its default attack slot; the owner rebuilds what it
    // keeps of its abilities.
    void GiveTemplateAbilities(const std::vector<int>& animClasses, int defaultAttack);
    // True once after slots were added, swapped or given by the template: the player then rebuilds its
    // controller's key map.
    bool TakeAbilitiesChanged();
    // Casts the default attack slot ("do-default-attack").
    int PerformDefaultAttack() { return PerformAbility(mDefaultAttack, 0.f); }
    int GetDefaultAttack() const { return mDefaultAttack; }
    // The values the last cast of the active slot was evaluated with: false (the three left alone) without an active
    // instance or for a cast without a slot.
    bool GetActiveAbilityComputedValues(float& cooldown, float& delay, float& castTime);
    // The cast in progress as the actor's animation plays it: its delay plus cast time in seconds (also for a cast
    // without a slot), and the animation class of its slot (-1: the attack animation).
    float GetActiveDuration() const { return mActiveDelay + mActiveCastTime; }
    int GetActiveAnimClass() const { return mActiveAnimClass; }

    // More casts than this within one second of game time are refused (as busy), with a warning the first
    // time: an ability without cast time, delay or cooldown would otherwise be cast on every step, and each cast
    // may fire hundreds of bullets or summon a crowd.
    static constexpr int MAX_CASTS_PER_SECOND = 20;

private:
    CActor* mOwner;
    int mLastAnimClass = 0;
    int mState = STATE_IDLE;
    // Index of the current or last cast's instance; -1 for none.
    SAbilityInstance* mActiveInstance = nullptr;
    int mActiveSlot = 0;
    // Set when a slot is added or swapped; the player takes it when it rebuilds its controller's key map.
    bool mAbilitiesChanged = false;
    float mTimer = 0.f;
    Memory::RefCntPtr<CEffectSource> mCurrentSource;
    Memory::RefCntPtr<CFocusObject> mFocus;
    CAbility* mFocusedAbility = nullptr;
    float mFocusTimeLeft = 0.f;
    std::vector<SAbilityData> mSlots;
    // Per slot: the animation class played while casting it.
    std::vector<int> mAnimClasses;
    int mDefaultAttack = 0;
    // The cast in progress: its delay and cast time, and the animation class of its slot.
    float mActiveDelay = 0.f;
    float mActiveCastTime = 0.f;
    int mActiveAnimClass = -1;

    // Counts a cast in the current second; false when the second already holds its most.
    bool TakeCastAllowance();

    // Game time this performer has run, and the second of it that mCastsThisSecond counts.
    float mClock = 0.f;
    float mSecondStart = 0.f;
    int mCastsThisSecond = 0;

    std::vector<SAbilityInstance>& Instances();
    // Grows the slot records to the instance list.
    void SyncSlots();
    CAppliedEffectContainer* Container();
    CPinnedAbilityBatch* PinnedBatch();
    Memory::RefCntPtr<CExecutionContext> NewContext(SAbilityInstance* instance);
    // Takes the current source's effects off the owner and forgets it.
    void RemoveCurrentEffects();
    // Applies the ability's delay-effect for good under a new delaying source.
    void StartDelayEffect(CAbility* ability);
    // The slot's stored context, made again when stale.
    Memory::RefCntPtr<CExecutionContext> RefreshContext(int slot);

    SAnimation* mReadyingAnim = nullptr;
};
