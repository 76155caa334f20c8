// The game modes played through in the real game under Xvfb, driven only by keys and clicks through the game's
// event source, as a player would (no console line once the menu is up): the tutorial from the main menu, its goals
// done in order (each door of the training lane opening only after its goal) and our first map reached through its
// gate; a game with the arcade box ticked, played for a minute of game time by walking and casting at the monsters
// near the entry, ending with a shown score above 0 at the arcade speed; and the special game mode started from the
// main menu. Every wait is on the game's state with a generous limit of steps. Shots are kept in the test temporary
// directory ("brannoc-modes-*.png").

#include "CGameOptions.h"
#include "CTimeManipulator.h"
#include "GUI/CCheckBox.h"
#include "GUI/CMenuScreens.h"
#include "GUI/CWindow.h"
#include "GUI/Cutscene/CCutscenePlayer.h"
#include "GUI/Dialogs/CDialogDisplayer.h"
#include "GUI/Localization/CLocalizator.h"
#include "GUI/Messages/CMessageSystem.h"
#include "GUI/CTextArea.h"
#include "GUI/Notepad/CNotepad.h"
#include "Input/CBindManager.h"
#include "Logic/CPlayerController.h"
#include "Logic/Abilities/CAbility.h"
#include "Logic/Effects/SAbilityInstance.h"
#include "Logic/CActor.h"
#include "Logic/CLogic.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/CPlayer.h"
#include "Logic/CPlayerManager.h"
#include "Logic/MapObjects/CDoor.h"
#include "Map/PhysicalCategory.h"
#include "Logic/Quests/CQuestManager.h"
#include "Map/CMap.h"
#include "Map/CMapManager.h"
#include "Platform/KeyCodes.h"
#include "RealLoopTest.h"
#include "TestSupport.h"
#include "Utils/Maths.h"
#include "Utils/KeyStrings.h"
#include "Utils/Memory/CSafePtr.h"
#include "Utils/VarnelUtils.h"

#include <cmath>
#include <functional>
#include <set>
#include <gtest/gtest.h>

namespace {

class GameModesEndToEnd : public TestSupport::RealLoopTest
{
protected:
    void SetUp() override
    {
        mShotPrefix = "modes-";
        RealLoopTest::SetUp();
        mMenus = mLogic->GetMenuScreens();
    }

    static bool Visible(GUI::CWindow* window) { return window && window->GetVisible(); }
    static bool Flag(const wchar_t* flag) { return Quests::CQuestManager::GetSingleton()->FlagDefined(flag); }
    static CPlayer* Player() { return CPlayerManager::GetSingleton()->GetPlayerByNumber(0); }
    static std::string MapName()
    {
        const Map::CMap* map = Map::CMapManager::GetSingleton()->GetCurrentMap();
        return map ? map->GetFilename() : std::string();
    }
    static bool DoorOpen(const wchar_t* id)
    {
        auto* door = dynamic_cast<CDoor*>(CPhysicalManager::GetSingleton()->GetPhysicalById(id));
        return door && door->GetOpened();
    }

    // The key player 0's key map binds to the first of the actions that is bound.
    static int KeyFor(std::initializer_list<const char*> actions)
    {
        const System::Input::CBindManager* keys = System::Input::CBindManager::GetActualBindManager(0);
        if (!keys)
            return -1;
        for (const char* action : actions) {
            const auto bound = keys->mBinds.find(action);
            if (bound != keys->mBinds.end())
                return bound->second;
        }
        return -1;
    }
    static int ForwardKey() { return KeyFor({"MoveUp", "MoveUpAbs"}); }
    static std::wstring KeyName(const char* action)
    {
        const std::string name = KeyStrings::KeyToString(KeyFor({action}));
        return std::wstring(name.begin(), name.end());
    }
    // The name of the goal line shown or waiting to show that holds the text; empty when there is none.
    static std::string LineWith(const std::wstring& part)
    {
        const CMessageSystem* messages = CMessageSystem::GetSingleton();
        for (const auto* lines : {&messages->mMessages, &messages->mPending})
            for (const CMessageSystem::MS_Message* line : *lines)
                if (line->mArea->GetText().find(part) != std::wstring::npos)
                    return line->mArea->GetName();
        return std::string();
    }
    static bool LineShown(const std::wstring& part) { return !LineWith(part).empty(); }

