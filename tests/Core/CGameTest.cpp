#include "TestSupport.h"

#include "CGameOptions.h"
#include "CTimeManipulator.h"
#include "Commands/CCommands.h"
#include "Commands/LogicCommands.h"
#include "GUI/CRoot.h"
#include "GUI/CTextArea.h"
#include "GUI/CWindow.h"
#include "Logic/CLogic.h"
#include "Platform/IFrameListener.h"
#include "Platform/IKeyListener.h"
#include "Platform/IMouseListener.h"
#include "Utils/CClock.h"

#include <SFML/Graphics/RenderWindow.hpp>
#include <boost/filesystem.hpp>
#include <deque>
#include <optional>

namespace {

// Steps counted per listener; answers FramesDuringPause from a fixed set of variants.
struct CountingListener : IFrameListener
{
    explicit CountingListener(std::vector<EPauseVariant> during = {}) : mDuring(std::move(during)) {}
    void FrameStarted(float dt) override
    {
        ++mSteps;
        mLastStep = dt;
    }
    bool FramesDuringPause(EPauseVariant v) override
    {
        return std::find(mDuring.begin(), mDuring.end(), v) != mDuring.end();
    }
    std::vector<EPauseVariant> mDuring;
    int mSteps = 0;
    float mLastStep = 0.f;
};

struct RecordingKeys : IKeyListener, IMouseListener
{
    void KeyPressed(const Platform::KeyEvent& e) override { mLog.push_back("down " + std::to_string(e.Code)); }
    void KeyReleased(const Platform::KeyEvent& e) override { mLog.push_back("up " + std::to_string(e.Code)); }
    void MouseWheelMoved(const Platform::MouseWheelEvent& e) override
    {
        mLog.push_back("wheel " + std::to_string(e.Delta));
    }
    std::vector<std::string> mLog;
};

// A queue of events standing in for the window.
struct FakeEvents
{
    std::deque<Platform::Event> queue;
    void Push(Platform::Event::EventType type, int code = 0)
    {
        Platform::Event e;
        e.Type = type;
        e.Key.Code = code;
        e.MouseWheel.Delta = code;
        queue.push_back(e);
    }
    void Attach(CGame* game)
    {
        game->SetEventSource([this](Platform::Event& e) {
            if (queue.empty())
                return false;
            e = queue.front();
            queue.pop_front();
            return true;
        });
    }
};

// Keeps the pass free of time scaling so that frame times map one to one onto logic time.
CGame* Game()
{
    CGame* game = TestSupport::HeadlessGame();
    CTimeManipulator::GetSingleton()->mMaxStep = 1.f;
    return game;
}

} // namespace

TEST(CGameTest, PauseVariantFollowsTheFlags)
{
    CGame* game = Game();
    // The game flow opens on the main menu, which pauses; the cases set the flags themselves.
    CLogic::GetSingleton();
    struct Case
    {
        bool paused, console, suspended, loading;
        const wchar_t* state;
        std::optional<EPauseVariant> expected;
    } cases[] = {
        {false, false, false, false, L"playing", std::nullopt},
        {true, false, false, false, L"playing", PV_PAUSED},
        {true, false, false, false, L"pause-menu", PV_PAUSE_MENU},
        {true, true, true, true, L"main-menu", PV_PAUSED}, // the pause flag wins over everything
        {false, true, true, false, L"playing", PV_CONSOLE},
        {false, false, true, false, L"playing", PV_INPUT_SUSPENDED},
        {false, false, true, true, L"playing", PV_LOADING},
        {false, false, false, true, L"playing", std::nullopt}, // loading alone does not pause
    };
    for (const Case& c : cases) {
        game->SetPaused(c.paused);
        game->SetConsoleOpen(c.console);
        game->SetInputSuspended(c.suspended);
        if (c.loading)
            game->ScheduleLoadingRoutine({}, nullptr, false);
        else
            game->RunScheduledLoadingNow(); // takes any earlier case's load off the schedule
        CLogic::GetSingleton()->SetState(c.state);
        EXPECT_EQ(game->GetPauseVariant(), c.expected) << c.paused << c.console << c.suspended << c.loading;
    }
}

