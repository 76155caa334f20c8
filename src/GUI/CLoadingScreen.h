#pragma once
// The stand-alone loading picture that the console command "show-loadingscreen" shows and hides: a full-screen
// background with three rings turning against each other and a head image in the middle. It is not the window
// the menus show while a map loads (the menu screen set's "loading-screen").
//
// The window "ls-bkg" is built on the first Show, belongs to the widget tree and lives to the end of the run; Show
// and Hide, static, change its visibility. The rings turn through the image boxes' own rotation speed, so they only
// turn while shown.
//
// An instance can also run a task on a thread of its own while the picture shows: SetTask stores it (and starts it
// when asked), and the owner polls DoTask from the main thread, which takes the picture down (ThreadExit) and joins
// the thread once the task has ended. Widgets are only ever touched on the main thread. The game itself loads on
// the main thread and makes no instance.

#include "Utils/DataFiles.h"
#include "Utils/Delegate.h"

#include <atomic>
#include <memory>
#include <string>
#include <thread>

namespace GUI {

class CWindow;

class CLoadingScreen
{
public:
    // Degrees per second, counter-clockwise: the middle ring turns against the other two.
    static constexpr float RING_SPEEDS[3] = {-40.f, 70.f, -80.f};
    static constexpr const char* BACKGROUND = DataFiles::LOADING_BACKGROUND;
    static constexpr const char* RING_IMAGES[3] = {"data/GUI/loading-screen-p1.png", "data/GUI/loading-screen-p2.png",
                                                   "data/GUI/loading-screen-p3.png"};
    static constexpr const char* HEAD_IMAGE = "data/GUI/loading-screen-p4.png";

    // Builds the widgets once.
    static void Init();
    static void Show();
    // Nothing when never built.
    static void Hide();

    // The window "ls-bkg", null until the first Init.
    static CWindow* mLoadScreen;

    using Task = void (*)(void*);

    CLoadingScreen();
    virtual ~CLoadingScreen();
    CLoadingScreen(const CLoadingScreen&) = delete;
    CLoadingScreen& operator=(const CLoadingScreen&) = delete;

    // Stores the task and its data, even while a thread runs (that one goes on with what it was started with), and,
    // with start, polls the task at once (DoTask).
    void SetTask(Task task, void* data, bool start);
    // The task's progress, polled from the main thread: false without a task; otherwise starts it when it has no
    // thread yet and answers true while it runs. Once it has ended, takes the picture down, joins the thread and
    // answers false, after which the next call starts the task again.
    bool DoTask();
    // The task has ended: no longer running, the picture hidden.
    void ThreadExit();
    // Ends the task's thread now, whatever its state; the picture stays as it is.
    void Terminate();

    bool IsRunning() const { return mRunning; }

private:
    Task mTask = nullptr;
    void* mData = nullptr;
    CDelegate<void()> mExit;
    std::unique_ptr<std::thread> mThread;
    bool mRunning = false;
    // Set by the task's thread as its last act.
    std::atomic<bool> mFinished{false};
};

} // namespace GUI
