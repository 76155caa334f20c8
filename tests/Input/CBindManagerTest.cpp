/*
 * Feeds hand-made platform events to key maps and compares the state number of each bound action
 * or slot with the value expected after a step. The usual order is events first, then
 * FrameStarted, then Check or GetKey, because a press or release shows up in the state once the
 * map is stepped. Most tests build a local map of their own, while the tests of the current maps
 * register theirs in the per-player lists held statically by CBindManager. The later tests cover
 * slot ranges, joysticks, the controls text, timers compared with separately stepped keys, and
 * presses made while the console is shown.
 */
#include "Input/CBindManager.h"

#include "Console/CConsole.h"
#include "GUI/Localization/CLocalizator.h"
#include "EngineTest.h"
#include "TestSupport.h"
#include "Utils/KeyStrings.h"

#include <string>
#include <vector>

using System::Input::CBindManager;

namespace {

constexpr float STEP = TestSupport::STEP;
// A key code doubles as the index of its slot, so KEY_W is used both as the event's code and as
// the argument of GetKey. Letters are given in lower case; 'w' is slot 119.
constexpr int KEY_W = 'w';
constexpr int KEY_A = 'a';
constexpr int KEY_S = 's';
constexpr int KEY_D = 'd';

// One step of a key map: the events that arrive before it, then the step, then the state it reads.
struct SStep
{
    const char* events; // "p" press, "r" release, in order; "" none
    // The states are 0 for a slot never touched, 1 pressed, 2 held, 4 released and 8 up. A slot
    // waiting for its sync group adds 32 to the state it is leaving: 40 is 32 + 8, 34 is 32 + 2.
    unsigned expected;
};

// One row of the state table: a binding's settings and the steps played on it in order.
struct SCase
{
    const char* name;
    // Seconds that must pass after an accepted press before the next one counts; -2 turns the wait
    // off.
    float lock;
    bool repeatable;
    std::vector<SStep> steps;
};

// Delivers the events straight to the map without stepping it, so a string such as "pr" lands
// whole between two steps. Any letter other than "p" counts as a release.
void Send(CBindManager& map, int code, const char* events)
{
    for (const char* e = events; *e; ++e) {
        Platform::KeyEvent key;
        key.Code = code;
        if (*e == 'p')
            map.KeyPressed(key);
        else
            map.KeyReleased(key);
    }
}

using BindManagerTest = TestSupport::EngineTest;

// Each row runs on a single key, and a failure names the row and the step index. The rows with two
// events in one step matter most: for "pr" the map must show the press for one step and the
// release in the next, 1 then 4, so that a quick tap is not lost.
TEST_F(BindManagerTest, KeyStateMachineFollowsTheStepTimings)
{
    // In the lock row the presses of steps 2 and 3 are dropped and the one of step 5 is accepted.
    // Step 5 lies two steps after the dropped press of step 3, the same distance at which step 2
    // was refused after step 0, so a dropped press does not restart the lock.
    const std::vector<SCase> cases = {
        {"untouched slot reads 0", 0.f, false, {{"", 0}, {"", 0}}},
        {"press, hold, release, up", 0.f, false, {{"p", 1}, {"", 2}, {"", 2}, {"r", 4}, {"", 8}, {"", 8}}},
        // A tap quicker than a step (or two events a slow frame delivers together) is still a press.
        {"press and release between two steps", 0.f, false, {{"pr", 1}, {"", 4}, {"", 8}}},
        {"tap, then pressed again before the release was read", 0.f, false, {{"pr", 1}, {"p", 2}, {"", 2}}},
        {"release then press between two steps", 0.f, false, {{"p", 1}, {"rp", 2}, {"", 2}}},
        {"repeated press of a held key keeps it held", 0.f, false, {{"p", 1}, {"p", 2}, {"p", 2}}},
        {"press within the lock time is dropped",
         0.1f,
         false,
         {{"p", 1}, {"r", 4}, {"p", 8}, {"p", 8}, {"", 8}, {"p", 1}}},
        {"held key is not pressed again by its lock",
         0.1f,
         false,
         {{"p", 1}, {"", 2}, {"", 2}, {"", 2}, {"", 2}, {"", 2}}},
        {"repeatable key repeats every fourth step",
         0.1f,
         true,
         {{"p", 1}, {"", 2}, {"", 2}, {"", 2}, {"", 1}, {"", 2}, {"", 2}, {"", 2}, {"", 1}, {"r", 4}, {"", 8}}},
        {"lock of -2 accepts every press", -2.f, false, {{"p", 1}, {"r", 4}, {"p", 1}, {"r", 4}, {"p", 1}}},
    };
    for (const SCase& c : cases) {
        // A new map for each row keeps the state and lock timers of one row out of the next.
        CBindManager map(L"table", 0);
        map.Add("MoveUp", KEY_W, c.lock, c.repeatable);
        for (size_t i = 0; i < c.steps.size(); ++i) {
            Send(map, KEY_W, c.steps[i].events);
            map.FrameStarted(STEP);
            EXPECT_EQ(map.Check("MoveUp"), c.steps[i].expected) << c.name << ", step " << i;
        }
    }
}

// The lock time belongs to the slot, not to the action: binding a second action to the same key
// sees the time set through the first.
TEST_F(BindManagerTest, ChangeKeepsTheLockTimeWhereAddSetsIt)
{
    CBindManager map(L"locks", 0);
    map.Add("Abi-0", KEY_A, 0.1f, false);
    map.Change("Abi-1", KEY_A, CBindManager::KEEP_LOCK, false);
    EXPECT_FLOAT_EQ(map.GetKey(KEY_A)->mLockTime, 0.1f);
    // Add has no earlier time to keep, so the same constant overwrites the 0.1 with -2, the value
    // that accepts every press.
    map.Add("Abi-1", KEY_A, CBindManager::KEEP_LOCK, false);
    EXPECT_FLOAT_EQ(map.GetKey(KEY_A)->mLockTime, -2.f);
    map.Change("Abi-1", KEY_A, 0.25f, true);
    EXPECT_FLOAT_EQ(map.GetKey(KEY_A)->mLockTime, 0.25f);
    EXPECT_TRUE(map.GetKey(KEY_A)->mRepeatable);
}

TEST_F(BindManagerTest, UnknownAndUnboundActionsReadZero)
{
    CBindManager map(L"unbound", 0);
    // Key -1 leaves the action without a slot.
    map.Add("MoveUp", -1, 0.f, false);
    Send(map, KEY_W, "p");
    map.FrameStarted(STEP);
    EXPECT_EQ(map.Check("MoveUp"), 0u);
    EXPECT_EQ(map.Check("NoSuchAction"), 0u);
    EXPECT_EQ(map.mBinds.count("NoSuchAction"), 0u) << "Check must not add the action";
    // Both calls on an unknown name pass by simply returning; nothing is expected of them
    // afterwards.
    map.SetKeyState("NoSuchAction", true);
    map.Remove("NoSuchAction");
}

// One step of the sync group test, with the states both actions must read after it.
struct SSyncStep
{
    int pressed; // key pressed before this step, 0 for none
    int released;
    unsigned up, left;
};

// The group's window runs from the first key's event, not from each key's own. W goes down in step
// 0 and A in step 1, yet both read 1 in step 3, so A waits one step less. A player pressing two
// directions a moment apart thus starts diagonally.
TEST_F(BindManagerTest, SyncGroupStartsDiagonalPressesTogether)
{
    CBindManager map(L"sync", 0);
    map.Change("MoveUpAbs", KEY_W, CBindManager::KEEP_LOCK, false);
    map.Change("MoveDownAbs", KEY_S, CBindManager::KEEP_LOCK, false);
    map.Change("MoveLeftAbs", KEY_A, CBindManager::KEEP_LOCK, false);
    map.Change("MoveRightAbs", KEY_D, CBindManager::KEEP_LOCK, false);
    map.AddSyncGroup(CBindManager::CKeySyncGroup({"MoveUpAbs", "MoveDownAbs", "MoveLeftAbs", "MoveRightAbs"}, 0.05f));

    // W in step n, A in step n+1: both wait (40) and turn pressed together in step n+3; the releases likewise
    // wait (34) for the window.
    const std::vector<SSyncStep> steps = {
        {KEY_W, 0, 40, 0}, {KEY_A, 0, 40, 40}, {0, 0, 40, 40}, {0, 0, 1, 1}, {0, 0, 2, 2},
        {0, KEY_W, 34, 2}, {0, KEY_A, 34, 34}, {0, 0, 34, 34}, {0, 0, 4, 4}, {0, 0, 8, 8},
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        // The key goes in before the map is stepped, so the state checked below already reflects
        // it. In step 5 only W is let go: up reads 34 while left still reads a plain 2.
        if (steps[i].pressed)
            Send(map, steps[i].pressed, "p");
        if (steps[i].released)
            Send(map, steps[i].released, "r");
        map.FrameStarted(STEP);
        EXPECT_EQ(map.Check("MoveUpAbs"), steps[i].up) << "step " << i;
        EXPECT_EQ(map.Check("MoveLeftAbs"), steps[i].left) << "step " << i;
    }
}

// A slot caught in the middle of its wait must not keep the waiting flag once no group is there to
// end it.
TEST_F(BindManagerTest, SlotLeavingItsGroupStopsWaiting)
{
    CBindManager map(L"leave", 0);
    map.Change("MoveUpAbs", KEY_W, CBindManager::KEEP_LOCK, false);
    map.AddSyncGroup(CBindManager::CKeySyncGroup({"MoveUpAbs"}, 0.05f));
    Send(map, KEY_W, "p");
    map.FrameStarted(STEP);
    ASSERT_EQ(map.Check("MoveUpAbs"), 40u);
    // Rebinding the action elsewhere takes the old slot out of the group.
    map.Change("MoveUpAbs", KEY_S, CBindManager::KEEP_LOCK, false);
    map.FrameStarted(STEP);
    // The old slot is read directly because the action now points to S. It reads a plain 2: the
    // wait is gone and the key, still down, counts as held.
    EXPECT_EQ(map.GetKey(KEY_W)->GetKeyState(), 2);
}

// The map added last for a player becomes the current one, so "p0" replaces "p0-old", which stays
// at index 0 of player 0's list.
TEST_F(BindManagerTest, ReleaseKeysReleasesEverySlotOfBothCurrentMaps)
{
    CBindManager::AddBindManager(L"p0-old", 0);
    CBindManager::AddBindManager(L"p0", 0);
    CBindManager::AddBindManager(L"p1", 1);
    CBindManager* p0 = CBindManager::GetActualBindManager(0);
    CBindManager* p1 = CBindManager::GetActualBindManager(1);
    CBindManager* old = CBindManager::GetBindManagerAt(0, 0);
    p0->Change("MoveUpAbs", KEY_W, CBindManager::KEEP_LOCK, false);
    p0->AddSyncGroup(CBindManager::CKeySyncGroup({"MoveUpAbs"}, 0.05f));
    p0->FrameStarted(STEP);
    Send(*p1, KEY_A, "p");
    p1->FrameStarted(STEP);

    CBindManager::ReleaseKeys();
    // A slot in a sync group goes into the waiting release, 34, and the others go straight to 4.
    // Slots 0 and 599, the first and last of the map, were never pressed and still read 4, so the
    // release does not look at the earlier state.
    EXPECT_EQ(p0->GetKey(KEY_W)->GetKeyState(), 34);
    EXPECT_EQ(p0->GetKey(0)->GetKeyState(), 4);
    EXPECT_EQ(p0->GetKey(599)->GetKeyState(), 4);
    EXPECT_EQ(p1->GetKey(KEY_A)->GetKeyState(), 4);
    EXPECT_EQ(old->GetKey(0)->GetKeyState(), 0) << "only the current maps are released";
}

// The game's loop hands the key maps the focus loss: a test of the game object.
TEST(BindManagerInTheGameLoop, FocusLossInTheMainLoopReleasesHeldKeys)
{
    CGame* game = TestSupport::HeadlessGame();
    CBindManager::AddBindManager(L"focus", 0);
    CBindManager* map = CBindManager::GetActualBindManager(0);
    map->Change("MoveUp", KEY_W, CBindManager::KEEP_LOCK, false);

    // The source below hands out one queued event per call and returns false once the queue is
    // empty, which lets the loop go on with its step.
    std::vector<Platform::Event> pending;
    game->SetEventSource([&](Platform::Event& e) {
        if (pending.empty())
            return false;
        e = pending.front();
        pending.erase(pending.begin());
        return true;
    });
    Platform::Event press;
    press.Type = Platform::Event::KeyPressed;
    press.Key.Code = KEY_W;
    pending.push_back(press);
    game->MainLoopStep(STEP * 1.5f); // the event arrives after this step's listeners
    // The second step lets the map's listener turn the press that arrived at the end of the first
    // into state 1.
    game->MainLoopStep(STEP);
    ASSERT_EQ(map->Check("MoveUp"), 1u);

    Platform::Event lost;
    lost.Type = Platform::Event::LostFocus;
    pending.push_back(lost);
    game->MainLoopStep(STEP);
    // The release shows in the same step, although the event comes after the listeners: the focus
    // loss changes the slots at once. Waiting for the next step would leave a 2 here.
    EXPECT_EQ(map->Check("MoveUp"), 4u);
    // The source refers to the local queue, so it must be taken off the game before the queue goes
    // out of scope.
    game->SetEventSource(nullptr);
}

// Walks through the list of one player's maps: the last one added is current, a bad index or id
// leaves the choice alone, and stepping on wraps around.
TEST_F(BindManagerTest, KeyMapListsPerPlayer)
{
    // The abilities windows relabel their keys on a change of map through the world's view, which reaches the
    // game's logic controller: not the key maps' own behaviour, and the fixture's view of the world leaves it out.
    testing::internal::CaptureStderr();
    // Selecting index 0 while the list is still empty must only warn, as must index 7 further
    // down.
    CBindManager::SetActualBindManager(0ul, 0);
    CBindManager::AddBindManager(L"first", 0);
    CBindManager::AddBindManager(L"second", 0);
    CBindManager::AddBindManager(L"third", 0);
    EXPECT_EQ(CBindManager::GetBindManagersCount(0), 3u);
    EXPECT_EQ(CBindManager::GetActualBindManager(0)->GetId(), L"third");

    CBindManager::SetActualBindManager(7ul, 0);
    EXPECT_EQ(CBindManager::GetActualBindManager(0)->GetId(), L"third");
    CBindManager::SetActualBindManager(std::wstring(L"none"), 0);
    EXPECT_EQ(CBindManager::GetActualBindManager(0)->GetId(), L"third");
    CBindManager::SetActualBindManager(std::wstring(L"first"), 0);
    EXPECT_EQ(CBindManager::GetActualBindId(0), 0u);
    // From index 0 the three calls go to 1, 2 and back to 0.
    CBindManager::NextBindManager(0);
    CBindManager::NextBindManager(0);
    CBindManager::NextBindManager(0);
    EXPECT_EQ(CBindManager::GetActualBindId(0), 0u) << "the last map is followed by the first";
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("warning: CBindManager::SetActualBindManager: nr >= mBindManager.size(), returning\n"),
              std::string::npos);

