#pragma once
// A key map: one per control scheme and player. It keeps one slot per keyboard key, mouse button and joystick
// button (the slot number is the key code), turns the window events of those inputs into a small per-slot state
// machine that advances once per logic step, binds action names ("MoveUp", "Abi-0", ...) to slots and answers
// Check(action) with the state of the bound slot. Keys of a sync group become pressed (or released) together
// when their changes fall within a short window.
//
// Key maps are made only by AddBindManager (the control-scheme code of CGameOptions) and live until the program
// ends: the static lists own them and never shrink, and every map stays registered with CGame as frame, key,
// mouse and joystick listener, so all maps, not only the current ones, track the inputs. The input handler, the
// game logic, the menus, the HUD and the ability screens read them. The player's abilities window relabels its keys
// when the current map changes, asked through the engine's view of the world (Platform/IWorldView.h).
// The key listing's texts come from the locale through KeyStrings, which the localizer feeds.

#include "Platform/IFrameListener.h"
#include "Platform/IJoyListener.h"
#include "Platform/IKeyListener.h"
#include "Platform/IMouseListener.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

class IMouseCaster;

namespace System::Input {

class CBindManager : public IKeyListener, public IFrameListener, public IMouseListener, public IJoyListener
{
public:
    // Slots of a key map: keyboard 0-320, mouse buttons from 321, joystick buttons from 326 (100 per stick).
    static constexpr int KEY_SLOTS = 600;
    // Only these slots advance in a step; the buttons of a third joystick record events and never change.
    static constexpr int STEPPED_SLOTS = 512;
    static constexpr int MOUSE_BASE = 321;
    static constexpr int JOY_BASE = 326;
    static constexpr int JOY_STRIDE = 100;
    // Joystick buttons take the first slots of a stick's range; the axes take the slots after them.
    static constexpr int JOY_BUTTONS = 32;
    static constexpr int JOY_AXES = 8;
    // An axis past this position (of -100..100) holds its direction's slot down.
    static constexpr float JOY_AXIS_THRESHOLD = 50.f;
    // The lock that accepts every press; Change() takes it as "keep the slot's lock time".
    static constexpr float KEEP_LOCK = -2.f;
    static constexpr int PLAYERS = 2;

    // Key states are bits; the bit 32 marks a change that waits for its sync group.
    enum EKeyState
    {
        KS_NONE = 0,
        KS_PRESSED = 1,
        KS_HELD = 2,
        KS_RELEASED = 4,
        KS_UP = 8,
        KS_SYNC_WAIT = 32,
        KS_PRESS_WAITING = KS_SYNC_WAIT + KS_UP,
        KS_RELEASE_WAITING = KS_SYNC_WAIT + KS_HELD,
    };

    class CKey
    {
    public:
        enum EEvent
        {
            EV_NONE = 0,
            EV_PRESS = 1,
            EV_RELEASE = 4,
            // Pressed and released again before a step saw the press (a quick tap, or a slow frame that
            // delivered both at once): the next step sees the press, the one after it the release.
            EV_TAP = EV_PRESS | EV_RELEASE,
        };
        // The first press must always be accepted, whatever the lock time.
        static constexpr float NEVER_PRESSED = 2147483648.f;

        void OnKeyPress() { mEvent = EV_PRESS; }
        void OnKeyRelease() { mEvent = mEvent == EV_PRESS ? EV_TAP : EV_RELEASE; }
        // Lets go of the key whatever waits: a tap not yet seen is dropped.
        void ForceRelease() { mEvent = EV_RELEASE; }
        void OnFrame(float dt);
        int GetKeyState() const { return mState; }
        void SetLockTime(float lock) { mLockTime = lock; }
        void SetIsRepeatable(bool repeatable) { mRepeatable = repeatable; }

        int mState = KS_NONE;
        int mEvent = EV_NONE;
        float mLockTime = 0.f;
        float mSincePress = NEVER_PRESSED;
        float mSinceRelease = 0.f;
        bool mInSyncGroup = false;
        bool mRepeatable = false;
        // Kept by the key map: whether the key is stepped each step, and the steps its timers have taken.
        bool mStepped = false;
        unsigned long long mSteps = 0;
    };

    class CKeySyncGroup
    {
    public:
        CKeySyncGroup() = default;
        CKeySyncGroup(std::vector<std::string> actions, float time) : mActions(std::move(actions)), mTime(time) {}

        std::vector<std::string> mActions;
        std::vector<int> mSlots;
        float mTime = 0.f;
    };

    CBindManager(const std::wstring& id, unsigned player);
    ~CBindManager() override;

    CBindManager(const CBindManager&) = delete;
    CBindManager& operator=(const CBindManager&) = delete;

    // --- The key maps of both players ---
    static void AddBindManager(const std::wstring& id, unsigned player);
    // Null only when the player has no key map (or is not 0 or 1).
    static CBindManager* GetActualBindManager(unsigned player);
    static void SetActualBindManager(unsigned long nr, unsigned player);
    static void SetActualBindManager(const std::wstring& id, unsigned player);
    static void NextBindManager(unsigned player);
    static unsigned GetBindManagersCount(unsigned player);
    static CBindManager* GetBindManagerAt(unsigned long nr, unsigned player);
    static CBindManager* GetBindManager(const std::wstring& id, unsigned player);
    static std::wstring GetBindName(unsigned long nr, unsigned player);
    // The index of the first key map whose name, narrowed, is the given one; 4294967295 when none is.
    static unsigned GetBindId(const std::string& name, unsigned player);
    // The index of the player's current key map.
    static unsigned GetActualBindId(unsigned player);
    // Releases every slot of both players' current maps at once (focus loss, game state changes).
    static void ReleaseKeys();