    // A goal line of the tutorial as "msg" shows it: the locale's text, its marks filled with player 0's keys for
    // the actions (the Walk- words name the keys his scheme walks with).
    static std::wstring GoalLine(const char* key, const std::vector<std::string>& actions)
    {
        std::vector<std::string> binds;
        for (const std::string& action : actions)
            binds.push_back("PLAYER0_BIND_" + action);
        return GUI::CDialogDisplayer::ParametrizeText(CLocalizator::GetSingleton()->GetText(key), binds);
    }
    // The tutorial's goal lines shown or waiting to show, by their locale keys.
    static std::set<std::string> GoalsUp()
    {
        const std::vector<std::string> walk = {"Walk-Up", "Walk-Left", "Walk-Down", "Walk-Right"};
        const std::pair<const char*, std::vector<std::string>> goals[] = {{"TUT_GOAL_MOVE", walk},
                                                                          {"TUT_GOAL_CAST", {"Abi-0", "Abi-1"}},
                                                                          {"TUT_GOAL_ABILITIES", {"Abilities"}},
                                                                          {"TUT_GOAL_DRAG", {}},
                                                                          {"TUT_GOAL_BAR", {"Slot-0"}},
                                                                          {"TUT_GOAL_TALK", walk},
                                                                          {"TUT_GOAL_PICK_UP", walk},
                                                                          {"TUT_DONE", {}}};
        const CMessageSystem* messages = CMessageSystem::GetSingleton();
        std::set<std::string> up;
        for (const auto& [key, actions] : goals)
            for (const auto* lines : {&messages->mMessages, &messages->mPending})
                for (const CMessageSystem::MS_Message* line : *lines)
                    if (line->mArea->GetText() == GoalLine(key, actions))
                        up.insert(key);
        return up;
    }
    using Goals = std::set<std::string>;

    // From the main menu to a new game: the mode's button of the new-game options (its index among the buttons
    // that start a single player), then the keyboard scheme when the first game asks for one.
    void StartFromMenu(int singlePlayerButton, bool arcade)
    {
        ASSERT_TRUE(WaitFor([&] {
            return Visible(mMenus->GetScreenWindow(L"main-menu")) &&
                   mMenus->GetScreenWindow(L"main-menu")->GetGlobalSize().x > 0;
        }));
        Click(mMenus->GetScreenWindow(L"main-menu")->FindObject("new-game-button"));
        ASSERT_TRUE(WaitFor([&] { return Visible(mMenus->GetScreenWindow(L"new-game-options")); }));
        if (arcade) {
            Click(mMenus->GetScreenWindow(L"new-game-options")->FindObject("arcade"));
            ASSERT_TRUE(WaitFor([&] { return mLogic->IsArcadeMode(); }));
        }
        GUI::CGUIObject* button = nullptr;
        int seen = 0;
        for (GUI::CGUIObject* child : mMenus->GetScreenWindow(L"new-game-options")->GetChildren())
            if (child->GetName() == "single-player-button" && seen++ == singlePlayerButton)
                button = child;
        Shot(arcade ? "arcade-options" : "new-game-options");
        Click(button);
        if (Visible(mMenus->GetScreenWindow(L"choose-controls-menu"))) {
            GUI::CGUIObject* scheme = mMenus->GetScreenWindow(L"choose-controls-menu")->FindObject("controls0");
            for (GUI::CGUIObject* child : mMenus->GetScreenWindow(L"choose-controls-menu")->GetChildren())
                if (!scheme && child->GetName().rfind("controls", 0) == 0)
                    scheme = child;
            Click(scheme);
        }
        ASSERT_TRUE(WaitFor([&] { return mLogic->GetState() == L"playing" && Player() != nullptr; }));
    }

    // Holds the forward key until the condition holds (or the limit runs out), then lets it go.
    bool WalkUntil(const std::function<bool()>& condition)
    {
        Send(Platform::Event::KeyPressed, ForwardKey());
        const bool reached = WaitFor(condition);
        Send(Platform::Event::KeyReleased, ForwardKey());
        Steps(5);
        return reached;
    }

    // Degrees from the player's facing to a point, -180 to 179: positive to the left.
    static int BearingTo(Vector2<float> at)
    {
        const int diff = RotationFromVector(at - Player()->GetPosition()) - static_cast<int>(Player()->GetRotation());
        return ((diff % 360) + 540) % 360 - 180;
    }

