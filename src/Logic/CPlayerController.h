#pragma once
// Steers a player's actor from input. Every logic step the input handler sets the movement keys, the mouse-look
// flag and the ability keys taken; the player's update then runs Update, which walks, strafes and turns the actor
// (turning ramps up over its first 0.15 s) and turns ability keys into abilities. Ability keys form sequences
// over four keys (0 to 3, the letters a to d of trigger texts): a pending sequence is looked up in a trie built
// from the player's abilities, a single key 0 to 2 may instead fire a quick slot, every sequence the player's
// trigger-effect table knows gives feedback (sound, effect, readying animation), and a sequence left idle for
// more than 0.6 s is dropped. A channelled ability lasts while its last key is held.
//
// Created and owned by its CPlayer; the input handler drives it as the player's IPlayerInput, the HUD reads the
// sequences, idle time and last result, the ability slot bar writes the quick slots and the save game reads them.

#include "Input/IPlayerInput.h"
#include "Input/KeyActionTypes.h"
#include "Logic/CActorController.h"
#include "Logic/Effects/CEffectSource.h"

#include <string>
#include <vector>

class CAbility;
class CPlayer;
class CTriggerEffects;
struct SAbilityInstance;

// The key-sequence trie of one player: one root per first key; a node's ability is an index into the actor's
// ability instances, or -2 for a node that only continues longer sequences.
class CAbilityKeyMap
{
public:
    static constexpr int NO_ABILITY = -2;
    static constexpr int NOT_FOUND = -1;
    static constexpr int KEY_COUNT = 4;

    class Node
    {
    public:
        Node() = default;
        ~Node() { Clear(); }
        Node(const Node&) = delete;
        Node& operator=(const Node&) = delete;

        // Follows (creating) one child per letter of the trigger from pos on; the last one gets the ability.
        void Add(std::string& trigger, int pos, int ability);
        // The ability of the node reached by the keys from pos on; -1 when a child is missing or a key is not
        // one of the four.
        int Find(std::vector<int>& keys, int pos);
        // Deletes every descendant; the node's own ability stays.
        void Clear();

        Node* mChildren[KEY_COUNT] = {};
        int mAbility = NO_ABILITY;
    };

    CAbilityKeyMap() = default;
    ~CAbilityKeyMap() { ClearRoots(); }
    CAbilityKeyMap(const CAbilityKeyMap&) = delete;
    CAbilityKeyMap& operator=(const CAbilityKeyMap&) = delete;

    void ClearRoots();

    Node* mRoots[KEY_COUNT] = {};
    // The ability of the empty sequence.
    int mEmptySequenceAbility = NO_ABILITY;
};

class CPlayerController : public CActorController, public IPlayerInput
{
public:
    static constexpr int AbilityKeyCount = 4;
    // Seconds over which a turning key reaches full speed.
    static constexpr float TurningTimeThreshold = 0.15f;
    // The longest pause between two keys of a sequence; the HUD reads it too.
    static constexpr float MaxSequenceIdleTime = 0.6f;
    // Real seconds in a second of game time (the inverse of the time scale; the game sets it each pass). The
    // pause between the keys of a sequence is the player's, so it is measured in real time: fast motion (the
    // arcade mode) must not shorten it.
    static inline float msRealSecondsPerGameSecond = 1.f;
    static constexpr int QuickSlotCount = 3;

    // mMoveFlags bits.
    enum EMoveFlag
    {
        MOVE_FORWARD = 1,
        MOVE_BACKWARD = 2,
        STRAFE_LEFT = 4,
        STRAFE_RIGHT = 8,
    };
    // mTurnDirection values.
    enum ETurn
    {
        TURN_NONE = 0,
        TURN_LEFT = 1,
        TURN_RIGHT = 2,
    };

    explicit CPlayerController(CPlayer* player);
    ~CPlayerController() override;

    // The input of one step; each call replaces the previous step's value.
    void HaltForInput() override;
    void SetWalking(bool forward, bool backward) override;
    void SetStrafing(bool right, bool left) override;
    void SetTurning(bool right, bool left) override;
    void SetWalkingAbsolute(bool up, bool right, bool down, bool left) override;
    void SetMouseLook(bool on) override { mMouseLook = on; }
    // Turning keys act in reverse while walking backwards.
    void SwitchControls() override { mSwitchControls = !mSwitchControls; }

    Vector2<float> GetInputPosition() const override;
    float GetInputFacing() const override { return GetTrueRot(); }
    void TurnInputBy(float degrees) override { TurnBy(degrees); }

