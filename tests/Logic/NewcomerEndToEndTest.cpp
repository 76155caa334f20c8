// The first minutes of the game as a newcomer plays them, in the real game in this process under Xvfb, from a fresh
// user directory whose only file names the window size: through the menus by clicks to a new game for one player,
// the opening cutscene (keys held during it change nothing; Escape skips it and never pauses), the view on the
// hero and following him, half a minute at the entry unharmed, the fire arrow cast from the first slot, where a new
// game puts it, and by its sequence, a monster killed with a slot key and an ability key,
// a save from the pause menu, the main menu, and the save loaded again with the view on the hero. Beside it, the
// game flow a newcomer meets: input held under each overlay, the death save, sequences at the arcade speed, and the
// notepad and achievements reached by their key and button. Every wait is on the game's state with a generous
// limit. Shots are kept in the test temporary directory ("brannoc-newcomer-*.png").

#include "CGame.h"
#include "CGameOptions.h"
#include "CTimeManipulator.h"
#include "Commands/CCommands.h"
#include "GUI/CAbiSlotsBar.h"
#include "GUI/CAbilitySlot.h"
#include "GUI/CAbilityTreeDisplayer.h"
#include "GUI/CButton.h"
#include "GUI/CGameScreens.h"
#include "GUI/CImageBox.h"
#include "GUI/CMenuScreens.h"
#include "GUI/CTextArea.h"
#include "GUI/CWindow.h"
#include "GUI/Localization/CLocalizator.h"
#include "GUI/Messages/CMessageSystem.h"
#include "GUI/Cutscene/CCutscenePlayer.h"
#include "GUI/Dialogs/CDialogDisplayer.h"
#include "GUI/Notepad/CNotepad.h"
#include "Input/CBindManager.h"
#include "Logic/CPlayerController.h"
#include "Logic/Abilities/CAbility.h"
#include "Logic/Abilities/CAbilityPerformer.h"
#include "Logic/AI/CActorAI.h"
#include "Logic/CActor.h"
#include "Logic/CEnemy.h"
#include "Logic/CLogic.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/CPlayer.h"
#include "Logic/CPlayerManager.h"
#include "Logic/Quests/CQuestManager.h"
#include "Logic/CWorld.h"
#include "Map/PhysicalCategory.h"
#include "Map/CMap.h"
#include "Map/CMapManager.h"
#include "Platform/KeyCodes.h"
#include "RealLoopTest.h"
#include "Rendering/CCamera.h"
#include "TestSupport.h"
#include "Utils/Maths.h"
#include "Utils/CRandomGenerator.h"
#include "Utils/Memory/CSafePtr.h"

#include <SFML/Graphics/RenderWindow.hpp>
#include <algorithm>
#include <boost/filesystem.hpp>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <gtest/gtest.h>
#include <regex>
#include <sstream>

namespace {

struct SSize
{
    unsigned mWidth, mHeight;
};

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

float Distance(const CPhysical* a, const CPhysical* b)
{
    const Vector2<float> d = b->GetPosition() - a->GetPosition();
    return std::sqrt(d.x * d.x + d.y * d.y);
}

class NewcomerTest : public TestSupport::RealLoopTest
{
protected:
    // A fresh user directory holding only a configuration with the window size (as a player who set it once).
    void StartAt(SSize size)
    {
        const std::string dir = std::string(std::getenv("XDG_DATA_HOME")) + "/BrannocGame";
        boost::filesystem::remove_all(dir);
        boost::filesystem::create_directories(dir);
        std::string config = ReadAll("data/config.xml");
        config =
            std::regex_replace(config, std::regex("width=\"[0-9]+\""), "width=\"" + std::to_string(size.mWidth) + "\"",
                               std::regex_constants::format_first_only);
        config = std::regex_replace(config, std::regex("height=\"[0-9]+\""),
                                    "height=\"" + std::to_string(size.mHeight) + "\"",
                                    std::regex_constants::format_first_only);
        std::ofstream(dir + "/config.xml", std::ios::binary) << config;
        mShotPrefix = "newcomer-" + std::to_string(size.mWidth) + "-";
        RealLoopTest::SetUp();
        mMenus = mLogic->GetMenuScreens();
        mUserDir = dir;
    }

    void Run(const std::wstring& line) { CCommands::GetSingleton()->ParseCommand(line); }
    static CPlayer* Player() { return CPlayerManager::GetSingleton()->GetPlayerByNumber(0); }
    static bool Visible(const GUI::CGUIObject* widget) { return widget && widget->GetVisible(); }
    static int KeyFor(const char* action)
    {
        const System::Input::CBindManager* keys = System::Input::CBindManager::GetActualBindManager(0);
        if (!keys)
            return -1;
        const auto bound = keys->mBinds.find(action);
        return bound != keys->mBinds.end() ? bound->second : -1;
    }
    // Whether the view shows the player, away from its edges.
    static bool ViewOnPlayer()
    {
        const CPlayer* player = Player();
        const Rect<float> view = CCamera::GetSingleton()->GetViewRectInGame();
        const Vector2<float> p = player ? player->GetPosition() : Vector2<float>();
        return player && p.x > view.Left + 1.f && p.x < view.Right - 1.f && p.y > view.Top + 1.f &&
               p.y < view.Bottom - 1.f;
    }
    // The positions of every monster, in list order.
    static std::vector<Vector2<float>> MonsterPositions()
    {
        std::vector<Vector2<float>> out;
        for (CPhysical* p : CPhysicalManager::GetSingleton()->GetPhysicals())
            if (p->GetCategory() & PHYSICAL_MONSTER)
                out.push_back(p->GetPosition());
        return out;
    }
    static CActor* NearestMonster()
    {
        CActor* nearest = nullptr;
        for (CPhysical* p : CPhysicalManager::GetSingleton()->GetPhysicals()) {
            auto* monster = dynamic_cast<CActor*>(p);
            if (monster && (p->GetCategory() & PHYSICAL_MONSTER) && !p->IsDead() &&
                (!nearest || Distance(Player(), p) < Distance(Player(), nearest)))
                nearest = monster;
        }
        return nearest;
    }