TEST(CGameTest, ListenersStepOnlyWhenTheyRunDuringThatPause)
{
    CGame* game = Game();
    CountingListener plain, always({PV_PAUSED, PV_CONSOLE, PV_INPUT_SUSPENDED, PV_PAUSE_MENU, PV_LOADING}),
        onlySuspended({PV_INPUT_SUSPENDED});
    game->AddFrameListener(&plain, EStepPriority::Logic);
    game->AddFrameListener(&always, EStepPriority::Logic);
    game->AddFrameListener(&onlySuspended, EStepPriority::Logic);
    game->AddFrameListener(&plain, EStepPriority::Logic); // a second registration changes nothing

    game->MainLoopStep(0.03f); // unpaused: one step for everybody
    game->SetConsoleOpen(true);
    game->MainLoopStep(0.025f); // console: only the listener that runs in every pause
    game->SetConsoleOpen(false);
    game->SetInputSuspended(true);
    game->MainLoopStep(0.025f);
    EXPECT_EQ(plain.mSteps, 1);
    EXPECT_EQ(always.mSteps, 3);
    EXPECT_EQ(onlySuspended.mSteps, 2);
    EXPECT_FLOAT_EQ(always.mLastStep, 0.025f);
}

TEST(CGameTest, AccumulatorComparisonIsStrict)
{
    CGame* game = Game();
    CountingListener l;
    game->AddFrameListener(&l, EStepPriority::Logic);
    game->MainLoopStep(0.025f);
    EXPECT_EQ(l.mSteps, 0); // exactly one step of time is not yet more than a step
    game->MainLoopStep(0.025f);
    EXPECT_EQ(l.mSteps, 1);
    game->MainLoopStep(0.09f);
    EXPECT_EQ(l.mSteps, 5);
    EXPECT_GT(game->GetUnsteppedTime(), 0.f);
    EXPECT_LE(game->GetUnsteppedTime(), 0.025f + 1e-6f);
}

TEST(CGameTest, EventsAreDispatchedInsideStepsOnly)
{
    CGame* game = Game();
    RecordingKeys keys;
    game->AddKeyListener(&keys);
    game->AddMouseListener(&keys);
    FakeEvents events;
    events.Attach(game);
    events.Push(Platform::Event::KeyPressed, 'a');
    events.Push(Platform::Event::MouseWheelMoved, -1);
    events.Push(Platform::Event::KeyReleased, 'a');
    game->MainLoopStep(0.01f); // no step: the events wait
    EXPECT_TRUE(keys.mLog.empty());
    game->MainLoopStep(0.02f);
    EXPECT_EQ(keys.mLog, (std::vector<std::string>{"down 97", "wheel -1", "up 97"}));
}

TEST(CGameTest, CloseEndsThePassAtOnce)
{
    CGame* game = Game();
    RecordingKeys keys;
    CountingListener l;
    game->AddKeyListener(&keys);
    game->AddFrameListener(&l, EStepPriority::Logic);
    FakeEvents events;
    events.Attach(game);
    events.Push(Platform::Event::Closed);
    events.Push(Platform::Event::KeyPressed, 'b');
    game->MainLoopStep(0.1f); // room for four steps, but the close ends the pass in the first
    EXPECT_EQ(l.mSteps, 1);
    EXPECT_TRUE(keys.mLog.empty());
    EXPECT_FALSE(game->IsRunning());
}

