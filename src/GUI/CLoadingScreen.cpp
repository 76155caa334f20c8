#include "GUI/CLoadingScreen.h"

#include "GUI/CImageBox.h"
#include "GUI/CRoot.h"
#include "GUI/CWindow.h"

#include <cstdio>

namespace GUI {

CWindow* CLoadingScreen::mLoadScreen = nullptr;

void CLoadingScreen::Init()
{
    if (mLoadScreen)
        return;
    mLoadScreen = CRoot::GetSingleton()->CreateWindow("ls-bkg");
    mLoadScreen->SetPosition(0.f, 0.f, 100.f, 100.f, UNIT_PERCENT);
    mLoadScreen->SetBackgroundImage(BACKGROUND);
    CWindow* box = mLoadScreen->CreateWindow("ls-pgs");
    // Square on any screen: the width is scaled by the height-to-width ratio.
    box->SetPosition(30.f, 20.f, 50.f, 50.f, UNIT_PERCENT, true);
    for (int i = 0; i < 3; ++i) {
        CImageBox* ring = box->CreateImageBox("p-ring" + std::to_string(i));
        ring->SetPosition(0.f, 0.f, 100.f, 100.f, UNIT_PERCENT);
        ring->AddImageToSequence(RING_IMAGES[i]);
        ring->mRotationSpeed = RING_SPEEDS[i];
    }
    CImageBox* head = box->CreateImageBox("p-head");
    head->SetPosition(0.f, 0.f, 100.f, 100.f, UNIT_PERCENT);
    head->AddImageToSequence(HEAD_IMAGE);
}

void CLoadingScreen::Show()
{
    Init();
    mLoadScreen->SetVisible(true, true);
}

void CLoadingScreen::Hide()
{
    if (mLoadScreen)
        mLoadScreen->SetVisible(false, true);
}

CLoadingScreen::CLoadingScreen()
{
    Init();
}

CLoadingScreen::~CLoadingScreen()
{
    Terminate();
}

void CLoadingScreen::SetTask(Task task, void* data, bool start)
{
    // A thread already running keeps the task and data it was started with; the new ones run at the next start.
    mTask = task;
    mData = data;
    mExit = MakeDelegate(this, &CLoadingScreen::ThreadExit);
    if (start)
        DoTask();
}

bool CLoadingScreen::DoTask()
{
    if (!mTask)
        return false;
    if (!mThread) {
        mFinished = false;
        mThread = std::make_unique<std::thread>([this, task = mTask, data = mData] {
            task(data);
            mFinished = true;
        });
        mRunning = true;
        Show();
        return mRunning;
    }
    if (mRunning && !mFinished)
        return true;
    if (mRunning && mExit)
        mExit();
    mThread->join();
    mThread.reset();
    return false;
}

void CLoadingScreen::ThreadExit()
{
    mRunning = false;
    Hide();
}

void CLoadingScreen::Terminate()
{
    if (mThread) {
        // A thread cannot be stopped from outside without leaving what it holds (locks, memory, half-written
        // data) in an unknown state, so "terminating" waits for the task to return.
        fprintf(stderr, "Forced to terminate thread...");
        mThread->join();
        mThread.reset();
    }
    mRunning = false;
}

} // namespace GUI
