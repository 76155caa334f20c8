#include "CGame.h"

#include "GameServices.h"

#include "Audio/CAudioManager.h"
#include "CGameOptions.h"
#include "IGameFlow.h"
#include "Logic/CBestiary.h"
#include "CMenuHooks.h"
#include "CTimeManipulator.h"
#include "Console/CConsole.h"
#include "Console/ICommandInterpreter.h"
#include "Editor/CEditor.h"
#include "GUI/CMenuScreens.h"
#include "GUI/CRoot.h"
#include "GUI/CTextArea.h"
#include "Platform/IFrameListener.h"
#include "Platform/IJoyListener.h"
#include "Platform/IKeyListener.h"
#include "Platform/IMouseListener.h"
#include "Platform/IScreenEffects.h"
#include "Input/CBindManager.h"
#include "Logic/CPlayerController.h"
#include "Input/CInputHandler.h"
#include "Logic/CLogic.h"
#include "Logic/Conditions/CCondition.h"
#include "Logic/MapObjects/CDynamicRegion.h"
#include "Logic/Items/CDropManager.h"
#include "Logic/Conditions/CConditionManager.h"
#include "Logic/Quests/CBossManager.h"
#include "Logic/Quests/CQuestManager.h"
#include "Map/CMapManager.h"
#include "Map/MapFiles.h"
#include "Platform/CPixelImage.h"
#include "Platform/CScreenImage.h"
#include "Platform/GameWindow.h"
#include "Platform/Platform.h"
#include "Rendering/CCamera.h"
#include "Rendering/CDrawableManager.h"
#include "ResourceManager/CResourceManager.h"
#include "Utils/CClock.h"
#include "Utils/Check.h"
#include "Utils/LoadProgress.h"
#include "Utils/StringUtils.h"

#include <cstdio>
#include <ctime>
#include <sstream>

namespace {
// Passes of the loop that show the loading screen before the routine runs.
constexpr int LOADING_SCREEN_PASSES = 2;
// The largest logic time one frame may add.
constexpr float MAX_FRAME_STEP = 0.1f;
} // namespace

CGame::CGame()
{
    fprintf(stderr, "CGame::CGame()\n");
    fflush(stderr);
    // Whatever writes a file (a save, the options, a map) gets a failed write from a file-size limit, not death.
    Platform::IgnoreFileSizeSignal();
    if (!dontLoadWindowHack) {
        // What start-up waits on besides its own work runs beside it: the audio device opens and the main menu's
        // picture is decoded on threads of their own while the graphics start here.
        Audio::CAudioManager::OpenDeviceAhead();
        System::Resource::CResourceManager::GetSingleton()->PrefetchImage(GUI::CMenuScreens::MENU_BACKGROUND);
        GUI::CGUIObject::KeepGraphicsContext();
        // The options come first so that the window is made once, at its configured size; what loads before it
        // (fonts, images) uses the window library's own hidden context.
        StringUtils::InitializeValidChars();
        CGameOptions::GetSingleton()->LoadOptions();
        CGameOptions::GetSingleton()->UpdateWindow();
        Audio::CAudioManager::FinishOpeningAhead();
        // Stays on in every build: without a window there is no game to run.
        BRANNOC_CHECK(mRenderWindow && "CGame::CGame(): unable to create RenderWindow\n");
    }
    fflush(stderr);
}

CGame::~CGame()
{
    fprintf(stderr, "CGame::~CGame()\n");
    Cleanup();
}

void CGame::Cleanup()
{
    fprintf(stderr, "CGame::Cleanup()\n");
    Platform::DestroyGameWindow(mRenderWindow);
    mRenderWindow = nullptr;
}

void CGame::SetRenderWindow(sf::RenderWindow* window)
{
    mRenderWindow = window;
    if (mRenderWindow)
        Platform::HideMouseCursor(*mRenderWindow);
}

void CGame::ScheduleLoadingRoutine(LoadingRoutine routine, void* data, bool skipLoadingScreen)
{
    mLoadingRoutine = routine;
    mLoadingData = data;
    mLoadingScheduled = true;
    mLoadingPasses = skipLoadingScreen ? LOADING_SCREEN_PASSES + 1 : 0;
    // A routine scheduled while the previous one is still finishing must run too.
    mLoadingCalled = false;
    mLoadingFailed = false;
}

