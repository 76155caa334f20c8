// The game-flow controller: its states under Escape, the overlay keys and F10, the death countdown to the
// restart, the difficulty table and the score, and its switches to the editor and back to the main menu. The
// screenshot and thumbnail lines it runs are caught by name.

#include "CGameOptions.h"
#include "Commands/CCommands.h"
#include "Commands/LogicCommands.h"
#include "Console/CConsole.h"
#include "GUI/Cutscene/CCutscenePlayer.h"
#include "GUI/Dialogs/CDialogDisplayer.h"
#include "Input/CBindManager.h"
#include "Input/CInputHandler.h"
#include "Logic/CLogic.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/CPlayer.h"
#include "Logic/CPlayerManager.h"
#include "Logic/IMapEditor.h"
#include "Logic/Quests/CBossManager.h"
#include "Map/CMapManager.h"
#include "Platform/KeyCodes.h"
#include "TestSupport.h"
#include "Utils/StringUtils.h"

#include <gtest/gtest.h>
#include <deque>
#include <functional>
#include <utility>
#include <limits>

namespace {

// Player 0's and player 1's "Help" and "Abilities" keys.
constexpr int HELP0 = 305;
constexpr int ABILITIES0 = 280;
constexpr int HELP1 = 'h';
constexpr int ABILITIES1 = 'j';

std::vector<std::wstring>& Lines()
{
    static std::vector<std::wstring> lines;
    return lines;
}

void Record(unsigned long, const std::vector<std::wstring>& words)
{
    Lines().push_back(words.empty() ? L"" : words[0]);
}

class LogicTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mGame = TestSupport::HeadlessGame();
        mConsole = CConsole::GetSingleton();
        RegisterLogicCommands();
        mLogic = CLogic::GetSingleton();
        // As the game's root hands it over.
        mLogic->Attach({.mConsole = mConsole});
        for (CCommands::SCommandPair& command : CCommands::GetSingleton()->mCommands)
            if (std::wstring(command.mName) == L"print-screen" || std::wstring(command.mName) == L"capture-screen")
                command.mHandler = &Record;
        for (unsigned player = 0; player < 2; ++player) {
            System::Input::CBindManager::AddBindManager(L"test-keys", player);
            System::Input::CBindManager* keys = System::Input::CBindManager::GetActualBindManager(player);
            keys->Add("Help", player == 0 ? HELP0 : HELP1, 0.f, false);
            keys->Add("Abilities", player == 0 ? ABILITIES0 : ABILITIES1, 0.f, false);
        }
    }

    void Press(int code)
    {
        Platform::KeyEvent key;
        key.Code = code;
        mLogic->KeyPressed(key);
    }

    void Play()
    {
        mLogic->ReturnToGame();
        ASSERT_EQ(mLogic->GetState(), L"playing");
    }

    CGame* mGame = nullptr;
    CConsole* mConsole = nullptr;
    CLogic* mLogic = nullptr;
};