    // Renaming changes the name but not the id: GetBindId goes by name and finds "Renamed", while
    // GetBindManager goes by id and still finds "second".
    CBindManager::GetBindManagerAt(1, 0)->SetName(L"Renamed");
    EXPECT_EQ(CBindManager::GetBindName(1, 0), L"Renamed");
    // Index 3 is one past the last of three maps. The name lookup answers with a text, the map
    // lookup further down with null.
    EXPECT_EQ(CBindManager::GetBindName(3, 0), L"incorrect bind id!");
    EXPECT_EQ(CBindManager::GetBindId("Renamed", 0), 1u);
    EXPECT_EQ(CBindManager::GetBindId("second", 0), CBindManager::NO_BIND_ID) << "ids are found by name";
    EXPECT_EQ(CBindManager::GetBindManager(L"second", 0), CBindManager::GetBindManagerAt(1, 0));
    EXPECT_EQ(CBindManager::GetBindManager(L"second", 1), nullptr);
    EXPECT_EQ(CBindManager::GetBindManagerAt(3, 0), nullptr);
    EXPECT_EQ(CBindManager::GetActualBindManager(1), nullptr) << "player 1 has no map yet";
}

// Refusal means that no binding is recorded and no slot changes, both when binding and when events
// arrive.
TEST_F(BindManagerTest, SlotsBeyondTheKeyMapAreRefused)
{
    CBindManager map(L"range", 0);
    testing::internal::CaptureStderr();
    // Slots run from 0 to 599, so 600 is the first key refused. Joystick 3 is likewise the first
    // without slots, as joysticks 0 to 2 have them.
    map.Add("MoveUp", 600, 0.f, false);
    map.Change("MoveDown", 100000, 0.f, false);
    map.AddJoystickButton("Abi-0", 5, 3, 0.f, false);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(map.mBinds.count("MoveUp"), 0u);
    EXPECT_EQ(map.mBinds.count("MoveDown"), 0u);
    EXPECT_EQ(map.mBinds.count("Abi-0"), 0u);
    EXPECT_NE(err.find("warning: CBindManager::Add: key 600 of \"MoveUp\" is out of range"), std::string::npos);

    // Events past the map are dropped, whatever they claim.
    Platform::KeyEvent key;
    key.Code = 5000;
    map.KeyPressed(key);
    key.Code = -1;
    map.KeyPressed(key);
    Platform::MouseButtonEvent mouse;
    mouse.Button = 400;
    map.MousePressed(mouse);
    Platform::JoyButtonEvent joy;
    joy.JoystickId = 3;
    joy.Button = 1;
    map.JoyButtonPressed(joy);
    Platform::JoyMoveEvent move;
    move.JoystickId = 7;
    move.Axis = 1;
    move.Position = 100.f;
    map.JoyMoved(move);
    map.FrameStarted(STEP);
    // All slots are checked, since a badly mapped event could land on some other key's slot
    // instead of vanishing.
    for (int slot = 0; slot < CBindManager::KEY_SLOTS; ++slot)
        ASSERT_EQ(map.GetKey(slot)->GetKeyState(), 0) << slot;
}

