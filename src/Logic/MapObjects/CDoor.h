#pragma once
// A door of the map: open or closed, following its opening condition each step while automatic. Moving objects
// and bullets pass an open door and are stopped by a closed one (the collision pass asks LetThrough). Whenever it
// turns open it performs its on-opened effect where it stands; each state has its animation. SetOpened pins it
// open for good (a script, a quest), SetOpenedAuto gives it back to its condition.
//
// Made by the door template, which sets its category, size, animations, condition and effect; the physical
// manager owns it. The condition (owned by the map's placement parameters), the effect and the animations are not
// owned.

#include "Logic/CPhysical.h"

class CCondition;
class CEffectHandle;
struct SAnimation;

class CDoor : public CPhysical
{
public:
    enum DoorState
    {
        DOOR_OPENING = 0,
        DOOR_OPEN = 1,
        DOOR_CLOSING = 2,
        DOOR_CLOSED = 3,
    };
    static constexpr int STATE_COUNT = 4;

    explicit CDoor(const std::wstring& id = L"");

    void Update(float dt) override;
    // Shows its state's animation from the first step on, also while the world's logic is held.
    void StepLooks(float dt) override;

    bool LetThrough() const { return mState == DOOR_OPEN; }
    bool GetOpened() const { return mState == DOOR_OPEN; }
    // Opens the door and stops it following its condition; the argument is not used.
    void SetOpened(bool);
    void SetOpenedAuto() { mAutomatic = true; }
    bool IsAutomatic() const { return mAutomatic; }
    DoorState GetState() const { return mState; }
    void SetCondition(CCondition* condition) { mCondition = condition; }
    CCondition* GetCondition() const { return mCondition; }
    void SetOnOpened(CEffectHandle* effect) { mOnOpened = effect; }
    // States outside 0 to 3 are ignored.
    void SetAnimation(DoorState state, SAnimation* animation);
    SAnimation* GetStateAnimation(DoorState state) const
    {
        return state >= 0 && state < STATE_COUNT ? mAnimations[state] : nullptr;
    }
    using CPhysical::SetAnimation;

private:
    DoorState mState = DOOR_CLOSED;
    DoorState mShownState = DOOR_OPEN;
    bool mAutomatic = true;
    CCondition* mCondition = nullptr;
    CEffectHandle* mOnOpened = nullptr;
    SAnimation* mAnimations[STATE_COUNT] = {};
    bool mRefreshAnimation = true;
};