TEST_F(LogicTest, EscapeAndTheOverlayKeysInPlay)
{
    Play();
    GUI::CGameScreens* screens = mLogic->GetGameScreens();
    EXPECT_TRUE(screens->IsShown(L"hud"));
    // Each row: the key, then the open overlay, whether input is suspended, the state and whether the game is
    // paused. Player 1's keys do nothing while there is no player 1.
    const struct
    {
        int mKey;
        const wchar_t* mOverlay;
        bool mSuspended;
        const wchar_t* mState;
        bool mPaused;
    } steps[] = {
        {HELP0, L"controls0", true, L"playing", false},
        {HELP0, L"", false, L"playing", false},
        {HELP1, L"", false, L"playing", false},
        {HELP0, L"controls0", true, L"playing", false},
        {ABILITIES0, L"abilities0", true, L"playing", false},
        {KeyCodes::ESCAPE, L"", false, L"playing", false},
        {ABILITIES0, L"abilities0", true, L"playing", false},
        {ABILITIES0, L"", false, L"playing", false},
        {KeyCodes::ESCAPE, L"", false, L"pause-menu", true},
        {KeyCodes::ESCAPE, L"", false, L"playing", false},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(i);
        Lines().clear();
        Press(steps[i].mKey);
        EXPECT_EQ(mLogic->GetOpenOverlay(), steps[i].mOverlay);
        EXPECT_EQ(mGame->IsInputSuspended(), steps[i].mSuspended);
        EXPECT_EQ(mLogic->GetState(), steps[i].mState);
        EXPECT_EQ(mGame->IsPaused(), steps[i].mPaused);
        if (*steps[i].mOverlay) {
            EXPECT_TRUE(screens->IsShown(steps[i].mOverlay));
        }
        // Closing an ability screen gives way to the HUD; pausing hides it and takes a thumbnail.
        EXPECT_EQ(screens->IsShown(L"hud"), steps[i].mState == std::wstring(L"playing"));
        EXPECT_EQ(Lines(), std::vector<std::wstring>(steps[i].mPaused, L"capture-screen"));
    }
    EXPECT_FALSE(screens->IsShown(L"controls0"));
    EXPECT_FALSE(screens->IsShown(L"abilities0"));

    // With player 1 its own keys open its own overlays.
    ASSERT_NE(CPlayerManager::GetSingleton()->LoadPlayer(1), nullptr);
    Press(HELP1);
    EXPECT_EQ(mLogic->GetOpenOverlay(), L"controls1");
    Press(ABILITIES1);
    EXPECT_EQ(mLogic->GetOpenOverlay(), L"abilities1");
    Press(KeyCodes::ESCAPE);
    EXPECT_EQ(mLogic->GetOpenOverlay(), L"");

    // A suspension nothing holds any more is lifted by the next key of play.
    mGame->SetInputSuspended(true);
    Press('x');
    EXPECT_FALSE(mGame->IsInputSuspended());

    // So is a "freeze": the next key of play lifts it. The console's key and the keys typed at the console are no
    // keys of play.
    mGame->SetFrozen(true);
    Press(KeyCodes::F11);
    EXPECT_TRUE(mGame->IsInputSuspended());
    mConsole->SetVisible(true);
    Press('x');
    EXPECT_TRUE(mGame->IsInputSuspended());
    mConsole->SetVisible(false);
    Press('x');
    EXPECT_FALSE(mGame->IsInputSuspended());
    EXPECT_FALSE(mGame->IsFrozen());
    // A window opened over a freeze holds the input as long as it is open, and no longer.
    mGame->SetFrozen(true);
    Press(HELP0);
    EXPECT_EQ(mLogic->GetOpenOverlay(), L"controls0");
    EXPECT_TRUE(mGame->IsInputSuspended());
    Press(HELP0);
    EXPECT_FALSE(mGame->IsInputSuspended());
    // "unfreeze" lifts it as well.
    mGame->SetFrozen(true);
    EXPECT_TRUE(mGame->IsInputSuspended());
    mGame->SetFrozen(false);
    EXPECT_FALSE(mGame->IsInputSuspended());
}

// A window opened and closed over play leaves the hero facing where it did, with either way of steering: turning
// keys, or the keys of the screen's axes (which wait for one another a moment after a window comes or goes). Keys
// reach the game as the window would send them, through the game's loop, its key maps and its input handler.
TEST_F(LogicTest, OpeningAndClosingAWindowNeverTurnsTheHero)
{
    TestSupport::HostWorld();
    CInputHandler::GetSingleton();
    TestSupport::RunLine(L"start-new-game");
    TestSupport::SkipOpening();
    CPlayer* player = CPlayerManager::GetSingleton()->GetPlayerByNumber(0);
    ASSERT_NE(player, nullptr);
    std::deque<Platform::Event> events;
    mGame->SetEventSource([&](Platform::Event& e) {
        if (events.empty())
            return false;
        e = events.front();
        events.pop_front();
        return true;
    });
    const auto steps = [&](int count) {
        for (int i = 0; i < count; ++i)
            mGame->MainLoopStep(0.025f);
    };
    // A key pressed and let go a few steps later.
    const auto tap = [&](int code, int held) {
        Platform::Event e;
        e.Type = Platform::Event::KeyPressed;
        e.Key.Code = code;
        events.push_back(e);
        steps(held);
        e.Type = Platform::Event::KeyReleased;
        events.push_back(e);
        steps(3);
    };
    mGame->MainLoopStep(0.0375f);
    const struct
    {
        const char* mScheme;
        int mFlags;
        std::vector<std::pair<const char*, int>> mKeys;
    } schemes[] = {
        {"turning keys", 4, {{"MoveUp", 'w'}, {"MoveDown", 's'}, {"TurnLeft", 'a'}, {"TurnRight", 'd'}}},
        {"screen axes", 20, {{"MoveUpAbs", 'w'}, {"MoveDownAbs", 's'}, {"MoveLeftAbs", 'a'}, {"MoveRightAbs", 'd'}}},
    };
    CGameOptions* options = CGameOptions::GetSingleton();
    for (const auto& scheme : schemes) {
        SCOPED_TRACE(scheme.mScheme);
        // The scheme as the options make it from the configuration, with the window keys of the game's own.
        options->AddControlScheme(0, scheme.mScheme, "", "", scheme.mFlags);
        std::vector<std::pair<const char*, int>> keys = scheme.mKeys;
        keys.insert(keys.end(), {{"Abilities", ABILITIES0}, {"Help", HELP0}, {"Notes", 'n'}});
        for (const auto& [action, key] : keys)
            options->SetKeyBinding(scheme.mScheme, action, key, 0, System::Input::CBindManager::KEEP_LOCK, true);
        ASSERT_EQ(StringUtils::ConvertToString(System::Input::CBindManager::GetActualBindManager(0)->GetId()),
                  scheme.mScheme);
        // Turned to the right, away from west: the screen axes face east, the turning keys turn the hero a while.
        tap('d', 10);
        steps(10);
        const int facing = player->GetRotation();
        EXPECT_NE(facing, 90);
        for (const int window : {ABILITIES0, int('n'), HELP0}) {
            SCOPED_TRACE(window);
            tap(window, 1);
            ASSERT_NE(mLogic->GetOpenOverlay(), L"");
            steps(5);
            tap(window, 1);
            ASSERT_EQ(mLogic->GetOpenOverlay(), L"");
            steps(10);
            EXPECT_EQ(player->GetRotation(), facing);
        }
    }
    mGame->SetEventSource(nullptr);
}