bool CGame::RunScheduledLoadingNow()
{
    if (!mLoadingScheduled)
        return false;
    mLoadingScheduled = false;
    mLoadingCalled = false;
    mLoadingPasses = 0;
    return mLoadingRoutine && mLoadingRoutine(mLoadingData);
}

void CGame::SetShowingFps(bool show)
{
    mShowFps = show;
    if (GUI::CGUIObject* text = GUI::CRoot::GetSingleton()->FindObject("fpstext"))
        text->SetVisible(show, true);
}

void CGame::Start()
{
    GameServices::Build();
    // From now on the game answers inside a long load (KeepAnswering).
    mStarted = true;

    if (mQuickLoadMap) {
        // The same set-up as the start-up script gives every game (effects, particles, drops), then a clean world
        // with one player.
        ICommandInterpreter::Get().RunLine(L"exec game-setup");
        CLogic::GetSingleton()->StartNewGame(L"startup-no-map");
        // The players start where a map's visitors come in, not at its corner inside the border wall. The name goes
        // to the map manager as it stands, never through a console line, so none of its characters can add a word.
        Map::CMapManager::GetSingleton()->ScheduleSetMap(Map::MapFiles::MapFileOf(*mQuickLoadMap), true, "entry");
    } else {
        ICommandInterpreter::Get().RunLine(L"exec startup");
    }

    CTimeManipulator::GetSingleton()->mMaxStep = MAX_FRAME_STEP;
    if (mRenderWindow)
        Platform::SetTransparentBlackClear();
}

void CGame::Run()
{
    Start();
    mFrameClock.Restart();
    while (IsRunning())
        MainLoopStep();
}

bool CGame::IsRunning() const
{
    if (mRenderWindow)
        return Platform::IsWindowOpen(*mRenderWindow);
    return !mCloseRequested;
}

void CGame::Close()
{
    mCloseRequested = true;
    if (mRenderWindow)
        Platform::CloseWindow(*mRenderWindow);
}

void CGame::MainLoopStep()
{
    // The window library keeps no frame time: the time from one pass (and so one display) to the next.
    MainLoopStep(mFrameClock.Restart());
}

std::optional<EPauseVariant> CGame::GetPauseVariant()
{
    if (mPaused)
        return mFlow && mFlow->IsInPauseMenu() ? PV_PAUSE_MENU : PV_PAUSED;
    if (mConsoleOpen)
        return PV_CONSOLE;
    // Once the routine has run, the loading screen slides away over a world whose input only what holds it
    // (a cutscene, a dialog, the editor) keeps suspended.
    if (mInputSuspended)
        return mLoadingScheduled && !mLoadingCalled ? PV_LOADING : PV_INPUT_SUSPENDED;
    return std::nullopt;
}

void CGame::MainLoopStep(float frameTime)
{
    if (mLoadingScheduled) {
        mInputSuspended = true;
        ++mLoadingPasses;
        if (mLoadingPasses <= LOADING_SCREEN_PASSES) {
            if (mFlow)
                mFlow->ShowLoading(true, true);
        } else if (!mLoadingCalled) {
            mLoadingCalled = true;
            mLoadingFailed = mLoadingRoutine ? !mLoadingRoutine(mLoadingData) : true;
        }
    }

    CTimeManipulator* time = CTimeManipulator::GetSingleton();
    const float scaled = time->ProcessTime(frameTime);
    // What the player times (the keys of a sequence) runs in real time whatever the scale.
    CPlayerController::msRealSecondsPerGameSecond =
        time->mMode != CTimeManipulator::MODE_REVERSE && time->mFactor > 0.f ? 1.f / time->mFactor : 1.f;
    if (scaled > 0.f) {
        mTimeAccumulator += scaled;
        mFrozenAccumulator = 0.f;
    } else {
        // Reverse time stops the world. Scaled time does not pile up as a debt, and real time keeps the
        // listeners that run in any pause stepping, with events read, so reverse time can be switched off and
        // the window closed.
        mFrozenAccumulator += frameTime;
        while (mFrozenAccumulator > mStep) {
            StepListeners(PV_PAUSED);
            if (!DispatchPendingEvents())
                return;
            mFrozenAccumulator -= mStep;
        }
    }

    while (mTimeAccumulator > mStep) {
        CompleteLoading();
        StepListeners(GetPauseVariant());
        if (!DispatchPendingEvents())
            return;
        mTimeAccumulator -= mStep;
    }

    UpdateFpsText();
    DrawFrame();
}

