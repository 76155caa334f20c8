// The stand-alone loading picture: built once, shown and hidden as a whole, its rings turning only while shown.

#include "GUI/CImageBox.h"
#include "GUI/CLoadingScreen.h"
#include "GUI/CWindow.h"
#include "GuiFixture.h"
#include "Rendering/CHudSprite.h"

#include <SFML/Graphics/Sprite.hpp>
#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

using namespace GUI;

namespace {

// Checks CLoadingScreen from two sides: the static Show and Hide, which share one window through
// mLoadScreen, and an object that runs a task on a thread. The picture tests drive frames with
// Step and read ring angles through Turned. The task tests hold an SGatedTask at its gate and poll
// DoTask until it answers false.
class LoadingScreenTest : public GuiFixture
{
};

// The turn of a ring in counter-clockwise degrees, 0 to 360.
float Turned(const char* name)
{
    // Show must have run first, because the lookup goes through mLoadScreen, which is null until
    // then.
    auto* ring = dynamic_cast<CImageBox*>(CLoadingScreen::mLoadScreen->FindObject(name));
    EXPECT_NE(ring, nullptr) << name;
    if (!ring || !ring->GetLowerSprite())
        return 0.f;
    // The sprite turns clockwise.
    return std::fmod(360.f - ring->GetLowerSprite()->GetSFSprite()->getRotation(), 360.f);
}

TEST_F(LoadingScreenTest, HideBeforeShowDoesNothingAndShowBuildsOnce)
{
    CLoadingScreen::Hide();
    EXPECT_EQ(CLoadingScreen::mLoadScreen, nullptr);
    EXPECT_EQ(mRoot->FindObject("ls-bkg"), nullptr);
    CLoadingScreen::Show();
    CWindow* screen = CLoadingScreen::mLoadScreen;
    ASSERT_NE(screen, nullptr);
    CLoadingScreen::Show();
    EXPECT_EQ(CLoadingScreen::mLoadScreen, screen);
    // An unchanged pointer does not rule out a second window under the root, so the children of
    // that name are counted too.
    size_t windows = 0;
    for (CGUIObject* child : mRoot->GetChildren())
        windows += child->GetName() == "ls-bkg";
    EXPECT_EQ(windows, 1u);
    for (const char* name : {"ls-pgs", "p-ring0", "p-ring1", "p-ring2", "p-head"}) {
        CGUIObject* widget = screen->FindObject(name);
        ASSERT_NE(widget, nullptr) << name;
        EXPECT_TRUE(widget->GetVisible()) << name;
    }
    Step();
    // The ring box is square on a 4:3 screen.
    CGUIObject* box = screen->FindObject("ls-pgs");
    EXPECT_NEAR(box->GetGlobalSize().x, box->GetGlobalSize().y, 0.5f);
    CLoadingScreen::Hide();
    EXPECT_FALSE(screen->GetVisible());
    EXPECT_FALSE(screen->FindObject("p-head")->GetVisible());
}

TEST_F(LoadingScreenTest, RingsTurnAgainstEachOtherOnlyWhileShown)
{
    CLoadingScreen::Show();
    Step();
    const float start[3] = {Turned("p-ring0"), Turned("p-ring1"), Turned("p-ring2")};
    for (int i = 0; i < 40; ++i)
        Step();
    const float expected[3] = {-40.f, 70.f, -80.f};
    const char* names[3] = {"p-ring0", "p-ring1", "p-ring2"};
    for (int i = 0; i < 3; ++i) {
        // Adding 720 keeps the value positive, as fmod keeps the sign of its first argument. For
        // p-ring0 the expected -40 becomes 320, and a turn from 10 to 330 gives 1040, then 320.
        const float turned = std::fmod(Turned(names[i]) - start[i] + 720.f, 360.f);
        EXPECT_NEAR(turned, std::fmod(expected[i] + 360.f, 360.f), 0.5f) << names[i];
    }
    // The head's angle is taken before Hide and the ring's after it, so the last check covers Hide
    // itself as well.
    const float head = Turned("p-head");
    CLoadingScreen::Hide();
    const float hidden = Turned("p-ring1");
    for (int i = 0; i < 40; ++i)
        Step();
    EXPECT_NEAR(Turned("p-ring1"), hidden, 0.01f);
    EXPECT_NEAR(Turned("p-head"), head, 0.01f);
}

struct SGatedTask
{
    // Atomic because the test thread opens the gate while the task's thread reads it. Nothing
    // closes it again, so a later run passes straight through.
    std::atomic<bool> mGo{false};
    std::atomic<int> mRuns{0};
    static void Run(void* data)
    {
        auto* self = static_cast<SGatedTask*>(data);
        while (!self->mGo)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // Counted last, so mRuns gives finished runs, not started ones.
        ++self->mRuns;
    }
};

// Polls DoTask from the main thread, as an owner would, until it answers false; generous, never a timing check.
bool PollUntilDone(CLoadingScreen& screen)
{
    for (int i = 0; i < 20000; ++i) {
        // Stops at the first false, since one more call would start the same task again.
        if (!screen.DoTask())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

TEST_F(LoadingScreenTest, ATaskRunsOnItsOwnThreadWhileThePictureShows)
{
    CLoadingScreen screen;
    EXPECT_FALSE(screen.DoTask()) << "no task yet";
    SGatedTask task;
    screen.SetTask(&SGatedTask::Run, &task, true);
    EXPECT_TRUE(screen.IsRunning());
    EXPECT_TRUE(CLoadingScreen::mLoadScreen->GetVisible());
    EXPECT_TRUE(screen.DoTask()) << "still waiting on its gate";

    task.mGo = true;
    ASSERT_TRUE(PollUntilDone(screen));
    EXPECT_EQ(task.mRuns, 1);
    EXPECT_FALSE(screen.IsRunning());
    EXPECT_FALSE(CLoadingScreen::mLoadScreen->GetVisible());

    // Polled again, it runs the task anew.
    EXPECT_TRUE(screen.DoTask());
    ASSERT_TRUE(PollUntilDone(screen));
    EXPECT_EQ(task.mRuns, 2);

    // A task set while another runs waits for the next start; the running one goes on with its own data.
    SGatedTask first, second;
    screen.SetTask(&SGatedTask::Run, &first, true);
    // The first task is still held at its gate, so this call is certain to come while it runs.
    screen.SetTask(&SGatedTask::Run, &second, true);
    EXPECT_TRUE(screen.IsRunning());
    first.mGo = true;
    ASSERT_TRUE(PollUntilDone(screen));
    EXPECT_EQ(first.mRuns, 1);
    // Had the running task been handed the new data, it would have waited at the second's closed
    // gate and the polling above would have run out.
    EXPECT_EQ(second.mRuns, 0);
    second.mGo = true;
    EXPECT_TRUE(screen.DoTask());
    ASSERT_TRUE(PollUntilDone(screen));
    EXPECT_EQ(first.mRuns, 1);
    EXPECT_EQ(second.mRuns, 1);
}

TEST_F(LoadingScreenTest, TerminatingWaitsForTheTaskAndLeavesNothingRunning)
{
    SGatedTask task;
    testing::internal::CaptureStderr();
    {
        CLoadingScreen screen;
        screen.SetTask(&SGatedTask::Run, &task, true);
        // The gate must open before the block ends, or the destructor would wait for the task for
        // ever.
        task.mGo = true;
    }
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Forced to terminate thread..."), std::string::npos);
    EXPECT_EQ(task.mRuns, 1) << "the task was let finish, not cut off";

    CLoadingScreen idle;
    testing::internal::CaptureStderr();
    idle.Terminate();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "nothing to end";
    EXPECT_FALSE(idle.IsRunning());
}

} // namespace