    // A key tapped as xdotool taps it: pressed and released before the game reads either.
    void Tap(int key, int steps = 4)
    {
        Send(Platform::Event::KeyPressed, key);
        Send(Platform::Event::KeyReleased, key);
        Steps(steps);
    }

    // Main menu → new game → one player → a control scheme (the first offered), as clicks.
    void NewGameByClicks()
    {
        ASSERT_TRUE(WaitFor([&] {
            return Visible(mMenus->GetScreenWindow(L"main-menu")) &&
                   mMenus->GetScreenWindow(L"main-menu")->GetGlobalSize().x > 0;
        }));
        Shot("menu");
        Click(mMenus->GetScreenWindow(L"main-menu")->FindObject("new-game-button"));
        ASSERT_TRUE(WaitFor([&] { return Visible(mMenus->GetScreenWindow(L"new-game-options")); }));
        GUI::CGUIObject* onePlayer = nullptr;
        int seen = 0;
        // The second single-player button is the story (the first, the tutorial).
        for (GUI::CGUIObject* child : mMenus->GetScreenWindow(L"new-game-options")->GetChildren())
            if (child->GetName() == "single-player-button" && seen++ == 1)
                onePlayer = child;
        Shot("new-game-options");
        Click(onePlayer);
        if (Visible(mMenus->GetScreenWindow(L"choose-controls-menu"))) {
            Shot("control-scheme");
            GUI::CGUIObject* scheme = mMenus->GetScreenWindow(L"choose-controls-menu")->FindObject("controls0");
            Click(scheme);
        }
        ASSERT_TRUE(WaitFor([&] { return mLogic->GetState() == L"playing" && Player() != nullptr; }));
    }

    // Keys pressed and held while something holds the input: nothing in the world moves, the hold stays.
    void PressKeysAndExpectNothingMoves(const char* what)
    {
        SCOPED_TRACE(what);
        const Vector2<float> start = Player()->GetPosition();
        const std::vector<Vector2<float>> monsters = MonsterPositions();
        const int forward = KeyFor("MoveUp");
        ASSERT_GE(forward, 0);
        Send(Platform::Event::KeyPressed, forward);
        Tap(KeyCodes::SPACE, 1);
        Tap('x', 1);
        Steps(60);
        EXPECT_TRUE(mGame->IsInputSuspended());
        Send(Platform::Event::KeyReleased, forward);
        Steps(2);
        EXPECT_EQ(Player()->GetPosition().x, start.x);
        EXPECT_EQ(Player()->GetPosition().y, start.y);
        EXPECT_EQ(MonsterPositions().size(), monsters.size());
        const std::vector<Vector2<float>> after = MonsterPositions();
        for (size_t i = 0; i < std::min(after.size(), monsters.size()); ++i) {
            EXPECT_EQ(after[i].x, monsters[i].x) << i;
            EXPECT_EQ(after[i].y, monsters[i].y) << i;
        }
    }

    // Logic time in bigger passes (four steps a drawn frame), with the lowest hit points seen.
    float Stand(float seconds)
    {
        float lowest = Player()->mStats.mHP;
        for (float t = 0.f; t < seconds && Player(); t += 0.1f) {
            mGame->MainLoopStep(0.1f);
            lowest = std::min(lowest, Player() ? Player()->mStats.mHP : 0.f);
        }
        return lowest;
    }

    // Walks backwards, still facing the target, while it stands closer than the distance: a player casting from
    // afar keeps a monster at arm's length, or is worn down by it (and by the others it draws) in a long fight.
    void KeepAway(const Memory::CSafePtr<CPhysical>& target, float distance)
    {
        const int back = KeyFor("MoveDown");
        for (int step = 0; step < 90 && target && Player() && Distance(Player(), target.Get()) < distance; ++step) {
            Hold(back);
            Steps(1);
        }
        Hold(-1);
    }

    // The target's bearing from the hero's facing, in degrees from -180 to 180.
    static int BearingOf(const CPhysical* target) { return BearingTo(target->GetPosition()); }
    static int BearingTo(Vector2<float> at)
    {
        const int diff = RotationFromVector(at - Player()->GetPosition()) - Player()->GetRotation();
        return ((diff % 360) + 540) % 360 - 180;
    }
    // The turning key that brings a target at that bearing toward straight ahead.
    static int TurnKeyFor(int bearing) { return KeyFor(bearing > 0 ? "TurnLeft" : "TurnRight"); }

    // Turns toward the target until it stands within a few degrees of straight ahead, as a player lines up a shot:
    // a step of this loop turns the hero by nine degrees or so, so half of that is as close as the keys bring him.
    void Aim(const Memory::CSafePtr<CPhysical>& target)
    {
        for (int step = 0; step < 40 && target && Player() && std::abs(BearingOf(target.Get())) > 5; ++step) {
            Hold(TurnKeyFor(BearingOf(target.Get())));
            Steps(1);
        }
        Hold(-1);
    }

    // Turns toward the target with the turning keys and walks up to the distance; false when it is not reached.
    bool Approach(CActor* monster, float reach)
    {
        const int forward = KeyFor("MoveUp");
        Memory::CSafePtr<CPhysical> target = monster;
        bool reached = false;
        for (int step = 0; step < STEP_LIMIT && target && Player() && !reached; ++step) {
            const int bearing = BearingOf(target.Get());
            if (std::abs(bearing) > 8)
                Hold(TurnKeyFor(bearing));
            else if (Distance(Player(), target.Get()) > reach)
                Hold(forward);
            else
                reached = true;
            Steps(1);
        }
        Hold(-1);
        Steps(3);
        return reached;
    }

