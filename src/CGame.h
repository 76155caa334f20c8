#pragma once
// The game object: owns the render window and runs the program's only loop. Each pass turns the frame time,
// scaled by the time manipulator, into fixed logic steps of 0.025 s; each step steps the frame listeners under
// the pause rules and hands pending window events to the key, mouse and joystick listeners; then one frame is
// drawn. It also runs the one scheduled loading routine (a map switch) behind the loading screen.
//
// It is the engine's IGameLoop and the game flow's IGameControl. Listeners register themselves from their
// constructors and live for good, but for the frame listeners of the world's AI, which take themselves out when
// the world goes. Frame listeners step in their order (EStepPriority).

#include "Platform/CFrameListenerList.h"
#include "Platform/CStopwatch.h"
#include "Platform/EPauseVariant.h"
#include "Platform/Event.h"
#include "Platform/IGameControl.h"
#include "Platform/IGameLoop.h"
#include "Utils/CSingleton.h"
#include "Utils/Delegate.h"
#include "Utils/LoadProgress.h"

#include <functional>
#include <deque>
#include <optional>
#include <set>
#include <string>
#include <utility>

namespace sf {
class RenderWindow;
}
namespace Platform {
class CScreenImage;
}

class IGameFlow;
class IKeyListener;
class IScreenEffects;
class IMouseListener;
class IJoyListener;

class CGame : public CSingleton<CGame>, public IGameLoop, public IGameControl, public LoadProgress::IAnswers
{
public:
    using LoadingRoutine = IGameControl::LoadingRoutine;

    // The fixed logic step in seconds.
    static constexpr float STEP = 0.025f;

    CGame();
    ~CGame() override;

    sf::RenderWindow* GetRenderWindow() override { return mRenderWindow; }
    // Stores the window and hides the system cursor on it; the caller deletes any previous window.
    void SetRenderWindow(sf::RenderWindow* window);

    void AddFrameListener(IFrameListener* listener, EStepPriority priority) override
    {
        mFrameListeners.Add(listener, priority);
    }
    void RemoveFrameListener(IFrameListener* listener) override { mFrameListeners.erase(listener); }
    // The frame listeners in their step order.
    const CFrameListenerList& GetFrameListeners() const { return mFrameListeners; }
    void AddKeyListener(IKeyListener* listener) override { mKeyListeners.insert(listener); }
    void AddMouseListener(IMouseListener* listener) override { mMouseListeners.insert(listener); }
    void AddJoyListener(IJoyListener* listener) override { mJoyListeners.insert(listener); }
    void SetScreenEffects(IScreenEffects* effects) override { mScreenEffects = effects; }

    // What the loop asks of the game flow (GameServices hands it over once the logic controller is made); kept for
    // good.
    void SetGameFlow(IGameFlow* flow) { mFlow = flow; }
    void ScheduleLoadingRoutine(LoadingRoutine routine, void* data, bool skipLoadingScreen) override;

    void SetShowingFps(bool show);
    bool IsShowingFps() const { return mShowFps; }
    // Start opens a new game on this map instead of running the start-up script ("--quick-load-map").
    void SetQuickLoadMap(const std::string& map) { mQuickLoadMap = map; }
    void SetPaused(bool paused) override { mPaused = paused; }
    bool IsPaused() const { return mPaused; }
    bool IsInputSuspended() const override { return mInputSuspended; }
    // Set straight, as a new game, a load or leaving the editor does; lifting it also ends a "freeze".
    void SetInputSuspended(bool suspended) override
    {
        mInputSuspended = suspended;
        if (!suspended)
            mFrozen = false;
    }
    // "freeze" and "unfreeze": the players' keys stay ignored until "unfreeze", or until the next key of play, which
    // lifts every suspension that neither a window, a cutscene nor a dialog holds (CLogic).
    void SetFrozen(bool frozen);
    bool IsFrozen() const { return mFrozen; }
    bool IsConsoleOpen() const override { return mConsoleOpen; }
    // The console's fully-open state, which pauses the game (PV_CONSOLE).
    void SetConsoleOpen(bool open) { mConsoleOpen = open; }

    // Builds the game's services (GameServices) and runs the start-up script; Run does it before its loop.
    void Start();
    void Run();

    // One pass of the loop, with the frame time read from the window's frame clock.
    void MainLoopStep();
    // One pass of the loop for a given frame time in seconds.
    void MainLoopStep(float frameTime);

    // True while the loop should go on: the window is open (or, without a window, no close was asked for).
    bool IsRunning() const;
    // Closes the window; the loop ends after the current pass.
    void Close() override;

    // Draws the current state into the window's back buffer, as the next frame will show it, and copies it into
    // the image; false without a window. Nothing is shown and no time passes.
    bool CaptureScreen(Platform::CScreenImage& image);