    // Turns toward a point with the turning keys and walks up to it, as a player crossing a room does; whether it
    // was reached (or the condition held on the way).
    bool WalkTo(Vector2<float> at, float reach, const std::function<bool()>& until = nullptr)
    {
        const int forward = ForwardKey(), left = KeyFor({"TurnLeft"}), right = KeyFor({"TurnRight"});
        bool reached = false;
        for (int step = 0; step < STEP_LIMIT && Player() && !reached; ++step) {
            const Vector2<float> d = at - Player()->GetPosition();
            const int bearing = BearingTo(at);
            reached = std::sqrt(d.x * d.x + d.y * d.y) <= reach || (until && until());
            Hold(reached ? -1 : std::abs(bearing) > 8 ? (bearing > 0 ? left : right) : forward);
            Steps(1);
        }
        Hold(-1);
        Steps(5);
        return reached;
    }

    // Turns toward a point with the turning keys, as a player does before he casts or walks on; whether he faces it.
    bool TurnTowards(Vector2<float> at)
    {
        const int left = KeyFor({"TurnLeft"}), right = KeyFor({"TurnRight"});
        bool facing = false;
        int before = 0;
        for (int step = 0; step < STEP_LIMIT && Player() && !facing; ++step) {
            const int bearing = BearingTo(at);
            // Near enough, or turned past it by one step of his turning from as near the other side: a step of it
            // is as near as he comes.
            facing = std::abs(bearing) <= 3 ||
                     (step > 0 && (bearing > 0) != (before > 0) && std::abs(bearing) <= 10 && std::abs(before) <= 10);
            before = bearing;
            Hold(facing ? -1 : bearing > 0 ? left : right);
            Steps(1);
        }
        Hold(-1);
        Steps(5);
        return facing;
    }

    // Types the fire arrow ("ab") again and again until the condition holds: mana and the cooldown set the pace.
    bool CastUntil(const std::function<bool()>& condition)
    {
        for (int i = 0; i < 60 && !condition(); ++i) {
            Enter({0, 1});
            Steps(20);
        }
        return WaitFor(condition);
    }

    // The opening cutscene of a new game: Escape skips it, as a player would, once it has begun.
    void SkipCutscene()
    {
        ASSERT_TRUE(WaitFor([] {
            const GUI::CCutscenePlayer* cutscene = GUI::CCutscenePlayer::msSingleton;
            return cutscene && cutscene->IsPlaying() && cutscene->TakesEscape();
        }));
        Key(KeyCodes::ESCAPE);
        ASSERT_TRUE(WaitFor([&] { return !mGame->IsInputSuspended() && !mGame->IsPaused(); }));
    }