    GUI::CMenuScreens* mMenus = nullptr;
    std::string mUserDir;
};

class NewcomerEndToEnd : public NewcomerTest, public ::testing::WithParamInterface<SSize>
{
protected:
    void SetUp() override { StartAt(GetParam()); }
};

TEST_P(NewcomerEndToEnd, FirstMinutesByKeysAndClicks)
{
    ASSERT_NO_FATAL_FAILURE(NewGameByClicks());
    const sf::Vector2u window = mGame->GetRenderWindow()->getSize();
    EXPECT_EQ(window.x, GetParam().mWidth);
    EXPECT_EQ(window.y, GetParam().mHeight);

    // The opening: keys held and pressed during it change nothing; Escape skips it and does not pause.
    GUI::CCutscenePlayer* cutscene = GUI::CCutscenePlayer::GetSingleton();
    ASSERT_TRUE(cutscene->IsPlaying());
    ASSERT_TRUE(WaitFor([&] { return !cutscene->GetText()->GetText().empty(); }));
    Shot("cutscene");
    ASSERT_NO_FATAL_FAILURE(PressKeysAndExpectNothingMoves("during the cutscene"));
    ASSERT_TRUE(cutscene->IsPlaying()) << "the opening lasts longer than the keys took";
    Key(KeyCodes::ESCAPE);
    EXPECT_FALSE(cutscene->IsPlaying());
    EXPECT_EQ(mLogic->GetState(), L"playing");
    EXPECT_FALSE(mGame->IsPaused());
    EXPECT_FALSE(Visible(mMenus->GetScreenWindow(L"pause-menu")));
    EXPECT_FALSE(mGame->IsInputSuspended());

    // The hero is on screen from the first frame, and the view follows him.
    CCamera* camera = CCamera::GetSingleton();
    EXPECT_EQ(camera->GetCameraTask(), CCamera::TASK_TRAIL_PLAYERS);
    EXPECT_TRUE(ViewOnPlayer());
    Shot("hero");

    // Half a minute at the entry: no monster comes for him.
    const float full = Player()->mStats.mHP;
    EXPECT_EQ(Stand(30.f), full);
    ASSERT_NE(Player(), nullptr);
    Shot("entry-after-30s");

    // Walking: the view scrolls with him.
    CActor* monster = NearestMonster();
    ASSERT_NE(monster, nullptr);
    const Vector2<float> viewBefore = camera->GetPosition();
    ASSERT_TRUE(Approach(monster, 6.f));
    EXPECT_TRUE(ViewOnPlayer());
    const Vector2<float> viewAfter = camera->GetPosition();
    EXPECT_GT(std::abs(viewAfter.x - viewBefore.x) + std::abs(viewAfter.y - viewBefore.y), 32.f);
    Shot("near-the-monster");

    // The fire arrow the tutorial teaches waits on the first slot of the bar from the start: the first ability key
    // (and Space, and the first slot key) casts it at once.
    CPlayerController* controller = Player()->GetController();
    ASSERT_GE(controller->GetQuickSlot(0), 0);
    Aim(Memory::CSafePtr<CPhysical>(monster));
    Tap(AbilityKey(0), 3);
    ASSERT_TRUE(WaitFor([&] { return controller->GetLastSequence() == std::vector<int>{0}; }));
    EXPECT_EQ(controller->GetLastResult(), CAbilityPerformer::RESULT_PERFORMED);
    Shot("cast-by-first-key");
    // Taken off the bar, the arrow is typed by its sequence ("ab"): the first key waits for the second.
    Steps(40);
    EmptyFirstSlot();
    controller->ForgetLastSequence();
    Tap(AbilityKey(0), 3);
    Tap(AbilityKey(1), 3);
    ASSERT_TRUE(WaitFor([&] { return controller->GetLastSequence() == (std::vector<int>{0, 1}); }));
    Shot("cast-by-sequence");
    // A second of play: the arrow's cooldown passes before the slot casts it again.
    Steps(40);

    // The fire arrow onto the first slot of the bar, by the abilities key and a drag.
    GUI::CGameScreens* screens = mLogic->GetGameScreens();
    Tap(KeyFor("Abilities"), 6);
    ASSERT_EQ(mLogic->GetOpenOverlay(), L"abilities0");
    auto* tree = dynamic_cast<GUI::CAbilityTreeDisplayer*>(
        screens->GetAbilities(0)->FindObject("abilities-fire")->FindObject("abilities"));
    ASSERT_NE(tree, nullptr);
    const auto holder = [&]() -> GUI::CButton* {
        for (const auto& record : tree->GetRecords())
            if (record.mNode.mView.mIcon == "data/player/icons/firearrow.png")
                return record.mHolderButton;
        return nullptr;
    };
    ASSERT_TRUE(WaitFor([&] { return holder() && holder()->IsDraggable(); }));
    Drag(holder(), screens->GetAbiBar(0)->GetSlot(0));
    Key(KeyCodes::ESCAPE, 6);
    ASSERT_TRUE(mLogic->GetOpenOverlay().empty());
    ASSERT_GE(controller->GetQuickSlot(0), 0);

    // Cast by the slot key, then by the ability key the bar names for the slot (a filled slot takes its key at once),
    // until a monster dies: each shot at the one standing nearest, lined up first, as a player turns on whatever
    // comes for him rather than chase a wounded one into the rest of the pack.
    // The arrow by the sequence may have ended the first monster: the nearest one now.
    monster = NearestMonster();
    ASSERT_NE(monster, nullptr);
    Memory::CSafePtr<CPhysical> target = monster;
    ASSERT_TRUE(Approach(monster, 6.f));
    Aim(target);
    Tap(KeyFor("Slot-0"), 2);
    ASSERT_TRUE(WaitFor([&] { return controller->GetLastSequence() == std::vector<int>{0}; }))
        << "last result " << controller->GetLastResult() << ", key type " << controller->GetKeyType() << ", pending "
        << controller->GetSequence().size() << ", last " << controller->GetLastSequence().size();
    Shot("cast-by-slot");
    std::vector<Memory::CSafePtr<CPhysical>> engaged{target};
    const auto oneKilled = [&] {
        return std::any_of(engaged.begin(), engaged.end(), [](const auto& m) { return !m || m->IsDead(); });
    };
    bool byAbilityKey = false;
    for (int i = 0; i < 80 && !oneKilled() && Player(); ++i) {
        CActor* nearest = NearestMonster();
        if (!nearest || !Approach(nearest, 6.f))
            break;
        target = nearest;
        if (std::none_of(engaged.begin(), engaged.end(), [&](const auto& m) { return m.Get() == nearest; }))
            engaged.push_back(target);
        KeepAway(target, 3.5f);
        Aim(target);
        // What the slot key cast before is forgotten: a {0} now is this ability key's own cast.
        controller->ForgetLastSequence();
        Tap(AbilityKey(0), 3);
        byAbilityKey = byAbilityKey || (controller->GetKeyType() == KeyActionTypes::Sequence &&
                                        controller->GetLastSequence() == std::vector<int>{0});
        EXPECT_TRUE(controller->GetSequence().empty());
        Steps(16);
    }
    EXPECT_TRUE(byAbilityKey);
    ASSERT_NE(Player(), nullptr);
    EXPECT_TRUE(oneKilled());
    Shot("monster-killed");

    // Pause, save to the first slot, back to the main menu.
    Key(KeyCodes::ESCAPE);
    ASSERT_TRUE(Visible(mMenus->GetScreenWindow(L"pause-menu")));
    Shot("pause");
    const Vector2<float> saved = Player()->GetPosition();
    Click(mMenus->GetScreenWindow(L"pause-menu")->FindObject("save-game-button"));
    ASSERT_TRUE(WaitFor([&] { return Visible(mMenus->GetScreenWindow(L"save-screen")); }));
    Shot("save-screen");
    Click(mMenus->GetScreenWindow(L"save-screen")->FindObject("save-slot0-button"));
    ASSERT_TRUE(WaitFor([&] { return mLogic->GetState() == L"playing"; }));
    ASSERT_TRUE(boost::filesystem::exists(mUserDir + "/game0.save"));
    Key(KeyCodes::ESCAPE);
    ASSERT_TRUE(Visible(mMenus->GetScreenWindow(L"pause-menu")));
    // "Exit" asks first: what was done since the last save would be lost. Escape goes back to the pause menu.
    Click(mMenus->GetScreenWindow(L"pause-menu")->FindObject("exit-game-button"));
    ASSERT_TRUE(WaitFor([&] { return Visible(mMenus->GetScreenWindow(L"exit-question")); }));
    EXPECT_EQ(mLogic->GetState(), L"pause-menu");
    Shot("exit-question");
    Key(KeyCodes::ESCAPE);
    ASSERT_TRUE(WaitFor([&] { return Visible(mMenus->GetScreenWindow(L"pause-menu")); }));
    EXPECT_FALSE(Visible(mMenus->GetScreenWindow(L"exit-question")));
    Click(mMenus->GetScreenWindow(L"pause-menu")->FindObject("exit-game-button"));
    ASSERT_TRUE(WaitFor([&] { return Visible(mMenus->GetScreenWindow(L"exit-question")); }));
    Click(mMenus->GetScreenWindow(L"exit-question")->FindObject("exit-confirm-button"));
    ASSERT_TRUE(
        WaitFor([&] { return mLogic->GetState() == L"main-menu" && Visible(mMenus->GetScreenWindow(L"main-menu")); }));
    Shot("main-menu-again");

    // Loaded from the main menu: the same moment, the view on the hero.
    Click(mMenus->GetScreenWindow(L"main-menu")->FindObject("load-game-button"));
    ASSERT_TRUE(WaitFor([&] { return Visible(mMenus->GetScreenWindow(L"save-screen")); }));
    GUI::CGUIObject* slot = nullptr;
    const std::wstring autosave = CLocalizator::GetSingleton()->GetText("MENU_AUTOSAVE");
    for (int n = 0; n < 8 && !slot; ++n) {
        auto* button = dynamic_cast<GUI::CButton*>(
            mMenus->GetScreenWindow(L"save-screen")->FindObject("save-slot" + std::to_string(n) + "-button"));
        if (button && Visible(button) && button->GetText() != autosave)
            slot = button;
    }
    ASSERT_NE(slot, nullptr);
    Shot("load-screen");
    Click(slot);
    Click(mMenus->GetScreenWindow(L"save-screen")->FindObject("load-button"));
    ASSERT_TRUE(WaitFor([&] { return mLogic->GetState() == L"playing" && Player() != nullptr; }));
    Steps(2);
    // The same moment: within the nudge of a monster's push in the two steps since.
    EXPECT_NEAR(Player()->GetPosition().x, saved.x, 0.1f);
    EXPECT_NEAR(Player()->GetPosition().y, saved.y, 0.1f);
    EXPECT_EQ(camera->GetCameraTask(), CCamera::TASK_TRAIL_PLAYERS);
    EXPECT_TRUE(ViewOnPlayer());
    Shot("loaded");
}

INSTANTIATE_TEST_SUITE_P(Sizes, NewcomerEndToEnd, ::testing::Values(SSize{800, 600}, SSize{1280, 1024}),
                         [](const ::testing::TestParamInfo<SSize>& info) {
                             return std::to_string(info.param.mWidth) + "x" + std::to_string(info.param.mHeight);
                         });

class NewcomerFlow : public NewcomerTest
{
protected:
    void SetUp() override { StartAt({1024, 768}); }