    static constexpr unsigned NO_BIND_ID = 4294967295u;

    // --- Bindings ---
    void Add(std::string action, int slot, float lock, bool repeatable);
    void Change(std::string action, int slot, float lock, bool repeatable);
    void AddJoystickButton(std::string action, int button, int joystick, float lock, bool repeatable);
    // Binds one direction of an axis: the sign of position picks it; the float before it is not used.
    void AddJoystickAxis(std::string action, int axis, int joystick, float, float position);
    void Remove(std::string action);
    void SetKeyState(std::string action, bool pressed);
    unsigned Check(std::string action);
    // The display name of the key bound to the action; empty when the action is not bound.
    std::string BoundKeyName(const std::string& action) const;
    void AddSyncGroup(CKeySyncGroup group);

    // The slot of a joystick button or of one direction of an axis; -1 when it lies beyond the key map.
    static int JoystickButtonSlot(int joystick, int button);
    static int JoystickAxisSlot(int joystick, int axis, bool positive);

    // --- Scheme properties ---
    void SetMouseLook(bool mouseLook) { mMouseLook = mouseLook; }
    bool GetMouseLook() const { return mMouseLook; }
    void SetIsAbsolute(bool absolute) { mIsAbsolute = absolute; }
    bool GetIsAbsolute() const { return mIsAbsolute; }
    void SetShowOnFirstGame(bool show) { mShowOnFirstGame = show; }
    bool GetShowOnFirstGame() const { return mShowOnFirstGame; }
    const std::wstring& GetId() const { return mId; }
    void SetName(const std::wstring& name) { mName = name; }
    const std::wstring& GetName() const { return mName; }
    void SetControlsMenuDescription(const std::wstring& desc) { mControlsMenuDescription = desc; }
    const std::wstring& GetControlsMenuDescription() const { return mControlsMenuDescription; }
    void SetControlsDescription(const std::wstring& desc) { mControlsDescription = desc; }
    // The localized key listing of this map, one line per bound action.
    const std::wstring& GetControlsDescription();
    unsigned GetPlayerNumber() const { return mPlayerNumber; }

    // --- Listeners ---
    void KeyPressed(const Platform::KeyEvent& e) override;
    void KeyReleased(const Platform::KeyEvent& e) override;
    void MousePressed(const Platform::MouseButtonEvent& e) override;
    void MouseReleased(const Platform::MouseButtonEvent& e) override;
    void JoyButtonPressed(const Platform::JoyButtonEvent& e) override;
    void JoyButtonReleased(const Platform::JoyButtonEvent& e) override;
    void JoyMoved(const Platform::JoyMoveEvent& e) override;
    void FrameStarted(float dt) override;
    bool FramesDuringPause(EPauseVariant variant) override { return variant == PV_INPUT_SUSPENDED; }

    void SynchrnonizeGroup(CKeySyncGroup& group);
    void UpdateKeySyncGroups();

    // The slot itself, for readers that show or test single keys; null outside the key map.
    CKey* GetKey(int slot);

    // The bindable actions and the kinds of key-binding screens that offer them.
    static const std::pair<const char*, int> availableActions[];
    static constexpr int availableActionsCount = 26;

    CKey mKeys[KEY_SLOTS];
    std::map<std::string, int> mBinds;
    std::vector<CKeySyncGroup> mSyncGroups;
    bool mSyncGroupsDirty = false;
    bool mMouseLook = false;
    bool mIsAbsolute = false;
    bool mShowOnFirstGame = false;
    // Owned; replaced (and the old one deleted) by the key-binding screen.
    IMouseCaster* mMouseCaster = nullptr;
    std::wstring mId;
    std::wstring mName;
    std::wstring mControlsDescription;
    std::wstring mControlsMenuDescription;
    unsigned mPlayerNumber = 0;

    static std::vector<CBindManager*> mBindManagers[PLAYERS];
    static unsigned mActual[PLAYERS];

private:
    // A key at rest (up, nothing pending) only adds each step to its two timers: such keys take their steps
    // when they are next looked at, or every so many steps, the same sums in the same order.
    void StepWhenLookedAt(int slot);
    // Adds the steps the key has not taken to its timers.
    void CatchUp(CKey& key);
    void CatchUpAll();

    // Binds after checking the slot; false (with a warning) for a slot beyond the key map.
    bool Bind(const char* caller, const std::string& action, int slot);
    void SendPress(int slot, bool pressed);
    // An event of the window: as SendPress, but a press is dropped while the console is shown.
    void TakeInput(int slot, bool pressed);

    // The direction each joystick axis last held (-1, 0, 1), so that only changes become events.
    signed char mAxisDirection[(KEY_SLOTS - JOY_BASE) / JOY_STRIDE + 1][JOY_AXES] = {};
    // The slots stepped each step; the steps taken, and the lengths of those resting keys may not have taken yet
    // (from step mPendingFrom on).
    std::vector<int> mSteppedSlots;
    unsigned long long mSteps = 0;
    unsigned long long mPendingFrom = 0;
    std::vector<float> mPending;
};

} // namespace System::Input