TEST(CGameTest, FocusLossSuspendsInputUntilRegained)
{
    CGame* game = Game();
    FakeEvents events;
    events.Attach(game);
    // Free play: focus loss suspends, regain resumes.
    events.Push(Platform::Event::LostFocus);
    game->MainLoopStep(0.03f);
    EXPECT_TRUE(game->IsInputSuspended());
    EXPECT_EQ(game->GetPauseVariant(), PV_INPUT_SUSPENDED);
    events.Push(Platform::Event::GainedFocus);
    game->MainLoopStep(0.03f);
    EXPECT_FALSE(game->IsInputSuspended());
    // Already suspended (a dialog): regaining focus leaves it suspended.
    game->SetInputSuspended(true);
    events.Push(Platform::Event::LostFocus);
    events.Push(Platform::Event::GainedFocus);
    game->MainLoopStep(0.03f);
    EXPECT_TRUE(game->IsInputSuspended());
    // A key or a click reaches only a focused window: it gives back a focus whose return went unannounced.
    game->SetInputSuspended(false);
    for (const auto type : {Platform::Event::KeyPressed, Platform::Event::MouseButtonPressed}) {
        events.Push(Platform::Event::LostFocus);
        game->MainLoopStep(0.03f);
        EXPECT_TRUE(game->IsInputSuspended());
        events.Push(type, type == Platform::Event::KeyPressed ? 'a' : 0);
        game->MainLoopStep(0.03f);
        EXPECT_FALSE(game->IsInputSuspended()) << type;
    }
    // The window manager's late word of that regain leaves a hold made since alone.
    game->SetInputSuspended(true);
    events.Push(Platform::Event::GainedFocus);
    game->MainLoopStep(0.03f);
    EXPECT_TRUE(game->IsInputSuspended());
}

namespace {

struct Loader
{
    int calls = 0;
    bool result = true;
    bool Load(const void*)
    {
        ++calls;
        return result;
    }
};

std::string SavePath()
{
    return CGameOptions::GetSingleton()->GetUserDir() + "/game.save";
}

// Only a running game is saved when a load completes: a game on our first map, in play.
void StartAGame()
{
    CLogic::GetSingleton();
    RegisterLogicCommands();
    CCommands::GetSingleton()->ParseCommand(L"start-new-game");
    ASSERT_EQ(CLogic::GetSingleton()->GetState(), L"playing");
    // The opening cutscene holds the input while it plays.
    TestSupport::SkipOpening();
}

} // namespace

TEST(CGameTest, LoadingRoutineRunsOnTheThirdPassAndSavesWhenDone)
{
    CGame* game = Game();
    // A load during play: the main menu, which pauses, is gone.
    StartAGame();
    game->SetPaused(false);
    boost::filesystem::remove(SavePath());
    Loader loader;
    game->ScheduleLoadingRoutine(MakeDelegate(&loader, &Loader::Load), nullptr, false);
    game->MainLoopStep(0.f);
    game->MainLoopStep(0.f);
    EXPECT_EQ(loader.calls, 0);
    EXPECT_TRUE(CLogic::GetSingleton()->GetMenuScreens()->GetScreenWindow(L"loading")->GetVisible());
    EXPECT_EQ(game->GetPauseVariant(), PV_LOADING);
    game->MainLoopStep(0.f);
    EXPECT_EQ(loader.calls, 1);
    EXPECT_FALSE(boost::filesystem::exists(SavePath()));
    game->MainLoopStep(0.03f); // the first step completes the load
    EXPECT_EQ(loader.calls, 1);
    EXPECT_FALSE(game->IsLoadingScheduled());
    EXPECT_FALSE(game->IsInputSuspended());
    EXPECT_TRUE(boost::filesystem::exists(SavePath()));
}

TEST(CGameTest, SkippedLoadingScreenRunsAndCompletesInTheFirstPass)
{
    CGame* game = Game();
    StartAGame();
    boost::filesystem::remove(SavePath());
    Loader loader;
    game->ScheduleLoadingRoutine(MakeDelegate(&loader, &Loader::Load), nullptr, true);
    game->MainLoopStep(0.03f);
    EXPECT_EQ(loader.calls, 1);
    EXPECT_FALSE(game->IsLoadingScheduled());
    EXPECT_FALSE(CLogic::GetSingleton()->GetMenuScreens()->GetScreenWindow(L"loading")->GetVisible());
    EXPECT_TRUE(boost::filesystem::exists(SavePath()));
}

TEST(CGameTest, FailedLoadingRoutineDoesNotOverwriteTheSave)
{
    CGame* game = Game();
    TestSupport::WriteFile(SavePath(), "previous save\n");
    Loader loader;
    loader.result = false;
    game->ScheduleLoadingRoutine(MakeDelegate(&loader, &Loader::Load), nullptr, true);
    game->MainLoopStep(0.03f);
    EXPECT_EQ(loader.calls, 1);
    EXPECT_FALSE(game->IsLoadingScheduled());
    EXPECT_EQ(TestSupport::ReadFile(SavePath()), "previous save\n");
}