    void StartStory()
    {
        ASSERT_TRUE(WaitFor([&] { return mLogic->GetState() == L"main-menu"; }));
        Run(L"start-new-game new-game");
        ASSERT_TRUE(WaitFor([&] { return mLogic->GetState() == L"playing" && Player() != nullptr; }));
        ASSERT_TRUE(GUI::CCutscenePlayer::GetSingleton()->IsPlaying());
    }
};

TEST_F(NewcomerFlow, InputStaysSuspendedUnderEachOverlay)
{
    ASSERT_NO_FATAL_FAILURE(StartStory());
    GUI::CCutscenePlayer* cutscene = GUI::CCutscenePlayer::GetSingleton();
    // Each row opens something over play, presses keys under it, then closes it with its key or Escape: play goes
    // on. Escape that ends a dialog pauses as well (the pause menu's Escape goes back to play); nothing else pauses.
    const struct
    {
        const char* mName;
        std::function<void()> mOpen;
        std::function<bool()> mIsOpen;
        int mCloseKey;
        bool mPauses = false;
    } overlays[] = {
        {"cutscene", [&] { Run(L"play-cutscene data/cutscene/opening.xml"); }, [&] { return cutscene->IsPlaying(); },
         KeyCodes::ESCAPE},
        {"dialog",
         [&] {
             Run(L"spawn-physical data/physicals/npc/hermit.xml hermit1 6 12");
             Run(L"start-dialog hermit1");
         },
         [] { return GUI::CDialogDisplayer::msSingleton && GUI::CDialogDisplayer::msSingleton->IsOpen(); },
         KeyCodes::ESCAPE, true},
        {"help", [&] { Tap(KeyFor("Help")); }, [&] { return mLogic->GetOpenOverlay() == L"controls0"; },
         KeyFor("Help")},
        {"abilities", [&] { Tap(KeyFor("Abilities")); }, [&] { return mLogic->GetOpenOverlay() == L"abilities0"; },
         KeyCodes::ESCAPE},
        {"notepad", [&] { Tap(KeyFor("Notes")); }, [&] { return mLogic->GetOpenOverlay() == L"notepad"; },
         KeyFor("Notes")},
    };
    for (const auto& overlay : overlays) {
        SCOPED_TRACE(overlay.mName);
        Steps(3);
        overlay.mOpen();
        Steps(3);
        ASSERT_TRUE(overlay.mIsOpen());
        ASSERT_NO_FATAL_FAILURE(PressKeysAndExpectNothingMoves(overlay.mName));
        EXPECT_TRUE(overlay.mIsOpen());
        Tap(overlay.mCloseKey);
        EXPECT_FALSE(overlay.mIsOpen());
        if (overlay.mPauses) {
            EXPECT_EQ(mLogic->GetState(), L"pause-menu");
            EXPECT_TRUE(mGame->IsPaused());
            Tap(KeyCodes::ESCAPE);
        }
        EXPECT_EQ(mLogic->GetState(), L"playing");
        EXPECT_FALSE(mGame->IsPaused());
        EXPECT_FALSE(mGame->IsInputSuspended());
    }

    // Leaving for the main menu ends a cutscene that plays.
    Run(L"play-cutscene data/cutscene/opening.xml");
    Steps(3);
    ASSERT_TRUE(cutscene->IsPlaying());
    Run(L"exit-to-main-menu");
    EXPECT_FALSE(cutscene->IsPlaying());
    EXPECT_FALSE(cutscene->GetImage()->GetVisible());
    EXPECT_EQ(mLogic->GetState(), L"main-menu");
}

TEST_F(NewcomerFlow, TheSaveAtDeathIsThatMomentAndItsLoadLetsTheHeroLive)
{
    ASSERT_NO_FATAL_FAILURE(StartStory());
    Key(KeyCodes::ESCAPE);
    // A new game writes no save of its own: the last one stays until this game is saved.
    const std::string autoSave = mUserDir + "/game.save";
    EXPECT_EQ(ReadAll(autoSave), "");

    // A save, then a goblin at the hero's side by the entry and the hero's death.
    Steps(10);
    ASSERT_TRUE(mLogic->TrySaveGame(mUserDir + "/game0.save", false, true));
    const std::string before = ReadAll(mUserDir + "/game0.save");
    const Vector2<float> at = Player()->GetPosition();
    Run(L"spawn-physical data/physicals/monsters/goblin.xml killer " + std::to_wstring(at.x + 1.f) + L" " +
        std::to_wstring(at.y));
    ASSERT_NE(CPhysicalManager::GetSingleton()->GetPhysicalById(L"killer"), nullptr);
    Player()->Kill();
    const std::string atDeath = ReadAll(autoSave);
    EXPECT_NE(atDeath, before);
    EXPECT_NE(atDeath.find(" killer "), std::string::npos) << atDeath;
    // A save asked for during the death sequence writes the death's save again.
    ASSERT_TRUE(WaitFor([&] { return mLogic->GetState() == L"death"; }));
    ASSERT_TRUE(mLogic->TrySaveGame(mUserDir + "/game1.save", false, true));
    EXPECT_EQ(ReadAll(mUserDir + "/game1.save"), atDeath);
    ASSERT_TRUE(WaitFor([&] { return mLogic->GetState() == L"death-ready-to-restart"; }));

    // The game-over window's way back: the moment of the death, the hero alive at the entry and in view. The goblin
    // is there too, asleep: the hero is not killed again before he can move.
    ASSERT_TRUE(mLogic->LoadGame(autoSave));
    ASSERT_NE(Player(), nullptr);
    EXPECT_NE(CPhysicalManager::GetSingleton()->GetPhysicalById(L"killer"), nullptr);
    EXPECT_EQ(CCamera::GetSingleton()->GetCameraTask(), CCamera::TASK_TRAIL_PLAYERS);
    EXPECT_TRUE(ViewOnPlayer());
    const float full = Player()->mStats.mHP;
    EXPECT_EQ(Stand(5.f), full);
}

TEST_F(NewcomerFlow, ASequenceAtAHumanPaceCastsAtTheArcadeSpeed)
{
    ASSERT_NO_FATAL_FAILURE(StartStory());
    Key(KeyCodes::ESCAPE);
    EmptyFirstSlot();
    Run(L"set-arcade-mode on");
    CTimeManipulator* time = CTimeManipulator::GetSingleton();
    ASSERT_EQ(time->mMode, CTimeManipulator::MODE_FASTER);
    time->mFactor = time->mMaxFactor;
    CPlayerController* controller = Player()->GetController();
    // Half a second between the keys (of the 0.6 s a sequence allows), tapped as fast as a keyboard sends them.
    constexpr float PASS = 0.025f;
    const auto realSeconds = [&](float seconds) {
        for (float t = 0.f; t < seconds; t += PASS)
            mGame->MainLoopStep(PASS);
    };
    for (int attempt = 0; attempt < 3; ++attempt) {
        SCOPED_TRACE(attempt);
        realSeconds(1.f);
        Send(Platform::Event::KeyPressed, AbilityKey(0));
        Send(Platform::Event::KeyReleased, AbilityKey(0));
        realSeconds(0.5f);
        Send(Platform::Event::KeyPressed, AbilityKey(1));
        Send(Platform::Event::KeyReleased, AbilityKey(1));
        realSeconds(0.1f);
        EXPECT_EQ(controller->GetLastSequence(), (std::vector<int>{0, 1}));
        EXPECT_EQ(controller->GetLastResult(), CAbilityPerformer::RESULT_PERFORMED);
        controller->ForgetLastSequence();
    }
}

TEST_F(NewcomerFlow, NotepadByItsKeyAndAchievementsByTheMainMenu)
{
    ASSERT_NO_FATAL_FAILURE(StartStory());
    Key(KeyCodes::ESCAPE);
    GUI::CNotepad* notepad = GUI::CNotepad::GetSingleton();
    const int notes = KeyFor("Notes");
    ASSERT_GE(notes, 0) << "player 0 has a key for the notes";
    Tap(notes);
    EXPECT_EQ(mLogic->GetOpenOverlay(), L"notepad");
    EXPECT_TRUE(Visible(notepad->GetWindow()));
    EXPECT_TRUE(mGame->IsInputSuspended());
    Shot("notepad");
    Tap(notes);
    EXPECT_FALSE(Visible(notepad->GetWindow()));
    Tap(notes);
    Key(KeyCodes::ESCAPE);
    EXPECT_FALSE(Visible(notepad->GetWindow()));
    EXPECT_EQ(mLogic->GetState(), L"playing");

    // From the pause menu to the main menu, and its achievements button.
    Key(KeyCodes::ESCAPE);
    Click(mMenus->GetScreenWindow(L"pause-menu")->FindObject("exit-game-button"));
    ASSERT_TRUE(WaitFor([&] { return Visible(mMenus->GetScreenWindow(L"exit-question")); }));
    Click(mMenus->GetScreenWindow(L"exit-question")->FindObject("exit-confirm-button"));
    ASSERT_TRUE(WaitFor([&] { return Visible(mMenus->GetScreenWindow(L"main-menu")); }));
    Click(mMenus->GetScreenWindow(L"main-menu")->FindObject("achievements-button"));
    ASSERT_TRUE(WaitFor([&] { return Visible(mMenus->GetScreenWindow(L"achievements")); }));
    Shot("achievements");
    Key(KeyCodes::ESCAPE);
    EXPECT_TRUE(WaitFor([&] { return Visible(mMenus->GetScreenWindow(L"main-menu")); }));
}

// The first fights as a newcomer who reacts once a second plays them, on the gentlest level, seeded so that a run
// can be repeated: each second the player looks once and chooses one thing to do for that second (turn toward and
// walk, turn toward and shoot the fire arrow by its sequence, the quick attack by Space, or walk onto a draught
// when hurt), then does it without a second look. Wherever the monsters' stats fall in their ranges, such a player
// wins the meadow's first fights and walks up to its first character; coming through the tutorial's gate, he is
// not set upon before he can look round.
class FairStart : public NewcomerTest
{
protected:
    void SetUp() override { StartAt({1024, 768}); }