TEST_F(LogicTest, EscapeClosesTheConsoleInPlayAndTogglesItInTheEditor)
{
    Play();
    mConsole->SetVisible(true);
    // Keys typed at the console open no overlay.
    Press(HELP1);
    Press(HELP0);
    EXPECT_EQ(mLogic->GetOpenOverlay(), L"");
    Press(KeyCodes::ESCAPE);
    EXPECT_FALSE(mConsole->GetVisible());
    EXPECT_EQ(mLogic->GetState(), L"playing");
    EXPECT_FALSE(mGame->IsPaused());

    // The editor takes Escape only for a question it has open; otherwise Escape opens and closes the console.
    struct SEditor : IMapEditor
    {
        void StartEditing(GUI::CEditorScreens*) override {}
        bool EscapePressed() override
        {
            ++mEscapes;
            return std::exchange(mQuestion, false);
        }
        void StopEditing() override { ++mStops; }
        bool AskBeforeLeaving(std::function<void()> leave) override
        {
            mLeave = std::move(leave);
            mQuestion = mUnsaved;
            return !mUnsaved;
        }
        int mEscapes = 0;
        int mStops = 0;
        bool mUnsaved = false;
        bool mQuestion = false;
        std::function<void()> mLeave;
    } editor;
    mLogic->SetEditor(&editor);
    mLogic->StartEditor();
    EXPECT_EQ(mLogic->GetState(), L"editor");
    EXPECT_TRUE(mLogic->GetGameScreens()->IsShown(L"editor"));
    Press(KeyCodes::ESCAPE);
    EXPECT_TRUE(mConsole->GetVisible());
    EXPECT_EQ(editor.mEscapes, 1);
    Press(KeyCodes::ESCAPE);
    EXPECT_FALSE(mConsole->GetVisible());
    EXPECT_EQ(editor.mEscapes, 1);
    EXPECT_EQ(mLogic->GetState(), L"editor");

    // A console line leaving the editor with unsaved changes waits for the question's answer; Escape answers
    // "stay" and leaves the console shut.
    editor.mUnsaved = true;
    EXPECT_FALSE(mLogic->MayLeaveEditor([&] { mLogic->ExitToMainMenu(); }));
    Press(KeyCodes::ESCAPE);
    EXPECT_FALSE(mConsole->GetVisible());
    EXPECT_EQ(mLogic->GetState(), L"editor");
    ASSERT_TRUE(editor.mLeave);
    editor.mLeave();
    EXPECT_EQ(mLogic->GetState(), L"main-menu");
    EXPECT_EQ(editor.mStops, 1);
    EXPECT_FALSE(mLogic->GetGameScreens()->IsShown(L"editor"));
    // Outside the editor nothing is asked.
    editor.mLeave = nullptr;
    EXPECT_TRUE(mLogic->MayLeaveEditor([] {}));
    EXPECT_FALSE(editor.mLeave);
    mLogic->SetEditor(nullptr);
}