TEST_F(BindManagerTest, JoystickButtonsAndAxes)
{
    CBindManager map(L"joystick", 0);
    map.AddJoystickButton("Abi-0", 2, 1, 0.f, false);
    // Button 2 of joystick 1 is slot 428: the joystick slots start at 326 and the next joystick's
    // follow 100 later.
    EXPECT_EQ(map.mBinds["Abi-0"], 326 + 100 + 2);
    // One axis feeds two slots, and the sign of the last argument picks the direction each action
    // listens to.
    map.AddJoystickAxis("MoveLeft", 0, 0, 0.f, -100.f);
    map.AddJoystickAxis("MoveRight", 0, 0, 0.f, 100.f);
    // Every axis slot of every joystick with slots stays inside the key map and off the buttons.
    for (int j = 0; j < 3; ++j)
        for (int axis = 0; axis < CBindManager::JOY_AXES; ++axis)
            for (bool positive : {false, true}) {
                const int slot = CBindManager::JoystickAxisSlot(j, axis, positive);
                EXPECT_GE(slot, CBindManager::JoystickButtonSlot(j, CBindManager::JOY_BUTTONS - 1) + 1);
                EXPECT_LT(slot, CBindManager::KEY_SLOTS);
            }

    Platform::JoyButtonEvent button;
    button.JoystickId = 1;
    button.Button = 2;
    map.JoyButtonPressed(button);
    map.FrameStarted(STEP);
    EXPECT_EQ(map.Check("Abi-0"), 1u);

    struct SMove
    {
        float position;
        unsigned left, right;
    };
    // Deflections of 70 and more count as pressed and 10 does not. The last move swings from 70 to
    // -70 in a single event, which must release the right slot and press the left one in the same
    // step.
    const std::vector<SMove> moves = {
        {-80.f, 1, 0}, {-90.f, 2, 0}, {-10.f, 4, 0}, {0.f, 8, 0}, {70.f, 8, 1}, {-70.f, 1, 4},
    };
    for (const SMove& m : moves) {
        Platform::JoyMoveEvent e;
        e.JoystickId = 0;
        e.Axis = 0;
        e.Position = m.position;
        map.JoyMoved(e);
        map.FrameStarted(STEP);
        EXPECT_EQ(map.Check("MoveLeft"), m.left) << m.position;
        EXPECT_EQ(map.Check("MoveRight"), m.right) << m.position;
    }
}