    // Logic steps of a second, in the passes of Steps.
    static constexpr int SECOND = 33;

    void Seed(int seed) { CWorld::Get().Random().Seed(seed); }

    static float HealthShare()
    {
        CPlayer* player = Player();
        return player ? player->mStats.mHP / player->GetStats()->GetCurrAspects()[Aspects::maxhp] : 0.f;
    }
    // The nearest living monster that has noticed the player, within the distance.
    static CActor* NearestAwakeMonster(float within)
    {
        CActor* nearest = nullptr;
        for (CPhysical* p : CPhysicalManager::GetSingleton()->GetPhysicals()) {
            auto* monster = dynamic_cast<CEnemy*>(p);
            if (!monster || !(p->GetCategory() & PHYSICAL_MONSTER) || p->IsDead() || !monster->GetAI() ||
                !monster->GetAI()->mData.mAwake || Distance(Player(), p) > within)
                continue;
            if (!nearest || Distance(Player(), p) < Distance(Player(), nearest))
                nearest = monster;
        }
        return nearest;
    }
    static CPhysical* NearestItem(float within)
    {
        CPhysical* nearest = nullptr;
        for (CPhysical* p : CPhysicalManager::GetSingleton()->GetPhysicals())
            if ((p->GetCategory() & PHYSICAL_ITEM) && !p->IsMarkedForDelete() && Distance(Player(), p) <= within &&
                (!nearest || Distance(Player(), p) < Distance(Player(), nearest)))
                nearest = p;
        return nearest;
    }

