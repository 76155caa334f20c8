#pragma once
// An actor's casting state: performs the actor's ability instances by slot, shows the readying animation while a
// key sequence is entered and ends channelled abilities. Held by value in CActor and bound to it; the player
// controller drives it from ability keys. Costs, cooldowns, cast times and the casting state machine come with
// the abilities; until then an ability of an existing slot is performed at once.

#include <vector>

class CActor;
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

    explicit CAbilityPerformer(CActor* owner) : mOwner(owner) {}
    virtual ~CAbilityPerformer() = default;
    CAbilityPerformer(const CAbilityPerformer&) = delete;
    CAbilityPerformer& operator=(const CAbilityPerformer&) = delete;

    // Performs the instance of the slot, the time already spent counting against its cast time.
    virtual int PerformAbility(int slot, float timeSpent);
    // Ignored while casting; null returns to idle.
    virtual void SetReadyingAnim(SAnimation* animation);
    // Ends the channelled ability, if any; true when one was ended.
    virtual bool BreakFocus();
    // Appends a copy of the instance as a new slot with its animation class and flags the change; the new slot,
    // or -1 (nothing added) for an instance without ability.
    virtual int AddAbility(const SAbilityInstance& instance, int animClass);
    // One level more for the instance of a valid slot.
    virtual void AdvanceAbilityLevel(int slot);
    // The casting step of the actor's update.
    virtual void Update(float) {}

    SAnimation* GetReadyingAnim() const { return mReadyingAnim; }
    // Idle, casting, delaying, or readying while a readying animation is set.
    int GetState() const { return mState == STATE_IDLE && mReadyingAnim ? STATE_READYING : mState; }

    enum EState
    {
        STATE_IDLE = 0,
        STATE_CASTING = 1,
        STATE_DELAYING = 2,
        STATE_READYING = 3,
    };
    int mState = STATE_IDLE;
    // The ability being performed: its delay and cast time in seconds, and the animation class its template
    // gave it (-1: the attack animation).
    float mActiveDelay = 0.f;
    float mActiveCastTime = 0.f;
    int mActiveAnimClass = -1;
    // What an actor template gives: the animation class of each ability, and the slot of the default attack.
    std::vector<int> mAnimClasses;
    int mDefaultAttack = 0;

    CActor* mOwner;
    // Set when a slot is added or swapped; the player clears it when it rebuilds its controller's key map.
    bool mAbilitiesChanged = false;

private:
    SAnimation* mReadyingAnim = nullptr;
};