// The text is built from the current bindings when asked for, so the stored "stale" never shows.
// Lines are sorted by action name: MoveUp is bound first but listed last.
TEST_F(BindManagerTest, ControlsDescriptionListsBindingsByActionName)
{
    // KeyStrings takes its texts from the installed source, so this must come before the
    // descriptions are built.
    KeyStrings::ITextSource::Install(CLocalizator::GetSingleton());
    CBindManager map(L"desc", 0);
    map.SetControlsDescription(L"stale");
    const std::wstring heading = CLocalizator::GetSingleton()->GetText("CTRL_STEERING") + L":\n";
    EXPECT_EQ(map.GetControlsDescription(), heading);

    map.Change("MoveUp", KEY_W, CBindManager::KEEP_LOCK, false);
    map.Change("Abi-0", 321, CBindManager::KEEP_LOCK, false);
    map.Change("Help", 256, CBindManager::KEEP_LOCK, false); // Escape has no name
    const std::wstring expected = heading + KeyStrings::GetBindDesc("Abi-0") + L" - LMB\n" +
                                  KeyStrings::GetBindDesc("Help") + L" - \n" + KeyStrings::GetBindDesc("MoveUp") +
                                  L" - W\n";
    EXPECT_EQ(map.GetControlsDescription(), expected);
}

} // namespace