    GUI::CMenuScreens* mMenus = nullptr;
};

TEST_F(GameModesEndToEnd, TheTutorialTeachesItsGoalsInOrderAndLeadsToTheFirstMeadow)
{
    StartFromMenu(0, false);
    ASSERT_EQ(MapName(), "data/maps/tutorial.xml");
    ASSERT_GE(ForwardKey(), 0);
    EXPECT_FALSE(mLogic->IsArcadeMode());
    Shot("tutorial-start");

    // The goal lines name the keys they speak of as they are bound: the help key here, the walking keys of the
    // player's scheme (forward, the turning keys, back), the ability keys next.
    EXPECT_TRUE(LineShown(KeyName("Help") + L" "));
    EXPECT_FALSE(LineShown(L"%"));
    EXPECT_EQ(GoalsUp(), Goals{"TUT_GOAL_MOVE"});
    const std::wstring walkKeys = KeyName("MoveUp") + L" " + KeyName("TurnLeft") + L" " + KeyName("MoveDown") + L" " +
                                  KeyName("TurnRight") + L".";
    EXPECT_TRUE(LineShown(walkKeys));

    // Moving: the stone circle ahead; its door opens behind the goal, not before.
    EXPECT_FALSE(DoorOpen(L"tutorial-door-move"));
    ASSERT_TRUE(WalkUntil([] { return Flag(L"tutorial-moved"); }));
    // Each goal done takes its line down at once: the line up is the goal that stands.
    EXPECT_EQ(GoalsUp(), Goals{"TUT_GOAL_CAST"});
    ASSERT_TRUE(WaitFor([] { return DoorOpen(L"tutorial-door-move"); }));
    EXPECT_FALSE(Flag(L"tutorial-cast"));
    EXPECT_FALSE(DoorOpen(L"tutorial-door-cast"));

    // Casting: through the door, then a key sequence at the crate ahead until it breaks.
    EXPECT_TRUE(LineShown(KeyName("Abi-0") + L" "));
    const std::wstring castKeys = KeyName("Abi-1") + L".";
    EXPECT_TRUE(LineShown(castKeys));
    ASSERT_TRUE(WalkUntil([] { return Player()->GetPosition().y < 24.8f; }));
    Shot("tutorial-cast");
    // A line lives four seconds; while the goal stands, its line comes again once it has gone.
    const std::string castLine = LineWith(castKeys);
    ASSERT_FALSE(castLine.empty());
    ASSERT_TRUE(WaitFor([&] { return LineWith(castKeys) != castLine; }));
    EXPECT_TRUE(WaitFor([&] { return LineShown(castKeys); }));
    EXPECT_NE(LineWith(castKeys), castLine);
    // The first fire arrow typed at the crate breaks it, as the line asks: one, not "until it breaks".
    ASSERT_TRUE(CPhysicalManager::GetSingleton()->GetPhysicalById(L"tutorial-dummy-cast"));
    Enter({0, 1});
    ASSERT_TRUE(WaitFor([] { return Flag(L"tutorial-cast"); }));
    Shot("tutorial-first-hit");
    EXPECT_EQ(GoalsUp(), (Goals{"TUT_GOAL_ABILITIES", "TUT_GOAL_DRAG"}));
    ASSERT_TRUE(WaitFor([] { return DoorOpen(L"tutorial-door-cast"); }));
    EXPECT_FALSE(DoorOpen(L"tutorial-door-abilities"));

    // The ability bar: the abilities window opens with its key (and the inner door with it), and the same key
    // closes it; then a cast at the next crate, here by a key sequence.
    ASSERT_TRUE(WalkUntil([] { return Player()->GetPosition().y < 19.8f; }));
    EXPECT_TRUE(LineShown(KeyName("Abilities") + L" "));
    EXPECT_FALSE(Flag(L"abilities-window-opened"));
    const int abilitiesKey = KeyFor({"Abilities"});
    ASSERT_GE(abilitiesKey, 0);
    Key(abilitiesKey);
    ASSERT_TRUE(WaitFor([] { return Flag(L"abilities-window-opened"); }));
    Shot("tutorial-abilities");
    // A newcomer looks round the window for longer than a line lives; the game goes on under it.
    Steps(360);
    Key(abilitiesKey);
    ASSERT_TRUE(WaitFor([&] { return !mGame->IsInputSuspended(); }));
    ASSERT_TRUE(WaitFor([] { return DoorOpen(L"tutorial-door-abilities"); }));
    EXPECT_FALSE(Flag(L"tutorial-bar"));
    // Back in play, still in the window's room: the bar's goal stands and its line is up from the first step on,
    // shown or next to show (gone, it comes again at the step after), and no line of the window's goal comes back.
    EXPECT_LT(Player()->GetPosition().y, 21.f);
    EXPECT_GT(Player()->GetPosition().y, 17.f);
    EXPECT_EQ(GoalsUp(), Goals{"TUT_GOAL_BAR"});
    Shot("tutorial-after-the-window");
    int without = 0;
    for (int step = 0; step < 400; ++step) {
        Steps(1);
        const Goals up = GoalsUp();
        without = up.empty() ? without + 1 : 0;
        ASSERT_LE(without, 2) << "step " << step;
        ASSERT_TRUE(up.empty() || up == Goals{"TUT_GOAL_BAR"}) << "step " << step;
    }
    // Into the crate's room, a touch turned, and on into the crate, as a newcomer presses on while he types at it: it
    // slides him round it to the wall beside its doors.
    ASSERT_TRUE(WalkUntil([] { return Player()->GetPosition().y < 16.5f; }));
    Hold(KeyFor({"TurnRight"}));
    Steps(3);
    Hold(ForwardKey());
    Steps(100);
    Hold(-1);
    Steps(5);
    Memory::CSafePtr<CPhysical> barCrate = CPhysicalManager::GetSingleton()->GetPhysicalById(L"tutorial-dummy-bar");
    ASSERT_TRUE(barCrate);
    EXPECT_GT(std::abs(Player()->GetPosition().x - barCrate->GetPosition().x), 0.5f);
    Shot("tutorial-beside-the-crate");
    // He turns to it and breaks it, turns north again and holds his forward key: the open doors take him in, on to
    // the mentor.
    ASSERT_TRUE(TurnTowards(barCrate->GetPosition()));
    ASSERT_TRUE(CastUntil([] { return Flag(L"tutorial-bar"); }));
    EXPECT_EQ(GoalsUp(), Goals{"TUT_GOAL_TALK"});
    ASSERT_TRUE(WaitFor([] { return DoorOpen(L"tutorial-door-bar"); }));
    EXPECT_FALSE(DoorOpen(L"tutorial-door-talk"));
    ASSERT_TRUE(TurnTowards({Player()->GetPosition().x, 0.f}));

    // Talking: the mentor speaks to whoever walks up; Space moves the talk on until it ends.
    GUI::CDialogDisplayer* dialog = GUI::CDialogDisplayer::GetSingleton();
    ASSERT_TRUE(WalkUntil([&] { return dialog->IsOpen(); }));
    ASSERT_TRUE(WaitFor([] { return Flag(L"tutorial-talked"); }));
    EXPECT_EQ(GoalsUp(), Goals{"TUT_GOAL_PICK_UP"});
    Shot("tutorial-talk");
    for (int i = 0; i < 10 && dialog->IsOpen(); ++i)
        Key(KeyCodes::SPACE, 20);
    ASSERT_FALSE(dialog->IsOpen());
    ASSERT_TRUE(WaitFor([] { return DoorOpen(L"tutorial-door-talk"); }));
    EXPECT_FALSE(DoorOpen(L"tutorial-gate"));

    // Picking up: the draught in the last room, west of the lane; then the gate at the lane's end opens and leads to
    // our first meadow at its entry.
    ASSERT_TRUE(WalkTo({13.5f, 6.f}, 0.4f));
    ASSERT_TRUE(WalkTo({8.5f, 4.5f}, 0.2f, [] { return Flag(L"tutorial-done"); }));
    ASSERT_TRUE(WaitFor([] { return Flag(L"tutorial-done"); }));
    EXPECT_EQ(GoalsUp(), Goals{"TUT_DONE"});
    ASSERT_TRUE(WaitFor([] { return DoorOpen(L"tutorial-gate"); }));
    Shot("tutorial-gate");
    ASSERT_TRUE(WalkTo({13.5f, 3.f}, 0.3f));
    ASSERT_TRUE(TurnTowards({13.5f, 0.f}));
    ASSERT_TRUE(WalkUntil([&] { return MapName() == "data/maps/meadow-a.xml" && mLogic->GetState() == L"playing"; }));
    ASSERT_TRUE(WaitFor([] { return Player() != nullptr; }));
    // At the entry, give or take the steps walked before the key was let go.
    EXPECT_NEAR(Player()->GetPosition().x, 5.5f, 0.5f);
    EXPECT_NEAR(Player()->GetPosition().y, 12.5f, 1.f);
    Shot("tutorial-meadow");

    // The notepad kept a line for every goal the quest saw done, in order.
    const auto& pages = GUI::CNotepad::GetSingleton()->GetPages();
    ASSERT_FALSE(pages.empty());
    EXPECT_EQ(pages.back().mNotes.size(), 4u);
}

TEST_F(GameModesEndToEnd, AnArcadeGameScoresItsKillsAtTheArcadeSpeed)
{
    StartFromMenu(1, true);
    ASSERT_EQ(MapName(), "data/maps/meadow-a.xml");
    SkipCutscene();
    EXPECT_TRUE(mLogic->IsArcadeMode());
    EXPECT_EQ(CTimeManipulator::GetSingleton()->mMode, CTimeManipulator::MODE_FASTER);
    EXPECT_EQ(mLogic->GetScore(), 0u);
    EXPECT_TRUE(mLogic->mScoreDisplay.IsShown());

    // A minute of game time: face the nearest monster, walk up to it unless it is close, cast the fire arrow when it
    // is ahead, heal when badly hurt.
    const int forward = ForwardKey(), left = KeyFor({"TurnLeft"}), right = KeyFor({"TurnRight"});
    ASSERT_GE(forward, 0);
    const bool turns = left >= 0 && right >= 0;
    constexpr int MINUTE = 60 * 40;
    const float fullHealth = Player()->mStats.mHP;
    std::set<int> healedAt;
    // Weak: a monster dies and goes while the bot still aims at it.
    Memory::CSafePtr<CPhysical> target;
    const auto distanceTo = [](CPhysical* a, CPhysical* b) {
        const Vector2<float> d = b->GetPosition() - a->GetPosition();
        return std::sqrt(d.x * d.x + d.y * d.y);
    };
    for (int step = 0; step < MINUTE && Player() && mLogic->GetState() == L"playing";) {
        CPlayer* player = Player();
        // One monster at a time, spread damage kills nothing: the weakest of those biting, else the one aimed at
        // while it is alive and near, else the weakest within reach, else the nearest.
        CPhysical* biting = nullptr;
        CPhysical* weakest = nullptr;
        CPhysical* nearest = nullptr;
        float bitingHP = 1e9f, weakestHP = 1e9f, nearestDistance = 1e9f;
        for (CPhysical* p : CPhysicalManager::GetSingleton()->GetPhysicals()) {
            auto* monster = dynamic_cast<CActor*>(p);
            if (!monster || !(p->GetCategory() & PHYSICAL_MONSTER) || p->IsDead())
                continue;
            const float distance = distanceTo(player, p), hp = monster->mStats.mHP;
            if (distance < 2.5f && hp < bitingHP) {
                bitingHP = hp;
                biting = p;
            }
            if (distance < 9.f && hp < weakestHP) {
                weakestHP = hp;
                weakest = p;
            }
            if (distance < nearestDistance) {
                nearestDistance = distance;
                nearest = p;
            }
        }
        if (biting)
            target = biting;
        else if (!target || target->IsDead() || distanceTo(player, target.Get()) > 10.f)
            target = weakest ? weakest : nearest;
        if (!target) {
            Hold(-1);
            Steps(10);
            step += 10;
            continue;
        }
        const float distance = distanceTo(player, target.Get());
        int diff = RotationFromVector(target->GetPosition() - player->GetPosition()) - player->GetRotation();
        diff = ((diff % 360) + 540) % 360 - 180;
        if (player->mStats.mHP < fullHealth * 0.5f && player->mStats.mMana > 30.f && !healedAt.count(step / 80)) {
            // Hurt: the healing the support tree gives at the start ("cc"), once in a while.
            healedAt.insert(step / 80);
            Hold(-1);
            Enter({2, 2});
            step += 10;
        } else if (turns && std::abs(diff) > 8) {
            Hold(diff > 0 ? left : right);
            Steps(1);
            step += 1;
        } else if (distance > 2.5f) {
            // Monsters near the entry sleep until a hero comes near, and an arrow from afar may pass a small one
            // by: walk up close.
            Hold(forward);
            Steps(5);
            step += 5;
        } else {
            Hold(-1);
            Enter({0, 1});
            step += 10;
        }
    }
    Hold(-1);
    Steps(5);
    Shot("arcade-minute");
    EXPECT_GT(mLogic->GetScore(), 0u);
    EXPECT_TRUE(mLogic->GetState() != L"playing" || mLogic->mScoreDisplay.IsShown());
    EXPECT_EQ(mLogic->mScoreDisplay.GetText(), L"Score: " + std::to_wstring(mLogic->GetScore()));
}

TEST_F(GameModesEndToEnd, TheSpecialModeStartsFromTheMainMenuWithTheFireArrowOnTheFirstKey)
{
    VarnelUtils::isGameInQuellanMode = true;
    StartFromMenu(1, false);
    SkipCutscene();
    // Only the fire arrow, on "a", and none of the trees' starting abilities.
    const std::vector<SAbilityInstance>& abilities = Player()->GetAbilities();
    ASSERT_EQ(abilities.size(), 1u);
    ASSERT_NE(abilities[0].mAbility, nullptr);
    EXPECT_EQ(abilities[0].mAbility->GetTrigger(), "a");
    // One key casts it.
    const float mana = Player()->mStats.mMana;
    Enter({0});
    EXPECT_TRUE(WaitFor([&] { return Player() && Player()->mStats.mMana < mana; }));
    VarnelUtils::isGameInQuellanMode = false;
}

} // namespace