// The cutscene player and the dialog display, made after the game flow and handed to it: Escape skips the cutscene
// first; then it closes the dialog and does what it does without one (here it pauses); both hold the input
// meanwhile, and leaving the game ends them.
TEST_F(LogicTest, EscapeSkipsACutsceneAndClosesADialogHandedToTheLogic)
{
    Play();
    GUI::CCutscenePlayer* cutscene = GUI::CCutscenePlayer::GetSingleton();
    GUI::CDialogDisplayer* dialog = GUI::CDialogDisplayer::GetSingleton();
    mLogic->Attach({.mConsole = mConsole, .mCutscene = cutscene, .mDialog = dialog});
    GUI::SDialogView view;
    view.mNodes.resize(2);
    view.mNodes[0].mChildren = {1};
    view.mNodes[1].mType = "npc";
    view.mNodes[1].mText = L"Hello.";

    cutscene->PlayCutscene("tests/fixtures/GUI/timetable.xml");
    dialog->DisplayDialog(&view);
    ASSERT_TRUE(cutscene->IsPlaying());
    ASSERT_TRUE(dialog->IsOpen());
    EXPECT_TRUE(mLogic->IsInputHeld());
    Press(KeyCodes::ESCAPE);
    EXPECT_FALSE(cutscene->IsPlaying());
    EXPECT_TRUE(dialog->IsOpen());
    EXPECT_TRUE(mLogic->IsInputHeld());
    // The Escape that skipped the cutscene belongs to it until the next step.
    cutscene->FrameStarted(0.025f);
    Press(KeyCodes::ESCAPE);
    EXPECT_FALSE(dialog->IsOpen());
    EXPECT_FALSE(mLogic->IsInputHeld());
    EXPECT_EQ(mLogic->GetState(), L"pause-menu");
    EXPECT_TRUE(mGame->IsPaused());

    // With an overlay open (a talk that began under it: while a talk runs, the overlay keys open nothing), the one
    // Escape closes the dialog and the overlay and does not pause.
    mLogic->ReturnToGame();
    Press(HELP0);
    ASSERT_EQ(mLogic->GetOpenOverlay(), L"controls0");
    dialog->DisplayDialog(&view);
    Press(KeyCodes::ESCAPE);
    EXPECT_FALSE(dialog->IsOpen());
    EXPECT_EQ(mLogic->GetOpenOverlay(), L"");
    EXPECT_EQ(mLogic->GetState(), L"playing");
    EXPECT_FALSE(mGame->IsPaused());

    cutscene->PlayCutscene("tests/fixtures/GUI/timetable.xml");
    dialog->DisplayDialog(&view);
    mLogic->ExitToMainMenu();
    EXPECT_FALSE(cutscene->IsPlaying());
    EXPECT_FALSE(dialog->IsOpen());
}

TEST_F(LogicTest, F10TakesAScreenshotInEveryState)
{
    for (const wchar_t* state :
         {L"main-menu", L"playing", L"pause-menu", L"death", L"death-ready-to-restart", L"editor"}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(state)));
        mLogic->SetState(state);
        Lines().clear();
        Press(KeyCodes::F10);
        EXPECT_EQ(Lines(), std::vector<std::wstring>{L"print-screen"});
        EXPECT_EQ(mLogic->GetState(), state);
    }
}