void CGame::RefreshInputSuspension()
{
    bool held = mFrozen || mLoadingScheduled || (mFlow && mFlow->IsInputHeld());
    // Without the focus the input stays suspended; what holds it then is what the regained focus gives back.
    if (mFocusLost) {
        mSavedInputSuspended = held;
        held = true;
    }
    if (held != mInputSuspended)
        System::Input::CBindManager::ReleaseKeys();
    mInputSuspended = held;
}

void CGame::SetFrozen(bool frozen)
{
    mFrozen = frozen;
    RefreshInputSuspension();
}

void CGame::RegainFocusOnInput()
{
    // A key or a click reaches only the window that has the focus: a focus event the window manager never sent (or
    // sent out of order) must not keep the game deaf.
    if (!mFocusLost)
        return;
    mFocusLost = false;
    mInputSuspended = mSavedInputSuspended;
}

void CGame::CompleteLoading()
{
    if (!mLoadingScheduled || mLoadingPasses <= LOADING_SCREEN_PASSES || !mLoadingCalled)
        return;
    // The world runs while the loading screen slides away, unless a cutscene or a dialog the map started holds it.
    mInputSuspended = mFocusLost || mFrozen || (mFlow && mFlow->IsInputHeld());
    if (mFlow && mFlow->ShowLoading(false, false))
        return;
    mLoadingScheduled = false;
    mLoadingCalled = false;
    mLoadingPasses = 0;
    if (mLoadingFailed) {
        // A failed load keeps the last good save: no thumbnail, no "game.save".
        fprintf(stderr, "ERROR: CGame: the loading routine failed; the game is not saved\n");
        mLoadingFailed = false;
        return;
    }
    ICommandInterpreter::Get().RunLine(L"capture-screen");
    if (mFlow)
        mFlow->SaveGame(CGameOptions::GetSingleton()->GetUserDir() + "/game.save");
}

void CGame::StepListeners(std::optional<EPauseVariant> variant)
{
    for (IFrameListener* listener : mFrameListeners)
        if (!variant || listener->FramesDuringPause(*variant))
            listener->FrameStarted(mStep);
}

void CGame::KeepAnswering()
{
    // Only a started game has screens to show and a loop to come back to; tools and tests that step parts of the
    // world by hand keep their picture as they draw it.
    if (!mRenderWindow || !mStarted)
        return;
    // Only what can wait: the held events are handled once the world is whole again.
    constexpr size_t MOST_HELD = 4096;
    Platform::Event event;
    // With an event source in place of the window's queue, the window's own events are not the game's input, as in
    // PollEvent.
    if (!mEventSource)
        while (Platform::PollWindowEvent(*mRenderWindow, event))
            if (mHeldEvents.size() < MOST_HELD)
                mHeldEvents.push_back(event);
    if (!mLoadingScheduled && !mLoadingShownByLoad && mFlow) {
        mFlow->ShowLoading(true, true);
        mLoadingShownByLoad = true;
    }
    if (mFlow)
        mFlow->ShowLoadProgress();
    // The interface alone: the world is half made while it loads. Its widgets are laid out first, without time
    // passing, so that a window just shown (the loading screen) has its sprites in place. A started game has built
    // its services, the interface's root among them.
    GUI::CRoot::GetSingleton()->FrameStarted(0.f);
    Platform::BeginWindowFrame(*mRenderWindow);
    CDrawableManager::GetSingleton()->DrawLayers(nullptr, ZLayers::INTERFACE, 0);
    if (mBeforeDisplay)
        mBeforeDisplay();
    Platform::DisplayWindowFrame(*mRenderWindow);
}

void CGame::Finished()
{
    if (mLoadingShownByLoad && !mLoadingScheduled && mFlow)
        mFlow->ShowLoading(false, true);
    mLoadingShownByLoad = false;
}

bool CGame::PollEvent(Platform::Event& event)
{
    if (!mHeldEvents.empty()) {
        event = mHeldEvents.front();
        mHeldEvents.pop_front();
        return true;
    }
    if (mEventSource)
        return mEventSource(event);
    if (!mRenderWindow)
        return false;
    return Platform::PollWindowEvent(*mRenderWindow, event);
}