// Keys that rest for a long while, pressed ones, released ones and untouched ones all keep timers equal to a key
// stepped on its own every step, to the bit, whenever they are read: steps of uneven lengths, a press that must
// wait out its lock after a long rest, every key let go at once, and the slots past the stepped ones unchanged.
TEST_F(BindManagerTest, RestingKeysTimersAddUpAsIfSteppedEveryStep)
{
    CBindManager map(L"timers", 0);
    map.Add("MoveUp", KEY_W, 0.5f, false);
    map.Add("MoveDown", KEY_S, 0.f, true);
    // W has a lock, S repeats, A is only tapped at the start and slot 0 rests until step 200. The
    // last two sit on either side of the limit of the stepped slots.
    const int slots[] = {KEY_W, KEY_S, KEY_A, 0, CBindManager::STEPPED_SLOTS - 1, CBindManager::STEPPED_SLOTS};
    // Reference keys, matched to the slots by index and given the same lock and repeat settings as
    // the bindings above.
    std::vector<CBindManager::CKey> alone(std::size(slots));
    alone[0].SetLockTime(0.5f);
    alone[1].SetIsRepeatable(true);
    // Step: events by slot index, then the step's length.
    auto step = [&](std::vector<std::pair<size_t, const char*>> events, float dt) {
        for (const auto& [i, e] : events) {
            Send(map, slots[i], e);
            for (const char* c = e; *c; ++c)
                *c == 'p' ? alone[i].OnKeyPress() : alone[i].OnKeyRelease();
        }
        map.FrameStarted(dt);
        // A reference key past the limit is not stepped either, since the map leaves those slots'
        // timers alone.
        for (size_t i = 0; i < alone.size(); ++i)
            if (slots[i] < CBindManager::STEPPED_SLOTS)
                alone[i].OnFrame(dt);
    };
    auto expectSame = [&](int at) {
        for (size_t i = 0; i < alone.size(); ++i) {
            const CBindManager::CKey* key = map.GetKey(slots[i]);
            // Compared exactly, not within a tolerance: adding the same lengths in another order
            // or in one sum could round differently.
            EXPECT_EQ(key->mSincePress, alone[i].mSincePress) << "slot " << slots[i] << " at step " << at;
            EXPECT_EQ(key->mSinceRelease, alone[i].mSinceRelease) << "slot " << slots[i] << " at step " << at;
            EXPECT_EQ(key->GetKeyState(), alone[i].GetKeyState()) << "slot " << slots[i] << " at step " << at;
        }
    };
    const float lengths[] = {0.0173f, 0.1f, 1e-3f, 0.0625f, 0.3333f};
    step({{0, "p"}, {1, "p"}, {2, "pr"}}, STEP);
    for (int i = 0; i < 300; ++i) {
        std::vector<std::pair<size_t, const char*>> events;
        if (i == 10)
            events = {{0, "r"}, {1, "r"}};
        // W has rested since step 10, so the press of step 150 is accepted. By step 152 only
        // 0.0173 + 0.1 = 0.1173 seconds have passed, short of the 0.5 lock.
        if (i == 150 || i == 152)
            events = {{0, "p"}}; // the second press falls within the lock
        if (i == 200)
            events = {{0, "r"}, {3, "p"}};
        step(events, lengths[i % std::size(lengths)]);
        // Reads are kept rare so that keys rest unread over long stretches; reading after every
        // step could hide an error in the catching up.
        if (i % 97 == 0 || i == 151 || i == 199)
            expectSame(i);
        if (i == 250) {
            CBindManager::ReleaseKeys(); // not this map: it is no player's current one
            expectSame(i);
        }
    }
    expectSame(300);
    EXPECT_EQ(map.Check("MoveUp"), unsigned(CBindManager::KS_UP));
}

