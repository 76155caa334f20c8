/*
 * Turns key, mouse button and joystick events into per-slot key states that callers ask for by
 * action name, through sets of bindings kept per player. An event queues a press or release on its
 * slot at once (TakeInput, SendPress), but the slot's state moves on in the next FrameStarted, so
 * Check answers as of the last step. Every map registers itself with the game loop, so maps that
 * are not the player's current one receive events and step as well. To keep steps cheap, resting
 * keys are left out of the stepping and their timers made up later from the stored step lengths;
 * code that reads or resets a timer has to catch the key up first.
 */
#include "Input/CBindManager.h"

#include "Input/IMouseCaster.h"
#include "Platform/IConsoleOutput.h"
#include "Platform/IGameLoop.h"
#include "Platform/IWorldView.h"
#include "Utils/KeyStrings.h"
#include "Utils/StringUtils.h"

#include <cstdio>

namespace System::Input {

// A map's position in its player's vector is the number the other methods take and return. Nothing
// here removes a map, so these numbers stay good once given.
std::vector<CBindManager*> CBindManager::mBindManagers[PLAYERS];
// Before a player's first map is added, 0 points past the empty vector; GetActualBindManager
// checks for that.
unsigned CBindManager::mActual[PLAYERS] = {0, 0};

// Mask bits: 1 movement relative to the facing, 2 movement in screen directions, 4 always offered, 8 mouse-caster
// schemes, 16 turning keys, 32 key-sequence keys, 64 separate ability keys and slot keys.
const std::pair<const char*, int> CBindManager::availableActions[] = {
    {"MoveUp", 1},      {"MoveDown", 1},  {"MoveLeft", 1},    {"MoveRight", 1},   {"TurnLeft", 16},
    {"TurnRight", 16},  {"MoveUpAbs", 2}, {"MoveDownAbs", 2}, {"MoveLeftAbs", 2}, {"MoveRightAbs", 2},
    {"Abi-0", 32},      {"Abi-1", 32},    {"Abi-2", 32},      {"Abi-3", 32},      {"SpecialAttack", 8},
    {"QuickAttack", 8}, {"AbiX-0", 64},   {"AbiX-1", 64},     {"AbiX-2", 64},     {"AbiX-3", 64},
    {"Slot-0", 64},     {"Slot-1", 64},   {"Slot-2", 64},     {"Help", 4},        {"Abilities", 4},
    {"Notes", 4},
};
// Adding an action to the table without raising the count in the class stops the build here.
static_assert(sizeof(CBindManager::availableActions) / sizeof(CBindManager::availableActions[0]) ==
              CBindManager::availableActionsCount);

namespace {
bool ConsoleTakesInput()
{
    return IConsoleOutput::Get().GetVisible();
}

// Used by the methods that change a player's maps, which warn about a wrong player; those that
// read answer with null, 0, NO_BIND_ID or a fallback text and print nothing.
bool ValidPlayer(unsigned player, const char* caller)
{
    if (player < CBindManager::PLAYERS)
        return true;
    fprintf(stderr, "warning: CBindManager::%s: player %u does not exist (players are 0 and 1)\n", caller, player);
    return false;
}

} // namespace

// --- CKey ---

void CBindManager::CKey::OnFrame(float dt)
{
    mSincePress += dt;
    mSinceRelease += dt;
    // Nearly every key of every scheme rests up with nothing pending, and nothing below changes such a key: every
    // scheme steps all its keys each step.
    if (mEvent == EV_NONE && (mState == KS_UP || mState == KS_NONE))
        return;
    // A tap is spread over two steps: it acts as a press in this one and leaves a release queued
    // for the next, so that a poll between them can see the key down.
    const bool tap = mEvent == EV_TAP;
    if (tap)
        mEvent = EV_PRESS;
    // PRESSED and RELEASED last one step. This comes before the new event is applied, or a fresh
    // press would turn into HELD before anyone could see it.
    if (mState == KS_PRESSED)
        mState = KS_HELD;
    else if (mState == KS_RELEASED)
        mState = KS_UP;
    // A key may leave its group while it waits, when the bindings change. No group would then end
    // the wait, so it settles straight into held or up.
    if (!mInSyncGroup) {
        if (mState == KS_PRESS_WAITING)
            mState = KS_HELD;
        else if (mState == KS_RELEASE_WAITING)
            mState = KS_UP;
    }
    // Taken before the repeat test, so a repeatable key let go in this step does not fire once
    // more.
    if (mEvent == EV_RELEASE) {
        mState = mInSyncGroup ? KS_RELEASE_WAITING : KS_RELEASED;
        mSinceRelease = 0.f;
    }
    // With a lock time of 0.05 and steps of 0.025, a held repeatable key is PRESSED at step 0,
    // HELD at step 1 and PRESSED again at step 2. A lock time of 0 gives PRESSED at each step.
    if (mRepeatable && mState == KS_HELD && mSincePress >= mLockTime) {
        mState = KS_PRESSED;
        mSincePress = 0.f;
    } else if (mEvent == EV_PRESS && mSincePress >= mLockTime) {
        // A repeated press of a held key keeps it held.
        if (mState != KS_HELD)
            mState = mInSyncGroup ? KS_PRESS_WAITING : KS_PRESSED;
        mSincePress = 0.f;
    }
    // Whatever was queued is used up here, also a press that came within the lock time: it is
    // dropped, not put off.
    mEvent = tap ? EV_RELEASE : EV_NONE;
}

// --- The key maps of both players ---

CBindManager::CBindManager(const std::wstring& id, unsigned player) : mId(id), mName(id), mPlayerNumber(player)
{
    IGameLoop* game = &IGameLoop::Get();
    game->AddFrameListener(this, EStepPriority::Bindings);
    game->AddKeyListener(this);
    game->AddMouseListener(this);
    game->AddJoyListener(this);
}

// The map owns its mouse caster. The registrations made in the constructor are not undone here, so
// a map must outlive the loop's calls to its listeners.
CBindManager::~CBindManager()
{
    delete mMouseCaster;
}

void CBindManager::AddBindManager(const std::wstring& id, unsigned player)
{
    if (!ValidPlayer(player, "AddBindManager"))
        return;
    // The new map becomes the player's current one: its number is the size before the push, 2 for
    // a third map. Ids are not checked for duplicates; the lookups by id find the earliest.
    mActual[player] = static_cast<unsigned>(mBindManagers[player].size());
    mBindManagers[player].push_back(new CBindManager(id, player));
}

CBindManager* CBindManager::GetActualBindManager(unsigned player)
{
    if (player >= PLAYERS || mActual[player] >= mBindManagers[player].size())
        return nullptr;
    return mBindManagers[player][mActual[player]];
}

// A valid player without maps gets 0, not NO_BIND_ID; use GetActualBindManager to learn whether a
// map exists.
unsigned CBindManager::GetActualBindId(unsigned player)
{
    return player < PLAYERS ? mActual[player] : NO_BIND_ID;
}

void CBindManager::SetActualBindManager(unsigned long nr, unsigned player)
{
    if (!ValidPlayer(player, "SetActualBindManager"))
        return;
    if (nr >= mBindManagers[player].size()) {
        fprintf(stderr, "warning: CBindManager::SetActualBindManager: nr >= mBindManager.size(), returning\n");
        return;
    }
    mActual[player] = static_cast<unsigned>(nr);
}

// An id no map has leaves the current one in place, without a message.
void CBindManager::SetActualBindManager(const std::wstring& id, unsigned player)
{
    if (!ValidPlayer(player, "SetActualBindManager"))
        return;
    auto& maps = mBindManagers[player];
    for (size_t i = 0; i < maps.size(); ++i) {
        if (maps[i]->mId != id)
            continue;
        mActual[player] = static_cast<unsigned>(i);
        // The ability trees show the keys of the current map: have them relabel themselves.
        IWorldView::Get().RelabelAbilityKeys(player);
        return;
    }
}

// Wraps around: with three maps, 2 is followed by 0. The test for an empty list also keeps the
// remainder from dividing by zero.
void CBindManager::NextBindManager(unsigned player)
{
    if (!ValidPlayer(player, "NextBindManager") || mBindManagers[player].empty())
        return;
    mActual[player] = static_cast<unsigned>((mActual[player] + 1) % mBindManagers[player].size());
}

unsigned CBindManager::GetBindManagersCount(unsigned player)
{
    return player < PLAYERS ? static_cast<unsigned>(mBindManagers[player].size()) : 0;
}

CBindManager* CBindManager::GetBindManagerAt(unsigned long nr, unsigned player)
{
    if (player >= PLAYERS || nr >= mBindManagers[player].size())
        return nullptr;
    return mBindManagers[player][nr];
}

CBindManager* CBindManager::GetBindManager(const std::wstring& id, unsigned player)
{
    if (player >= PLAYERS)
        return nullptr;
    for (CBindManager* map : mBindManagers[player])
        if (map->mId == id)
            return map;
    return nullptr;
}

std::wstring CBindManager::GetBindName(unsigned long nr, unsigned player)
{
    if (CBindManager* map = GetBindManagerAt(nr, player))
        return map->mName;
    return L"incorrect bind id!";
}

// Compares the shown name, not the id, after converting it to a narrow string; the first match
// wins.
unsigned CBindManager::GetBindId(const std::string& name, unsigned player)
{
    if (player >= PLAYERS)
        return NO_BIND_ID;
    auto& maps = mBindManagers[player];
    for (size_t i = 0; i < maps.size(); ++i)
        if (StringUtils::ConvertToString(maps[i]->mName) == name)
            return static_cast<unsigned>(i);
    return NO_BIND_ID;
}

void CBindManager::ReleaseKeys()
{
    for (unsigned player = 0; player < PLAYERS; ++player) {
        CBindManager* map = GetActualBindManager(player);
        if (!map)
            continue;
        // The timers must be up to date before the release resets them, or steps from before the
        // release would later be added on top of the new zero.
        map->CatchUpAll();
        for (CKey& key : map->mKeys) {
            key.ForceRelease();
            // A step of no length applies the release right away without ageing the timers.
            key.OnFrame(0.f);
        }
        // The released keys must be stepped to get from RELEASED to up. Those found at rest drop
        // out of the list again in that same step.
        for (int slot = 0; slot < STEPPED_SLOTS; ++slot)
            map->StepWhenLookedAt(slot);
    }
}

// --- Bindings ---

bool CBindManager::Bind(const char* caller, const std::string& action, int slot)
{
    // A negative slot leaves the action unbound; a slot past the map would index beyond it.
    if (slot >= KEY_SLOTS) {
        fprintf(stderr, "warning: CBindManager::%s: key %d of \"%s\" is out of range (0 to %d), ignored\n", caller,
                slot, action.c_str(), KEY_SLOTS - 1);
        return false;
    }
    mBinds[action] = slot;
    // Groups hold slots worked out from the actions, so a changed binding makes them stale until
    // the next step.
    mSyncGroupsDirty = true;
    return true;
}

// Lock time and repeat belong to the slot, not to the action: of two actions on one slot, the
// later call sets them for both.
void CBindManager::Add(std::string action, int slot, float lock, bool repeatable)
{
    if (!Bind("Add", action, slot) || slot < 0)
        return;
    mKeys[slot].SetLockTime(lock);
    mKeys[slot].SetIsRepeatable(repeatable);
}

void CBindManager::Change(std::string action, int slot, float lock, bool repeatable)
{
    if (!Bind("Change", action, slot) || slot < 0)
        return;
    // KEEP_LOCK keeps the lock time the new slot already has; the one of the action's former slot
    // is not carried over.
    if (lock != KEEP_LOCK)
        mKeys[slot].SetLockTime(lock);
    mKeys[slot].SetIsRepeatable(repeatable);
}

int CBindManager::JoystickButtonSlot(int joystick, int button)
{
    if (joystick < 0 || button < 0 || button >= JOY_BUTTONS)
        return -1;
    const long slot = JOY_BASE + static_cast<long>(JOY_STRIDE) * joystick + button;
    return slot < KEY_SLOTS ? static_cast<int>(slot) : -1;
}

int CBindManager::JoystickAxisSlot(int joystick, int axis, bool positive)
{
    if (joystick < 0 || axis < 0 || axis >= JOY_AXES)
        return -1;
    // A joystick's slots begin with its buttons, followed by two per axis, negative first: axis 1
    // pushed positive lies JOY_BUTTONS + 3 past the joystick's first slot.
    const long slot = JOY_BASE + static_cast<long>(JOY_STRIDE) * joystick + JOY_BUTTONS + 2 * axis + (positive ? 1 : 0);
    return slot < KEY_SLOTS ? static_cast<int>(slot) : -1;
}

void CBindManager::AddJoystickButton(std::string action, int button, int joystick, float lock, bool repeatable)
{
    const int slot = JoystickButtonSlot(joystick, button);
    if (slot < 0) {
        fprintf(stderr, "warning: CBindManager::AddJoystickButton: button %d of joystick %d is out of range, ignored\n",
                button, joystick);
        return;
    }
    Add(action, slot, lock, repeatable);
}

// Just the sign of position counts, with 0 taken as positive; how far the axis must be pushed is
// JOY_AXIS_THRESHOLD's matter, in JoyMoved. The unnamed parameter is ignored.
void CBindManager::AddJoystickAxis(std::string action, int axis, int joystick, float, float position)
{
    const int slot = JoystickAxisSlot(joystick, axis, position >= 0.f);
    if (slot < 0) {
        fprintf(stderr, "warning: CBindManager::AddJoystickAxis: axis %d of joystick %d is out of range, ignored\n",
                axis, joystick);
        return;
    }
    Add(action, slot, 0.f, false);
}

void CBindManager::Remove(std::string action)
{
    if (mBinds.erase(action))
        mSyncGroupsDirty = true;
}

// Goes to SendPress directly, so unlike a player's own input it also presses while the console is
// shown.
void CBindManager::SetKeyState(std::string action, bool pressed)
{
    auto it = mBinds.find(action);
    if (it != mBinds.end() && it->second >= 0)
        SendPress(it->second, pressed);
}

std::string CBindManager::BoundKeyName(const std::string& action) const
{
    const auto it = mBinds.find(action);
    return it == mBinds.end() ? std::string() : KeyStrings::KeyToString(it->second);
}

// Needs no catching up, since missed steps change a resting key's timers but not its state. An
// action that is missing or unbound answers 0.
unsigned CBindManager::Check(std::string action)
{
    auto it = mBinds.find(action);
    if (it == mBinds.end() || it->second < 0)
        return 0;
    return static_cast<unsigned>(mKeys[it->second].GetKeyState());
}

void CBindManager::AddSyncGroup(CKeySyncGroup group)
{
    mSyncGroups.push_back(std::move(group));
    mSyncGroupsDirty = true;
}

// Ask again instead of keeping the pointer: once the key rests it is no longer stepped, and its
// timers fall behind until the next catch-up.
CBindManager::CKey* CBindManager::GetKey(int slot)
{
    if (slot < 0 || slot >= KEY_SLOTS)
        return nullptr;
    // Whoever asks may read the timers or change the state.
    if (slot < STEPPED_SLOTS) {
        CatchUp(mKeys[slot]);
        StepWhenLookedAt(slot);
    }
    return &mKeys[slot];
}

// The reference is to a member that the next call overwrites.
const std::wstring& CBindManager::GetControlsDescription()
{
    std::wstring text = KeyStrings::GetLocalText("CTRL_STEERING");
    text += L":\n";
    for (const auto& [action, slot] : mBinds) {
        const std::string key = KeyStrings::KeyToString(slot);
        text += KeyStrings::GetBindDesc(action);
        text += L" - ";
        // Widened through unsigned char, as a byte above 127 could otherwise turn negative and
        // become a wrong character.
        for (char c : key)
            text += static_cast<wchar_t>(static_cast<unsigned char>(c));
        text += L"\n";
    }
    mControlsDescription = text;
    return mControlsDescription;
}

// --- Events and steps ---

void CBindManager::TakeInput(int slot, bool pressed)
{
    // What is typed at the shown console belongs to the console: a press kept here would act in play once the
    // console closes. Releases still come through, so that a key held when the console opened is let go.
    if (pressed && ConsoleTakesInput())
        return;
    SendPress(slot, pressed);
}

void CBindManager::SendPress(int slot, bool pressed)
{
    if (slot < 0)
        return;
    if (slot >= KEY_SLOTS) {
        fprintf(stderr, "warning: CBindManager: input %d is out of range (0 to %d), ignored\n", slot, KEY_SLOTS - 1);
        return;
    }
    // Puts the key on the stepped list, without which the next step would pass over the queued
    // event.
    StepWhenLookedAt(slot);
    if (pressed)
        mKeys[slot].OnKeyPress();
    else
        mKeys[slot].OnKeyRelease();
}

// Keys the window library does not know arrive as -1: they are not an error and bind to nothing.
void CBindManager::KeyPressed(const Platform::KeyEvent& e)
{
    TakeInput(e.Code, true);
}

void CBindManager::KeyReleased(const Platform::KeyEvent& e)
{
    TakeInput(e.Code, false);
}

void CBindManager::MousePressed(const Platform::MouseButtonEvent& e)
{
    // A negative button added to MOUSE_BASE would land on a slot below the mouse's own.
    if (e.Button >= 0)
        TakeInput(MOUSE_BASE + e.Button, true);
}

void CBindManager::MouseReleased(const Platform::MouseButtonEvent& e)
{
    if (e.Button >= 0)
        TakeInput(MOUSE_BASE + e.Button, false);
}

// Buttons of a fourth joystick and beyond have no slots; they are dropped without a message, as joysticks are
// plugged in at will.
void CBindManager::JoyButtonPressed(const Platform::JoyButtonEvent& e)
{
    TakeInput(JoystickButtonSlot(static_cast<int>(e.JoystickId), static_cast<int>(e.Button)), true);
}

void CBindManager::JoyButtonReleased(const Platform::JoyButtonEvent& e)
{
    TakeInput(JoystickButtonSlot(static_cast<int>(e.JoystickId), static_cast<int>(e.Button)), false);
}

// Each axis holds one of two slots down (its negative or positive direction) while it is pushed past the
// threshold, and releases it when it comes back or turns over, so that an axis behaves like two buttons.
void CBindManager::JoyMoved(const Platform::JoyMoveEvent& e)
{
    const int joystick = static_cast<int>(e.JoystickId);
    const int maxSticks = static_cast<int>(sizeof(mAxisDirection) / sizeof(mAxisDirection[0]));
    if (joystick >= maxSticks || e.Axis < 0 || e.Axis >= JOY_AXES)
        return;
    const signed char direction = e.Position > JOY_AXIS_THRESHOLD ? 1 : (e.Position < -JOY_AXIS_THRESHOLD ? -1 : 0);
    signed char& previous = mAxisDirection[joystick][e.Axis];
    if (direction == previous)
        return;
    // A stick thrown from one side to the other in one event releases the old direction's slot and
    // then presses the new one.
    if (previous != 0)
        TakeInput(JoystickAxisSlot(joystick, e.Axis, previous > 0), false);
    if (direction != 0)
        TakeInput(JoystickAxisSlot(joystick, e.Axis, direction > 0), true);
    // Kept even if the console swallowed the press, so a stick still pushed when the console
    // closes has to leave that direction before it acts again.
    previous = direction;
}

void CBindManager::FrameStarted(float dt)
{
    // Must come before the keys step, as OnFrame chooses between waiting and acting at once by the
    // group flag.
    if (mSyncGroupsDirty)
        UpdateKeySyncGroups();
    // Packs the list in place: keys still active move to the front, resting ones drop out. The
    // write position never passes the read position, so no unread slot is overwritten.
    size_t kept = 0;
    for (int slot : mSteppedSlots) {
        CKey& key = mKeys[slot];
        CatchUp(key);
        key.OnFrame(dt);
        // The key has just taken this step itself; counting it as done keeps CatchUp from adding
        // dt a second time once it is stored below.
        key.mSteps = mSteps + 1;
        if (key.mEvent == CKey::EV_NONE && (key.mState == KS_UP || key.mState == KS_NONE))
            key.mStepped = false;
        else
            mSteppedSlots[kept++] = slot;
    }
    mSteppedSlots.resize(kept);
    // The stored length and the count go up together, which keeps mPendingFrom + mPending.size()
    // equal to mSteps; CatchUp's indexing rests on that.
    mPending.push_back(dt);
    ++mSteps;
    // Now and then every resting key takes its steps, so that the lengths kept stay few.
    if (mPending.size() >= 64)
        CatchUpAll();
    // After the stepping, so the waits are judged by this step's timers, and before the mouse
    // caster updates.
    for (CKeySyncGroup& group : mSyncGroups)
        SynchrnonizeGroup(group);
    if (mMouseCaster)
        mMouseCaster->Update();
}

// mStepped tells whether the slot is already listed; a slot listed twice would be stepped twice in
// one frame.
void CBindManager::StepWhenLookedAt(int slot)
{
    if (slot < 0 || slot >= STEPPED_SLOTS || mKeys[slot].mStepped)
        return;
    mKeys[slot].mStepped = true;
    mSteppedSlots.push_back(slot);
}

void CBindManager::CatchUp(CKey& key)
{
    // A resting key's steps, as CKey::OnFrame takes them.
    if (key.mSteps == mSteps)
        return;
    float sincePress = key.mSincePress, sinceRelease = key.mSinceRelease;
    // With mPendingFrom at 128, five lengths stored and the key at step 130, adding starts at
    // index 2 and takes three lengths. The lengths are added one by one so that the sum rounds as
    // it would have by stepping.
    const float* dt = mPending.data() + (key.mSteps - mPendingFrom);
    const float* end = mPending.data() + mPending.size();
    for (; dt != end; ++dt) {
        sincePress += *dt;
        sinceRelease += *dt;
    }
    key.mSincePress = sincePress;
    key.mSinceRelease = sinceRelease;
    key.mSteps = mSteps;
}

void CBindManager::CatchUpAll()
{
    for (int slot = 0; slot < STEPPED_SLOTS; ++slot)
        CatchUp(mKeys[slot]);
    // Safe to drop only now that no steppable key is behind; a key older than mPendingFrom would
    // index before the start.
    mPending.clear();
    mPendingFrom = mSteps;
}

// Lets keys pressed or released nearly together change in the same step. With a group time of
// 0.05, A pressed at step 0 and B at step 1, A has waited 0.075 at step 3 and both become PRESSED,
// though B has waited just 0.05. The comparison is strict, so step 2 is still too early.
void CBindManager::SynchrnonizeGroup(CKeySyncGroup& group)
{
    bool releaseDue = false;
    bool pressDue = false;
    for (int slot : group.mSlots) {
        const CKey& key = mKeys[slot];
        if (key.mState == KS_RELEASE_WAITING && key.mSinceRelease > group.mTime)
            releaseDue = true;
        if (key.mState == KS_PRESS_WAITING && key.mSincePress > group.mTime)
            pressDue = true;
    }
    if (releaseDue)
        for (int slot : group.mSlots)
            if (mKeys[slot].mState == KS_RELEASE_WAITING)
                mKeys[slot].mState = KS_RELEASED;
    if (pressDue)
        for (int slot : group.mSlots)
            if (mKeys[slot].mState == KS_PRESS_WAITING)
                mKeys[slot].mState = KS_PRESSED;
}

void CBindManager::UpdateKeySyncGroups()
{
    // All flags are cleared before any is set, since a slot may belong to several groups and must
    // not lose the mark an earlier one gave it.
    for (int slot = 0; slot < STEPPED_SLOTS; ++slot)
        mKeys[slot].mInSyncGroup = false;
    for (CKeySyncGroup& group : mSyncGroups) {
        if (group.mActions.empty())
            continue;
        group.mSlots.clear();
        for (const std::string& action : group.mActions) {
            auto it = mBinds.find(action);
            if (it != mBinds.end() && it->second >= 0)
                group.mSlots.push_back(it->second);
        }
        for (int slot : group.mSlots)
            mKeys[slot].mInSyncGroup = true;
    }
    mSyncGroupsDirty = false;
}

} // namespace System::Input