    // The rest of the second in passes of a tenth, the held key kept down.
    void RestOfSecond(int used)
    {
        for (int left = SECOND - used; left > 0 && Player(); left -= 4)
            mGame->MainLoopStep(0.1f);
    }
    // Turns toward the target (as Aim, but within the second), then walks toward it for what is left of it.
    void WalkToward(const Memory::CSafePtr<CPhysical>& target)
    {
        int used = 0;
        for (; used < SECOND / 2 && target && Player() && std::abs(BearingOf(target.Get())) > 8; ++used) {
            Hold(TurnKeyFor(BearingOf(target.Get())));
            Steps(1);
        }
        Hold(target && Player() ? KeyFor("MoveUp") : -1);
        RestOfSecond(used);
        Hold(-1);
    }
    // The same toward a place on the map (a gap in a wall a player knows he has to pass).
    void WalkTo(Vector2<float> at)
    {
        int used = 0;
        for (; used < SECOND / 2 && Player() && std::abs(BearingTo(at)) > 8; ++used) {
            Hold(TurnKeyFor(BearingTo(at)));
            Steps(1);
        }
        Hold(Player() ? KeyFor("MoveUp") : -1);
        RestOfSecond(used);
        Hold(-1);
    }
    // Turns toward the monster, then the quick attack when it stands at arm's length, else the fire arrow.
    void Fight(const Memory::CSafePtr<CPhysical>& target)
    {
        int used = 0;
        for (; used < SECOND / 2 && target && Player() && std::abs(BearingOf(target.Get())) > 5; ++used) {
            Hold(TurnKeyFor(BearingOf(target.Get())));
            Steps(1);
        }
        Hold(-1);
        if (target && Player() && std::abs(BearingOf(target.Get())) <= 10) {
            if (Distance(Player(), target.Get()) < 2.f) {
                Tap(KeyCodes::SPACE, 1);
                used += 1;
            } else {
                Tap(AbilityKey(0), 3);
                Tap(AbilityKey(1), 3);
                used += 6;
            }
        }
        RestOfSecond(used);
    }