    void AbiKeyPressed(KeyActionTypes::e kind, int index, bool held) override;
    // Whether the input handler should also send keys that stay down.
    bool AllowKeyHold() const override;
    bool WasAbilityPerformed() const override { return mAbilityPerformed; }
    // As if an ability had been performed in the last update (the mouse caster lets go).
    void NoteAbilityPerformed() { mAbilityPerformed = true; }
    void RebuildAbilityData(const std::vector<SAbilityInstance>& abilities);

    void Update(float dt) override;

    // A one-step probe around the player that opens a dialogue with the talk partner it touches.
    void StartTalk();

    // The HUD's view of the keys: the pending sequence, the last one performed, how long the pending one has
    // waited and the result of the last performance (a CAbilityPerformer::EResult).
    const std::vector<int>& GetSequence() const { return mSequence; }
    const std::vector<int>& GetLastSequence() const { return mLastSequence; }
    float GetIdleTime() const { return mIdleTime; }
    int GetLastResult() const { return mLastResult; }
    // Drops the pending keys without performing them, and forgets the last sequence performed.
    void ClearSequence() { mSequence.clear(); }
    void ForgetLastSequence() { mLastSequence.clear(); }

    // The instance index of a quick slot's ability (0 to QuickSlotCount - 1), -1 for an empty slot. The ability
    // slot bar assigns them and the save game reads them.
    int GetQuickSlot(int slot) const { return mSlotAbilities[slot]; }
    void AssignQuickSlot(int slot, int ability) { mSlotAbilities[slot] = ability; }

    // The feedback table of the player's sequences, set by the player template; not owned.
    void SetTriggerEffects(CTriggerEffects* effects) { mTriggerEffects = effects; }
    // The source under which the trigger effects' logical effects are applied.
    const Memory::RefCntPtr<CEffectSource>& GetTriggerEffectSource() const { return mEffectSource; }

    // The channelled ability being held on a key, null for none.
    CAbility* GetFocusAbility() const { return mFocusAbility; }
    void HoldChanneled(CAbility* ability, int key)
    {
        mFocusAbility = ability;
        mLastKey = key;
    }
    // How long the pending sequence (or a held channel) has gone without a key.
    void SetIdleTime(float seconds) { mIdleTime = seconds; }
    const CAbilityKeyMap& GetKeyMap() const { return *mKeyMap; }

    // The movement of the step, as the input handler set it.
    KeyActionTypes::e GetKeyType() const { return mKeyType; }
    unsigned GetMoveFlags() const { return mMoveFlags; }
    int GetTurnDirection() const { return mTurnDirection; }
    bool MovesAbsolute() const { return mAbsolute; }
    Vector2<float> GetAbsoluteDirection() const { return {mAbsoluteX, mAbsoluteY}; }
    // Facing follows the mouse; turning keys act in reverse while walking backwards.
    bool IsMouseLook() const { return mMouseLook; }
    bool AreControlsSwitched() const { return mSwitchControls; }

private:
    KeyActionTypes::e mKeyType = KeyActionTypes::None;
    unsigned mMoveFlags = 0;
    int mTurnDirection = TURN_NONE;
    float mTurnTime = 0.f;
    // Owned.
    CAbilityKeyMap* mKeyMap;
    std::vector<int> mSequence;
    // The last sequence performed successfully.
    std::vector<int> mLastSequence;
    // Since the last key taken, or since a sequence ended.
    float mIdleTime = 0.f;
    int mLastKey = -1;
    // How long the pending sequence has waited; counts against the cast time.
    float mHoldTime = 0.f;
    // The channelled ability being held.
    CAbility* mFocusAbility = nullptr;
    int mLastResult = 2;
    // An ability was performed in the last update; the mouse caster then lets go.
    bool mAbilityPerformed = false;
    bool mSwitchControls = false;
    // Set by the player template; not owned.
    CTriggerEffects* mTriggerEffects = nullptr;
    // The source of the trigger effects' logical effects, so that each entry can take the previous one's off.
    Memory::RefCntPtr<CEffectSource> mEffectSource;
    // Screen direction of absolute movement, each -1, 0 or 1, y growing downwards.
    float mAbsoluteX = 0.f;
    float mAbsoluteY = 0.f;
    bool mAbsolute = false;
    // Facing follows the mouse: turning keys and absolute movement do not turn.
    bool mMouseLook = false;
    // Instance index of each quick slot's ability, -1 for an empty slot.
    int mSlotAbilities[QuickSlotCount] = {-1, -1, -1};

    void Move(float dt);
    void ResolveSequence();
    void Perform(int ability);
    static std::string SequenceText(const std::vector<int>& keys);
};