    // Sets the input-suspended flag from what holds it: a scheduled load, a lost focus, a "freeze" and what the game
    // flow holds (IGameFlow::IsInputHeld); the keys held are released whenever the flag changes, so that nothing
    // pressed before a cutscene or a dialog acts behind it or after it.
    void RefreshInputSuspension() override;

    // The pause variant of the current flags, or none when the game runs unpaused.
    std::optional<EPauseVariant> GetPauseVariant();

    // A load waits for the loop: scheduled, and not yet completed behind the loading screen.
    bool IsLoadingScheduled() const { return mLoadingScheduled; }
    // Takes the scheduled routine off the schedule and runs it at once, without the loading screen and the save that
    // follow it in the loop (tools and tests that step the world by hand); false when none was scheduled or it failed.
    bool RunScheduledLoadingNow();

    // Steps every frame listener by one logic step whatever the pause, without reading events or drawing (tools and
    // benchmarks that drive the world by hand).
    void StepAllListeners() { StepListeners(std::nullopt); }
    // Scaled time the loop has not yet turned into steps: never more than one step after a pass.
    float GetUnsteppedTime() const { return mTimeAccumulator; }

    // Replaces the window as the source of events (tests); an empty function restores the window.
    void SetEventSource(std::function<bool(Platform::Event&)> source) { mEventSource = std::move(source); }
    // Called when a frame is drawn and before it is shown, while the picture can be read (tests' screenshots);
    // answers the hook it replaces, so that a caller can put it back.
    std::function<void()> SetBeforeDisplay(std::function<void()> hook)
    {
        std::swap(mBeforeDisplay, hook);
        return hook;
    }

    void Cleanup() override;

    // Set by "--resource-check": no window, no options.
    static inline bool dontLoadWindowHack = false;

private:
    // What a started game answers inside a long load (LoadProgress, installed by the composition root). KeepAnswering
    // reads the window's events into mHeldEvents, which the game dispatches after the load, and shows the loading
    // screen drawn over a cleared window: the window stays answering and the player sees that the game works. After a
    // load that needed it, Finished takes the loading screen down again, unless a scheduled load owns it.
    void KeepAnswering() override;
    void Finished() override;

    bool PollEvent(Platform::Event& event);
    // Dispatches one event; false when it closed the window.
    bool DispatchEvent(const Platform::Event& event);
    // A key pressed or a button clicked in the window gives back a focus whose return went unannounced.
    void RegainFocusOnInput();
    // Steps the frame listeners for one logic step under the given pause variant (none: every listener).
    void StepListeners(std::optional<EPauseVariant> variant);
    // Dispatches the pending events; false when the window was closed.
    bool DispatchPendingEvents();
    void CompleteLoading();
    void UpdateFpsText();
    void DrawFrame();
    // Clears the back buffer and draws everything into it, post-processing included, without showing it.
    void RenderFrame();

    std::function<bool(Platform::Event&)> mEventSource;
    std::function<void()> mBeforeDisplay;
    IGameFlow* mFlow = nullptr;
    IScreenEffects* mScreenEffects = nullptr;

    // Stepped in their step order (EStepPriority).
    CFrameListenerList mFrameListeners;

    bool mPaused = false;
    bool mConsoleOpen = false;
    bool mInputSuspended = false;
    bool mFrozen = false;
    // Start has run: the game's own loop and screens are in place.
    bool mStarted = false;
    bool mShowFps = false;

    float mTimeAccumulator = 0.f;
    float mStep = STEP;

    bool mLoadingScheduled = false;
    LoadingRoutine mLoadingRoutine;
    void* mLoadingData = nullptr;

    sf::RenderWindow* mRenderWindow = nullptr;
    std::set<IKeyListener*> mKeyListeners;
    std::set<IMouseListener*> mMouseListeners;
    std::set<IJoyListener*> mJoyListeners;
    // What the input suspension returns to when the focus comes back.
    bool mSavedInputSuspended = false;
    bool mFocusLost = false;
    // Real time not yet consumed while scaled time stands still or runs backwards: it keeps the console, the
    // interpreter, the GUI and the drawing stepping so that the game stays responsive in reverse time.
    float mFrozenAccumulator = 0.f;
    bool mLoadingCalled = false;
    bool mLoadingFailed = false;
    int mLoadingPasses = 0;
    std::optional<std::string> mQuickLoadMap;
    bool mCloseRequested = false;
    // Events read during a long load, dispatched first afterwards.
    std::deque<Platform::Event> mHeldEvents;
    // Whether the current long load put the loading screen up itself.
    bool mLoadingShownByLoad = false;
    float mLastFpsDisplay = -1.f;
    Platform::CStopwatch mFrameClock;
};