bool CGame::DispatchPendingEvents()
{
    Platform::Event event;
    while (PollEvent(event))
        if (!DispatchEvent(event))
            return false;
    return true;
}

bool CGame::DispatchEvent(const Platform::Event& event)
{
    using Platform::Event;
    switch (event.Type) {
    case Event::Closed:
        // Closing the window from the editor with changes unsaved asks first, as every other way out does; the
        // window closes once the question is answered "leave".
        if (CLogic* logic = CLogic::msSingleton; logic && !logic->MayLeaveEditor([this] { Close(); }))
            return true;
        Close();
        return false;
    case Event::LostFocus:
        mSavedInputSuspended = mInputSuspended;
        mFocusLost = true;
        mInputSuspended = true;
        System::Input::CBindManager::ReleaseKeys();
        break;
    case Event::GainedFocus:
        // Late after a key already gave the focus back, it must not restore a hold saved before.
        RegainFocusOnInput();
        break;
    case Event::KeyPressed:
        RegainFocusOnInput();
        for (IKeyListener* l : mKeyListeners)
            l->KeyPressed(event.Key);
        break;
    case Event::KeyReleased:
        for (IKeyListener* l : mKeyListeners)
            l->KeyReleased(event.Key);
        break;
    case Event::TextEntered:
        for (IKeyListener* l : mKeyListeners)
            l->TextEntered(event.Text);
        break;
    case Event::MouseWheelMoved:
        for (IMouseListener* l : mMouseListeners)
            l->MouseWheelMoved(event.MouseWheel);
        break;
    case Event::MouseButtonPressed:
        RegainFocusOnInput();
        for (IMouseListener* l : mMouseListeners)
            l->MousePressed(event.MouseButton);
        break;
    case Event::MouseButtonReleased:
        for (IMouseListener* l : mMouseListeners)
            l->MouseReleased(event.MouseButton);
        break;
    case Event::MouseMoved:
        for (IMouseListener* l : mMouseListeners)
            l->MouseMoved(event.MouseMove);
        break;
    case Event::JoyButtonPressed:
        for (IJoyListener* l : mJoyListeners)
            l->JoyButtonPressed(event.JoyButton);
        break;
    case Event::JoyButtonReleased:
        for (IJoyListener* l : mJoyListeners)
            l->JoyButtonReleased(event.JoyButton);
        break;
    case Event::JoyMoved:
        for (IJoyListener* l : mJoyListeners)
            l->JoyMoved(event.JoyMove);
        break;
    default:
        break; // resized, mouse entered and left
    }
    return true;
}

void CGame::UpdateFpsText()
{
    if (!mShowFps)
        return;
    CClock* clock = CClock::GetSingleton();
    if (clock->mTotalTime <= mLastFpsDisplay + 1.f)
        return;
    if (auto* text = dynamic_cast<GUI::CTextArea*>(GUI::CRoot::GetSingleton()->FindObject("fpstext"))) {
        std::wostringstream out;
        out << L"FPS: " << clock->mFps << L"\nAverageFPS: " << clock->GetAverageFPS();
        text->SetText(out.str());
    }
    mLastFpsDisplay = clock->mTotalTime;
}

void CGame::RenderFrame()
{
    if (mRenderWindow)
        Platform::BeginWindowFrame(*mRenderWindow);
    // Full-screen effects change the picture of the game, not the interface drawn over it: a faded-out or
    // darkened game must never hide the console, the menus or the cursor.
    CDrawableManager* drawables = CDrawableManager::GetSingleton();
    drawables->DrawLayers(nullptr, ZLayers::Z_MAX, ZLayers::INTERFACE + 1);
    if (mScreenEffects)
        mScreenEffects->ApplyEffects();
    drawables->DrawLayers(nullptr, ZLayers::INTERFACE, 0);
}

void CGame::DrawFrame()
{
    RenderFrame();
    if (mBeforeDisplay)
        mBeforeDisplay();
    if (mRenderWindow)
        Platform::DisplayWindowFrame(*mRenderWindow);
    CClock::GetSingleton()->Update();
}

bool CGame::CaptureScreen(Platform::CScreenImage& image)
{
    if (!mRenderWindow || !Platform::IsWindowOpen(*mRenderWindow))
        return false;
    // After display() the back buffer's contents are undefined, so the picture is drawn afresh.
    RenderFrame();
    return image.Capture(mRenderWindow);
}