// Keys, buttons and sticks pressed while the console is shown are typing, not play: the presses never reach a key
// map, and a key held when the console came down is still let go.
TEST_F(BindManagerTest, PressesWhileTheConsoleIsShownAreDropped)
{
    CBindManager map(L"console", 0);
    map.Add("MoveUp", KEY_W, 0.f, false);
    map.Add("Abi-0", KEY_A, 0.f, false);
    map.Add("Abi-1", CBindManager::MOUSE_BASE, 0.f, false);
    map.Add("Abi-2", CBindManager::JoystickButtonSlot(0, 1), 0.f, false);
    Send(map, KEY_W, "p");
    map.FrameStarted(STEP);
    ASSERT_EQ(map.Check("MoveUp"), unsigned(CBindManager::KS_PRESSED));

    CConsole* console = CConsole::GetSingleton();
    console->SetVisible(true);
    Send(map, KEY_A, "pr");
    // This press has no release after it, so if it got through, the key would still read held in
    // the steps below.
    Send(map, KEY_A, "p");
    Platform::MouseButtonEvent button;
    map.MousePressed(button);
    Platform::JoyButtonEvent stick;
    stick.Button = 1;
    map.JoyButtonPressed(stick);
    Send(map, KEY_W, "r");
    map.FrameStarted(STEP);
    console->SetVisible(false);
    // Several steps are watched so that a press merely put off until the console closes would be
    // noticed. Only the pressed and held bits are ruled out, because the release sent for A may
    // have moved its slot on.
    for (int i = 0; i < 3; ++i) {
        map.FrameStarted(STEP);
        for (const char* action : {"Abi-0", "Abi-1", "Abi-2"})
            EXPECT_EQ(map.Check(action) & (CBindManager::KS_PRESSED | CBindManager::KS_HELD), 0u) << action;
    }
    EXPECT_EQ(map.Check("MoveUp"), unsigned(CBindManager::KS_UP));

    // Once it is hidden, keys play again.
    Send(map, KEY_A, "p");
    map.FrameStarted(STEP);
    EXPECT_EQ(map.Check("Abi-0"), unsigned(CBindManager::KS_PRESSED));
}