    // What comes first in a second of play: the talk, a draught when hurt, the foes awake. Whether one of them
    // took the second.
    bool ActOnWhatComesFirst()
    {
        // A talk opened by walking up to someone: the line is read and Space moves it on.
        if (GUI::CDialogDisplayer* dialog = GUI::CDialogDisplayer::msSingleton; dialog && dialog->IsOpen()) {
            Tap(KeyCodes::SPACE, 1);
            RestOfSecond(1);
            return true;
        }
        if (CPhysical* draught = HealthShare() < 0.5f ? NearestItem(8.f) : nullptr) {
            WalkToward(Memory::CSafePtr<CPhysical>(draught));
            return true;
        }
        if (CActor* foe = NearestAwakeMonster(9.f)) {
            Fight(Memory::CSafePtr<CPhysical>(foe));
            return true;
        }
        return false;
    }

    // One second of play: the choice, then the deed.
    void ActOneSecond(const Memory::CSafePtr<CPhysical>& goal)
    {
        if (!ActOnWhatComesFirst())
            WalkToward(goal);
    }

    // One second of play toward a place.
    void ActOneSecondToward(Vector2<float> at)
    {
        if (!ActOnWhatComesFirst())
            WalkTo(at);
    }

    // Plays up to the limit in seconds; whether the hero stood beside the goal alive.
    bool PlayToward(const Memory::CSafePtr<CPhysical>& goal, int seconds, float& lowest)
    {
        lowest = HealthShare();
        const auto there = [&] {
            return Player() && goal && Distance(Player(), goal.Get()) < 2.5f && !NearestAwakeMonster(9.f);
        };
        for (int s = 0; s < seconds && Player() && goal; ++s) {
            if (there())
                return true;
            ActOneSecond(goal);
            lowest = std::min(lowest, HealthShare());
            mSeconds = s + 1;
        }
        return there();
    }

    int mSeconds = 0;

    void StartTutorialOn(unsigned level)
    {
        ASSERT_TRUE(WaitFor([&] { return mLogic->GetState() == L"main-menu"; }));
        mLogic->SetDifficultyLevel(level);
        Run(L"start-new-game new-game-tutorial");
        ASSERT_TRUE(WaitFor([&] { return mLogic->GetState() == L"playing" && Player() != nullptr; }));
    }
    // The tutorial played through (every lesson learnt by its flag, its crates broken), then the hero at its gate
    // walks north by his key into the first meadow, where he stands in view.
    void ThroughTheTutorialsGate()
    {
        Map::CMapManager* maps = Map::CMapManager::GetSingleton();
        const auto onMap = [&](const char* name) {
            return maps->GetCurrentMap() && maps->GetCurrentMap()->GetFilename().find(name) != std::string::npos &&
                   Player() != nullptr && !mGame->IsInputSuspended();
        };
        ASSERT_TRUE(WaitFor([&] { return onMap("tutorial"); }));
        // Every lesson learnt (its doors open) and its crates broken, the hero walks up the lane and through the gate.
        for (const wchar_t* flag : {L"tutorial-moved", L"tutorial-cast", L"abilities-window-opened", L"tutorial-bar",
                                    L"tutorial-talked", L"tutorial-done"})
            Run(std::wstring(L"define-quest-flag ") + flag);
        Run(L"destroy-physical tutorial-dummy-cast");
        Run(L"destroy-physical tutorial-dummy-bar");
        Steps(10);
        // The last lesson is learnt below the gate, where the last hint shows.
        Run(L"set-physical-position " + Player()->GetUniqueId() + L" 13.5 4.5");
        Run(L"msg $TUT_DONE");
        Steps(10);
        Shot("before-the-gate");
        Hold(KeyFor("MoveUp"));
        ASSERT_TRUE(WaitFor([&] { return onMap("meadow-a"); }))
            << Player()->GetPosition().x << " " << Player()->GetPosition().y;
        Hold(-1);
        Steps(5);
        EXPECT_TRUE(ViewOnPlayer());
        Shot("through-the-gate");
    }