TEST_F(LogicTest, DeathCountsDown120StepsThenOffersTheRestart)
{
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        Play();
        mLogic->SetState(L"death");
        for (int step = 1; step < 120; ++step)
            mLogic->FrameStarted(0.025f);
        EXPECT_EQ(mLogic->GetState(), L"death");
        EXPECT_FALSE(mGame->IsInputSuspended());
        // Nothing but Escape's menu rule in the countdown: the restart is not offered yet.
        mLogic->CheckRestart();
        EXPECT_EQ(mLogic->GetState(), L"death");

        mLogic->FrameStarted(0.025f);
        EXPECT_EQ(mLogic->GetState(), L"death-ready-to-restart");
        EXPECT_TRUE(mGame->IsInputSuspended());
        EXPECT_TRUE(mLogic->GetGameScreens()->IsShown(L"game-over"));
        EXPECT_FALSE(mLogic->GetGameScreens()->IsShown(L"hud"));
        Press(KeyCodes::ESCAPE);
        EXPECT_EQ(mLogic->GetState(), L"death-ready-to-restart");

        mLogic->CheckRestart();
        EXPECT_EQ(mLogic->GetState(), L"main-menu");
        EXPECT_FALSE(mLogic->GetGameScreens()->IsShown(L"game-over"));
        mGame->SetInputSuspended(false);
    }
    // A death sequence left half-way ("exit-to-main-menu" at the console) leaves the next death its whole count.
    Play();
    mLogic->SetState(L"death");
    for (int step = 0; step < 60; ++step)
        mLogic->FrameStarted(0.025f);
    mLogic->ExitToMainMenu();
    Play();
    mLogic->SetState(L"death");
    for (int step = 1; step < 120; ++step)
        mLogic->FrameStarted(0.025f);
    EXPECT_EQ(mLogic->GetState(), L"death");
    mLogic->FrameStarted(0.025f);
    EXPECT_EQ(mLogic->GetState(), L"death-ready-to-restart");
}

TEST_F(LogicTest, DifficultyLevelsAndScore)
{
    // Level, points gained, score added.
    const struct
    {
        unsigned mLevel;
        float mFactor;
        unsigned mPoints;
        unsigned mAdded;
    } rows[] = {
        {0, 1.0f, 7, 7},
        {1, 1.2f, 1, 1},
        {1, 1.2f, 10, 12},
        {2, 1.5f, 3, 4},
        {3, 2.0f, 7, 14},
        {4, 3.0f, 5, 15},
        // Another level keeps the factor of the row before.
        {5, 3.0f, 1, 3},
        // Far past the largest score: the gain saturates.
        {4, 3.0f, std::numeric_limits<unsigned>::max(), std::numeric_limits<unsigned>::max()},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.mLevel);
        mLogic->SetDifficultyLevel(row.mLevel);
        EXPECT_EQ(mLogic->GetDifficultyFactor(), row.mFactor);
        mLogic->SetScore(0);
        mLogic->ScoreGained(row.mPoints);
        EXPECT_EQ(mLogic->GetScore(), row.mAdded);
    }
    // The table maps factors read from a save to their level.
    EXPECT_EQ(mLogic->mDifficultyLevels.at(2.0f), 3u);
    // The score wraps.
    mLogic->SetDifficultyLevel(0);
    mLogic->SetScore(std::numeric_limits<unsigned>::max());
    mLogic->ScoreGained(2);
    EXPECT_EQ(mLogic->GetScore(), 1u);
}

TEST_F(LogicTest, ExitToMainMenuClearsTheWorld)
{
    TestSupport::RunLine(L"start-new-game");
    ASSERT_EQ(mLogic->GetState(), L"playing");
    ASSERT_FALSE(CPhysicalManager::GetSingleton()->GetPhysicals().empty());
    CBossManager::GetSingleton()->Trace(L"goblin-chief", "", 6.f, "");
    Lines().clear();
    EXPECT_EQ(TestSupport::RunLine(L"exit-to-main-menu"), L"");
    // No boss is watched for on the next map.
    EXPECT_TRUE(CBossManager::GetSingleton()->GetTraced().empty());
    EXPECT_EQ(mLogic->GetState(), L"main-menu");
    EXPECT_TRUE(CPhysicalManager::GetSingleton()->GetPhysicals().empty());
    EXPECT_EQ(CPlayerManager::GetSingleton()->GetPlayerCount(), 0u);
    EXPECT_EQ(Map::CMapManager::GetSingleton()->GetCurrentMap(), nullptr);
    EXPECT_EQ(Lines(), std::vector<std::wstring>{L"capture-screen"});
    EXPECT_FALSE(mLogic->GetGameScreens()->IsShown(L"hud"));
}

TEST_F(LogicTest, ClearInsideAWorldPassWaitsForTheEndOfTheStep)
{
    TestSupport::RunLine(L"start-new-game");
    CPhysicalManager* physicals = CPhysicalManager::GetSingleton();
    {
        CPhysicalRegistry::SPass pass(physicals->GetRegistry());
        TestSupport::RunLine(L"clear-logic");
        EXPECT_FALSE(physicals->GetPhysicals().empty());
    }
    mLogic->FrameStarted(0.025f);
    EXPECT_TRUE(physicals->GetPhysicals().empty());
    EXPECT_EQ(Map::CMapManager::GetSingleton()->GetCurrentMap(), nullptr);
}

} // namespace