TEST(CGameTest, RoutineScheduledWhileThePreviousFinishesStillRuns)
{
    CGame* game = Game();
    Loader first, second;
    game->ScheduleLoadingRoutine(MakeDelegate(&first, &Loader::Load), nullptr, true);
    game->MainLoopStep(0.f); // called, not yet completed (no step ran)
    game->ScheduleLoadingRoutine(MakeDelegate(&second, &Loader::Load), nullptr, true);
    game->MainLoopStep(0.03f);
    EXPECT_EQ(first.calls, 1);
    EXPECT_EQ(second.calls, 1);
}

TEST(CGameTest, ReverseTimeStopsTheWorldButStaysResponsive)
{
    CGame* game = Game();
    CountingListener world, console({PV_PAUSED, PV_CONSOLE, PV_INPUT_SUSPENDED, PV_PAUSE_MENU, PV_LOADING});
    game->AddFrameListener(&world, EStepPriority::Logic);
    game->AddFrameListener(&console, EStepPriority::Logic);
    RecordingKeys keys;
    game->AddKeyListener(&keys);
    FakeEvents events;
    events.Attach(game);
    CTimeManipulator::GetSingleton()->mMode = CTimeManipulator::MODE_REVERSE;
    events.Push(Platform::Event::KeyPressed, 'x');
    game->MainLoopStep(0.06f);
    EXPECT_EQ(world.mSteps, 0);
    EXPECT_EQ(console.mSteps, 2);
    EXPECT_EQ(keys.mLog, std::vector<std::string>{"down 120"});
    // Back to normal time, the world steps again at once.
    CTimeManipulator::GetSingleton()->mMode = CTimeManipulator::MODE_NORMAL;
    game->MainLoopStep(0.03f);
    EXPECT_EQ(world.mSteps, 1);
    // The window can be closed while time runs backwards.
    CTimeManipulator::GetSingleton()->mMode = CTimeManipulator::MODE_REVERSE;
    events.Push(Platform::Event::Closed);
    game->MainLoopStep(0.03f);
    EXPECT_FALSE(game->IsRunning());
}

TEST(CGameWindowTest, RunOpensTheConfiguredWindowAndEndsWhenClosed)
{
    TestSupport::Cleaner();
    CGame* game = CGame::GetSingleton();
    ASSERT_NE(game->GetRenderWindow(), nullptr);
    EXPECT_EQ(game->GetRenderWindow()->getSize(), sf::Vector2u(CGameOptions::GetSingleton()->GetScreenWidth(),
                                                               CGameOptions::GetSingleton()->GetScreenHeight()));
    FakeEvents events;
    events.Attach(game);
    events.Push(Platform::Event::Closed);
    game->Run();
    EXPECT_FALSE(game->IsRunning());
}

TEST(CGameTest, FrameRateTextAtMostOncePerSecond)
{
    CGame* game = Game();
    auto* text = dynamic_cast<GUI::CTextArea*>(GUI::CRoot::GetSingleton()->FindObject("fpstext"));
    ASSERT_NE(text, nullptr);
    EXPECT_FALSE(text->GetVisible());
    game->SetShowingFps(true);
    EXPECT_TRUE(text->GetVisible());
    CClock* clock = CClock::GetSingleton();
    clock->mTotalTime = 0.5f;
    clock->mFrameCount = 10;
    clock->mFps = 20.f;
    game->MainLoopStep(0.f);
    EXPECT_EQ(text->GetText(), L"FPS: 20\nAverageFPS: 20");
    text->SetText(L"");
    clock->mTotalTime = 1.4f;
    game->MainLoopStep(0.f);
    EXPECT_EQ(text->GetText(), L""); // not yet a second since the last text
    clock->mTotalTime = 1.6f;
    game->MainLoopStep(0.f);
    EXPECT_NE(text->GetText(), L"");
}