    void StartStoryOn(unsigned level)
    {
        ASSERT_TRUE(WaitFor([&] { return mLogic->GetState() == L"main-menu"; }));
        mLogic->SetDifficultyLevel(level);
        Run(L"start-new-game new-game");
        ASSERT_TRUE(WaitFor([&] { return mLogic->GetState() == L"playing" && Player() != nullptr; }));
        Key(KeyCodes::ESCAPE);
        ASSERT_FALSE(GUI::CCutscenePlayer::GetSingleton()->IsPlaying());
        Run(L"set-slot-ability 0 0 fire firearrow");
        ASSERT_GE(Player()->GetController()->GetQuickSlot(0), 0);
    }
};

// On the two gentlest levels ("gentle" and "fair").
class FairStartOnLevel : public FairStart, public ::testing::WithParamInterface<unsigned>
{
};

TEST_P(FairStartOnLevel, AOncePerSecondPlayerReachesTheMeadowsFirstCharacter)
{
    int reached = 0;
    int talked = 0;
    std::ostringstream outcomes;
    for (int seed : {1, 2, 3, 4, 5}) {
        SCOPED_TRACE(seed);
        Seed(seed);
        ASSERT_NO_FATAL_FAILURE(StartStoryOn(GetParam()));
        Memory::CSafePtr<CPhysical> hermit = CPhysicalManager::GetSingleton()->GetPhysicalById(L"hermit-odo");
        ASSERT_TRUE(hermit);
        const size_t monsters = MonsterPositions().size();
        float lowest = 1.f;
        bool there = PlayToward(hermit, 120, lowest);
        const int seconds = mSeconds;
        // He stays by him for ten seconds more, turning on whatever wakes nearby (nothing sleeps by the court).
        for (int s = 0; s < 10 && Player(); ++s) {
            ActOneSecond(hermit);
            lowest = std::min(lowest, HealthShare());
        }
        there = there && Player() && hermit && Distance(Player(), hermit.Get()) < 3.f;
        reached += there ? 1 : 0;
        // Walking up to him opened his talk (and the newcomer read it through): nobody presses a key to talk.
        talked += there && Quests::CQuestManager::GetSingleton()->FlagDefined(L"hermit-heard") ? 1 : 0;
        outcomes << " seed " << seed
                 << (there      ? ": reached"
                     : Player() ? ": stuck"
                                : ": died")
                 << " after " << seconds << " s, " << monsters - MonsterPositions().size()
                 << " monsters killed, lowest health " << static_cast<int>(lowest * 100.f) << "%;";
        if (there)
            Shot("fair-start-" + std::to_string(GetParam()) + "-" + std::to_string(seed));
        Run(L"exit-to-main-menu");
    }
    std::cerr << "The meadow's first character on level " << GetParam() << "," << outcomes.str() << "\n";
    EXPECT_GE(reached, 4) << outcomes.str();
    EXPECT_EQ(talked, reached) << outcomes.str();
}

// The first quest as the same player plays it, from the tutorial's gate: he walks up to Odo and reads his talk
// through, then takes the road north through the gap in the stone court's wall to Greyfang's corner, turning on
// whatever wakes on the way and drinking the draughts he passes when hurt, until Greyfang is dead. On the two gentlest
// levels he lives through it, wherever the monsters' stats fall in their ranges, in four seeds of five at least.
TEST_P(FairStartOnLevel, FromTheTutorialsGateAOncePerSecondPlayerHearsOdoAndKillsGreyfang)
{
    int won = 0;
    std::ostringstream outcomes;
    for (int seed : {1, 2, 3, 4, 5}) {
        SCOPED_TRACE(seed);
        Seed(seed);
        ASSERT_NO_FATAL_FAILURE(StartTutorialOn(GetParam()));
        ASSERT_NO_FATAL_FAILURE(ThroughTheTutorialsGate());
        Run(L"set-slot-ability 0 0 fire firearrow");
        Quests::CQuestManager* quests = Quests::CQuestManager::GetSingleton();
        Memory::CSafePtr<CPhysical> hermit = CPhysicalManager::GetSingleton()->GetPhysicalById(L"hermit-odo");
        Memory::CSafePtr<CPhysical> greyfang = CPhysicalManager::GetSingleton()->GetPhysicalById(L"wolf-greyfang");
        ASSERT_TRUE(hermit);
        ASSERT_TRUE(greyfang);
        float lowest = 1.f;
        // To Odo, whose talk opens as the hero walks up; read through, the talk is closed again.
        const bool heard = PlayToward(hermit, 120, lowest) && quests->FlagDefined(L"hermit-heard");
        const auto talking = [] {
            return GUI::CDialogDisplayer::msSingleton && GUI::CDialogDisplayer::msSingleton->IsOpen();
        };
        for (int s = 0; s < 20 && Player() && talking(); ++s)
            ActOneSecondToward(hermit ? hermit->GetPosition() : Vector2<float>());
        const bool peaceful = heard && Player() && HealthShare() >= 1.f;
        // His warning, with the way to Greyfang, is in the notepad.
        const std::wstring& warning = CLocalizator::GetSingleton()->GetText("NOTE_HERMIT_HEARD");
        bool noted = false;
        for (const GUI::CNotepad::SPage& page : GUI::CNotepad::GetSingleton()->GetPages())
            noted = noted || std::find(page.mNotes.begin(), page.mNotes.end(), warning) != page.mNotes.end();
        EXPECT_EQ(noted, heard);
        // The road north: the gap in the wall row, then Greyfang wherever he stands.
        const Vector2<float> road[] = {{17.5f, 10.5f}, {17.5f, 6.5f}};
        size_t leg = 0;
        int seconds = 0;
        const auto slain = [&] { return !greyfang || greyfang->IsDead(); };
        for (; seconds < 240 && Player() && !slain(); ++seconds) {
            if (leg < std::size(road)) {
                const Vector2<float> d = road[leg] - Player()->GetPosition();
                if (std::sqrt(d.x * d.x + d.y * d.y) < 1.f)
                    ++leg;
            }
            ActOneSecondToward(leg < std::size(road) ? road[leg] : greyfang->GetPosition());
            lowest = std::min(lowest, HealthShare());
        }
        const bool alive = Player() != nullptr;
        const bool done = heard && alive && slain() && quests->FlagDefined(L"greyfang-slain");
        won += done ? 1 : 0;
        outcomes << " seed " << seed
                 << (done    ? ": Greyfang slain"
                     : alive ? ": Greyfang lives"
                             : ": died")
                 << (heard ? (peaceful ? ", Odo heard unharmed" : ", Odo heard") : ", Odo not heard") << ", after "
                 << seconds << " s on the road, lowest health " << static_cast<int>(lowest * 100.f) << "%;";
        EXPECT_TRUE(peaceful) << "nothing sets upon the hero on his way to Odo or while he listens";
        if (done)
            Shot("first-quest-" + std::to_string(GetParam()) + "-" + std::to_string(seed));
        Run(L"exit-to-main-menu");
    }
    std::cerr << "The first quest on level " << GetParam() << "," << outcomes.str() << "\n";
    EXPECT_GE(won, 4) << outcomes.str();
}

INSTANTIATE_TEST_SUITE_P(GentleAndFair, FairStartOnLevel, ::testing::Values(0u, 1u));

TEST_F(FairStart, ThroughTheTutorialsGateNothingSetsUponTheHeroAtOnce)
{
    Seed(7);
    ASSERT_NO_FATAL_FAILURE(StartTutorialOn(0));
    ASSERT_NO_FATAL_FAILURE(ThroughTheTutorialsGate());
    // The tutorial's last hint ("go north") went with the tutorial's map.
    const std::wstring& goNorth = CLocalizator::GetSingleton()->GetText("TUT_DONE");
    for (const auto* lines : {&CMessageSystem::GetSingleton()->mMessages, &CMessageSystem::GetSingleton()->mPending})
        for (const CMessageSystem::MS_Message* line : *lines)
            EXPECT_NE(line->mArea->GetText(), goNorth);
    // Where he arrives, no monster is awake within sight.
    EXPECT_EQ(NearestAwakeMonster(12.f), nullptr);
    Run(L"set-slot-ability 0 0 fire firearrow");
    Memory::CSafePtr<CPhysical> hermit = CPhysicalManager::GetSingleton()->GetPhysicalById(L"hermit-odo");
    ASSERT_TRUE(hermit);
    // Half a minute of play from there, toward the meadow's first character and whatever he meets on the way.
    for (int s = 0; s < 30 && Player(); ++s)
        ActOneSecond(hermit);
    ASSERT_NE(Player(), nullptr);
    EXPECT_GT(HealthShare(), 0.f);
}

} // namespace
