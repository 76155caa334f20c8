#pragma once
// The engine without the game: the singleton clean-up and a loop without the game object, installed for the rest
// of the test process as the loop (IGameLoop::Get) and as the game control (IGameControl::Get), so the managers
// that register themselves with the loop (drawables, animations, particles, sounds, the GUI root...) do so here and
// a test steps them by hand. The loop lends a window only when a test gives it one. The options and the console
// are made on first use as in the game: they are what the game lends the engine. An engine test derives from
// EngineTest; its TearDown checks that neither the game object nor the world's logic controller was made on the way,
// so an engine test cannot lean on them unseen. What the engine asks of the world through its hooks (relabel the
// world's ability windows when the key map changes, whether a game is being played) the fixture answers itself:
// there are no world screens, and no game is played.

#include "GUI/CMouseCaster.h"
#include "Platform/CHeadlessLoop.h"
#include "Platform/IGameControl.h"

#include <gtest/gtest.h>
#include <optional>

namespace sf {
class RenderWindow;
}

class IWorldView;

namespace TestSupport {

// The game's logic step.
inline constexpr float STEP = 0.025f;

// A loop without the game that lends the window a test gives it (none by default; the test keeps it), steps its
// listeners under a pause as the game's loop does, and keeps the flags the game flow sets on the loop (pause, input
// suspension, a scheduled load, closing) for the test to read; none of them steps anything here.
class CEngineLoop : public CHeadlessLoop, public IGameControl
{
public:
    sf::RenderWindow* GetRenderWindow() override { return mWindow; }

    void ScheduleLoadingRoutine(LoadingRoutine routine, void* data, bool) override
    {
        mLoadingRoutine = routine;
        mLoadingData = data;
    }
    void SetPaused(bool paused) override { mPaused = paused; }
    bool IsInputSuspended() const override { return mInputSuspended; }
    void SetInputSuspended(bool suspended) override { mInputSuspended = suspended; }
    bool IsConsoleOpen() const override { return mConsoleOpen; }
    void RefreshInputSuspension() override {}
    void Close() override { mClosed = true; }

    using CHeadlessLoop::Step;
    // One logic step under the pause in force: in a pause, only the listeners that step during that kind of pause.
    void Step(float dt, std::optional<EPauseVariant> pause)
    {
        for (IFrameListener* listener : GetFrameListeners())
            if (!pause || listener->FramesDuringPause(*pause))
                listener->FrameStarted(dt);
    }

    sf::RenderWindow* mWindow = nullptr;
    LoadingRoutine mLoadingRoutine;
    void* mLoadingData = nullptr;
    bool mPaused = false;
    bool mInputSuspended = false;
    bool mConsoleOpen = false;
    bool mClosed = false;
};

// Builds the clean-up and installs the engine's loop (as the loop and as the game control), once per test process;
// answers the loop.
CEngineLoop& HeadlessEngine();

// The world's answers to the engine, as installed when the program starts.
struct SWorldHooks
{
    IWorldView* mWorldView = nullptr;
    const CMouseCaster::IPlayState* mPlayState = nullptr;
};
// Puts the engine's own answers in place of the world's; answers the world's, for RestoreWorldHooks.
SWorldHooks AnswerWorldHooks();
void RestoreWorldHooks(const SWorldHooks& hooks);

// A failure when the game object or the logic controller was made.
void CheckNoGameMade();

class EngineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mLoop = &HeadlessEngine();
        mWorldAnswers = AnswerWorldHooks();
    }
    void TearDown() override
    {
        RestoreWorldHooks(mWorldAnswers);
        CheckNoGameMade();
    }

    // Logic steps of the frame listeners that registered, in step order, under the pause in force (none: all).
    void Step(int steps = 1, std::optional<EPauseVariant> pause = std::nullopt)
    {
        for (int i = 0; i < steps; ++i)
            mLoop->Step(STEP, pause);
    }

    CEngineLoop* mLoop = nullptr;

private:
    SWorldHooks mWorldAnswers;
};

} // namespace TestSupport
