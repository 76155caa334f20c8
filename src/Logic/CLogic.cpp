#include "Logic/CLogic.h"

#include "Console/ICommandInterpreter.h"
#include "Console/CConsole.h"
#include "Audio/CAudioManager.h"
#include "Audio/CPlayList.h"
#include "Platform/IGameControl.h"
#include "Platform/IGameLoop.h"
#include "Platform/CScreenImage.h"
#include "Platform/KeyCodes.h"
#include "GUI/CAbiSlotsBar.h"
#include "GUI/CRoot.h"
#include "GUI/Cutscene/CCutscenePlayer.h"
#include "GUI/Dialogs/CDialogDisplayer.h"
#include "GUI/Localization/CLocalizator.h"
#include "GUI/Messages/CMessageSystem.h"
#include "GUI/Notepad/CNotepad.h"
#include "Input/CBindManager.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/IMapEditor.h"
#include "Logic/WorldStep.h"
#include "Logic/MapWorld.h"
#include "Map/CMapManager.h"
#include "Rendering/CCamera.h"
#include "Rendering/Effects/CGraphicalEffects.h"
#include "Logic/CPlayerManager.h"
#include "Logic/Quests/CBossManager.h"
#include "Logic/Quests/CQuestManager.h"
#include "Utils/CAtomicFile.h"
#include "Utils/StringUtils.h"
#include "Utils/VarnelUtils.h"
#include "Platform/StepOrder.h"

#include <algorithm>
#include <utility>
#include <cstdio>

namespace {

const wchar_t* const MAIN_MENU_MUSIC = L"data/music/main-menu.xml";

} // namespace

CLogic::CLogic()
{
    fprintf(stderr, "CLogic::CLogic()\n");
    IGameControl& control = IGameControl::Get();
    IGameLoop& game = IGameLoop::Get();
    Map::CMapManager* maps = Map::CMapManager::GetSingleton();
    if (!StepOrder::ByRoot()) {
        game.AddFrameListener(this, EStepPriority::Logic);
        // The physical registry lives in the world layer and cannot reach the game; its owner hooks it into the loop.
        game.AddFrameListener(CPhysicalManager::GetSingleton(), EStepPriority::Physicals);
        game.AddFrameListener(maps, EStepPriority::Map);
    }
    maps->mScheduleLoading = MakeDelegate(&control, &IGameControl::ScheduleLoadingRoutine);
    maps->mMapFailed = MakeDelegate(this, &CLogic::MapFailed);
    game.AddKeyListener(this);
    game.AddMouseListener(this);
    HookMenus();
    mMenuScreens.Show(L"main-menu");
    mGameScreens.HideAll();
    mState = L"main-menu";
    GUI::CRoot* root = GUI::CRoot::GetSingleton();
    root->mCursorNeededByPlay = MakeDelegate(this, &CLogic::IsCursorNeededByPlay);
    root->mSetSlotBackground = MakeDelegate(this, &CLogic::SetAbilityBarsBackground);
}

CLogic::~CLogic()
{
    fprintf(stderr, "CLogic::~CLogic()\n");
}

void CLogic::FrameStarted(float dt)
{
    IGameControl& game = IGameControl::Get();
    if (!game.IsInputSuspended())
        UpdatePhysicals(dt);
    else
        World::StepLooks(dt);
    RunDeferred();
    if (mState == L"playing") {
        mGameScreens.UpdateHud(dt);
        if (mOpenOverlay == L"abilities0")
            mGameScreens.UpdateAbilitiesTextboxes(0);
        else if (mOpenOverlay == L"abilities1")
            mGameScreens.UpdateAbilitiesTextboxes(1);
    } else if (mState == L"death") {
        mSecondsToStateChange -= dt;
        if (mSecondsToStateChange < 0.f) {
            mState = L"death-ready-to-restart";
            game.SetInputSuspended(true);
            mGameScreens.HideAll();
            mGameScreens.Show(L"game-over");
            mSecondsToStateChange = DEATH_SECONDS;
        }
    }
    mScoreDisplay.Update(ScoreShown(), GetScore());
}

bool CLogic::ScoreShown() const
{
    // The score lies over play only: a window opened over play (abilities, help sheet) is not drawn over.
    return IsArcadeMode() && mState == L"playing" && mOpenOverlay.empty();
}

void CLogic::SetState(const std::wstring& state)
{
    mState = state;
    mScoreDisplay.Update(ScoreShown(), GetScore());
    if (state == L"playing")
        mGameScreens.Show(L"hud");
    else if (state == L"death")
        mSecondsToStateChange = DEATH_SECONDS;
}

void CLogic::RunCommand(const std::wstring& line)
{
    ICommandInterpreter::Get().RunLine(line);
}

void CLogic::UpdatePhysicals(float dt)
{
    World::StepPhysicals(dt);
}

bool CLogic::IsCursorNeededByPlay()
{
    const std::size_t count = CPlayerManager::GetSingleton()->GetPlayerCount();
    if (count == 0)
        return true;
    for (unsigned player = 0; player < std::min<std::size_t>(count, 2); ++player) {
        const System::Input::CBindManager* keys = System::Input::CBindManager::GetActualBindManager(player);
        if (keys && (keys->GetMouseLook() || keys->mMouseCaster))
            return true;
    }
    return false;
}

void CLogic::SetAbilityBarsBackground(const std::string& path)
{
    for (unsigned player = 0; player < 2; ++player)
        if (GUI::CAbiSlotsBar* bar = mGameScreens.GetAbiBar(player))
            bar->SetSlotBackground(path);
}

bool CLogic::ShowLoading(bool show, bool instant)
{
    if (show) {
        mMenuScreens.Show(L"loading");
        mMenuScreens.ShowLoadProgress();
        return true;
    }
    const bool stillUp = mMenuScreens.HideLoadingScreen(!instant);
    // Taken down at once, the loading screen was put up by a load inside one command (a map generated from the
    // console): the menu it covered comes back, where the main menu left a black window.
    if (instant)
        mMenuScreens.ShowAgainUnderLoading();
    return stillUp;
}

void CLogic::RunScript(const std::string& path, EScriptPlace place)
{
    static_assert(unsigned(SCRIPT_SAVE) == unsigned(ICommandInterpreter::PLACE_SAVE) &&
                  unsigned(SCRIPT_BESTIARY) == unsigned(ICommandInterpreter::PLACE_BESTIARY));
    // The path is one word of the line, so a folder with a blank stays whole; a quote would end it.
    if (path.find('"') != std::string::npos) {
        CConsole::GetSingleton()->Printf(L"ERROR: cannot run %ls: a double quote in its path",
                                         StringUtils::WidenBytes(path).c_str());
        return;
    }
    ICommandInterpreter::Get().RunLineFrom(L"exec \"" + StringUtils::WidenBytes(path) + L"\"",
                                           static_cast<ICommandInterpreter::EScriptPlace>(place));
}

void CLogic::ResumeInput()
{
    IGameControl& game = IGameControl::Get();
    game.SetPaused(false);
    game.SetInputSuspended(false);
}

std::string CLogic::GetAutoSavePath()
{
    if (!mMenuScreens.GetServices().mGetUserDir)
        return {};
    const std::string& dir = mMenuScreens.GetServices().mGetUserDir();
    return dir.empty() ? std::string() : dir + "/game.save";
}

void CLogic::StartNewGame(const std::wstring& script)
{
    StopEditor();
    ClearGameState();
    // A new game scores from nothing; a saved game sets its own score.
    SetScore(0);
    mFailedMap.clear();
    mStartingGame = true;
    ICommandInterpreter::Get().RunLine(L"exec " + script);
    if (VarnelUtils::isGameInQuellanMode)
        ICommandInterpreter::Get().RunLine(L"exec quellan-mode");
    mStartingGame = false;
    if (!mFailedMap.empty() && !Map::CMapManager::GetSingleton()->GetCurrentMap()) {
        // The game's own map did not load: there is nothing to play on, and the player is back on the main menu
        // with the map named.
        const std::string failed = mFailedMap;
        ExitToMainMenu();
        TellPlayer(CLocalizator::GetSingleton()->GetTextf("MSG_MAP_NOT_LOADED", StringUtils::WidenBytes(failed)));
        return;
    }
    mState = L"playing";
    mMenuScreens.HideAll();
    mMenuScreens.ClearScreenStack();
    mGameScreens.Show(L"hud");
    // A fair opening: the monsters near the entry sleep until the players come near them or hurt them.
    World::LullMonstersNear("entry");
    FollowPlayers();
}

void CLogic::FollowPlayers()
{
    if (CPlayerManager::GetSingleton()->GetPlayerCount() == 0 || mState == L"editor")
        return;
    if (mEngine.mCamera)
        mEngine.mCamera->TrailPlayers(0.f);
}

// --- What the menus need of the game flow ---

void CLogic::HookMenus()
{
    GUI::SMenuServices& services = mMenuScreens.GetServices();
    IGameControl* game = &IGameControl::Get();
    services.mGetState = MakeDelegate(this, &CLogic::GetState);
    services.mSetState = MakeDelegate(this, &CLogic::SetState);
    services.mStartNewGame = MakeDelegate(this, &CLogic::StartNewGame);
    services.mStartEditor = MakeDelegate(this, &CLogic::StartEditor);
    services.mSetDifficultyLevel = MakeDelegate(this, &CLogic::SetDifficultyLevel);
    services.mSaveGame = MakeDelegate(this, &CLogic::SaveGame);
    services.mRunCommand = MakeDelegate(&ICommandInterpreter::Get(), &ICommandInterpreter::RunLine);
    services.mSetPaused = MakeDelegate(game, &IGameControl::SetPaused);
    services.mCloseWindow = MakeDelegate(game, &IGameControl::Close);
}

void CLogic::SetDifficultyLevel(unsigned level)
{
    for (const auto& [factor, known] : mDifficultyLevels)
        if (known == level) {
            SetDifficultyFactor(factor);
            return;
        }
}

void CLogic::Clear()
{
    CPhysicalManager* physicals = CPhysicalManager::GetSingleton();
    if (physicals->GetRegistry().IsInPass()) {
        mDeferredClear = true;
        return;
    }
    // Nothing of the left game plays on over the menus: its cutscene and its dialog end with it.
    if (mEngine.mCutscene)
        mEngine.mCutscene->StopCutscene();
    if (mEngine.mDialog)
        mEngine.mDialog->ExitDialog();
    physicals->Clear(true);
    // Its bosses went with its physicals: a watch left behind would look for them on the next map.
    CBossManager::GetSingleton()->Clear();
    Map::CMapManager::GetSingleton()->SetCurrentMapAsVisited();
}

void CLogic::RunDeferred()
{
    const bool exit = mDeferredExit;
    const bool clear = mDeferredClear;
    mDeferredExit = mDeferredClear = false;
    if (exit) {
        ExitToMainMenu();
        // What the player was told meanwhile, on the menu it led to.
        if (!mDeferredNotice.empty())
            ShowNotice(std::exchange(mDeferredNotice, std::wstring()));
    } else if (clear) {
        Clear();
    }
}

void CLogic::StartEditor()
{
    Clear();
    if (mEditor)
        mEditor->StartEditing(mGameScreens.GetEditorScreens());
    mState = L"editor";
    mMenuScreens.HideAll();
    // A menu flag set from the editor's console rebuilds the menus and shows the top of the stack again: the main
    // menu the editor was opened from would come up over the editor.
    mMenuScreens.ClearScreenStack();
    mGameScreens.Show(L"editor");
}

void CLogic::StopEditor()
{
    if (mState != L"editor")
        return;
    if (mEditor)
        mEditor->StopEditing();
    mGameScreens.Hide(L"editor");
    // What is made from now on (a new game's map) is made for play: hooks without their editor icon, regions
    // without their outline. The caller names the state it goes to.
    mState = L"main-menu";
}

bool CLogic::MayLeaveEditor(std::function<void()> leave)
{
    return mState != L"editor" || !mEditor || mEditor->AskBeforeLeaving(std::move(leave));
}

void CLogic::ReturnToGame()
{
    mMenuScreens.HideAll();
    mMenuScreens.ClearScreenStack();
    mOpenOverlay.clear();
    mGameScreens.Show(mOpenOverlay);
    mGameScreens.Show(L"hud");
    IGameControl::Get().SetPaused(false);
    SetState(L"playing");
}

void CLogic::ExitToMainMenu()
{
    if (CPhysicalManager::GetSingleton()->GetRegistry().IsInPass()) {
        mDeferredExit = true;
        return;
    }
    StopEditor();
    Audio::CPlayList music;
    if (music.Load(MAIN_MENU_MUSIC))
        Audio::CAudioManager::GetSingleton()->GetMusicPlayer().SetPlayList(music);
    Clear();
    RunCommand(L"capture-screen");
    mState = L"main-menu";
    mScoreDisplay.Update(false, GetScore());
    mOpenOverlay.clear();
    mGameScreens.HideAll();
    mMenuScreens.ClearScreenStack();
    // A notice of an earlier return is old news.
    mMenuScreens.ShowMainMenuNotice(L"");
    mMenuScreens.Show(L"main-menu");
}

void CLogic::TellPlayer(const std::wstring& text)
{
    if (mEngine.mConsole)
        mEngine.mConsole->Print(text);
    if (mDeferredExit)
        mDeferredNotice = text;
    else
        ShowNotice(text);
}

void CLogic::ShowNotice(const std::wstring& text)
{
    // On the main menu the line stands beside the buttons; a rising line would cross them.
    if (mState == L"main-menu" && mMenuScreens.IsMainMenuShown())
        mMenuScreens.ShowMainMenuNotice(text);
    else
        CMessageSystem::GetSingleton()->AddNotice(text.c_str());
}

void CLogic::MapFailed(const std::string& file)
{
    mFailedMap = file;
    // A save's load and a new game's start tell the player themselves, once they are back on the main menu.
    if (mLoadingSave || mStartingGame)
        return;
    // A switch that fails keeps the map the players stand on; without one, play has nowhere to go on. The player
    // reads why where they end up.
    const bool inGame = mState == L"playing" || mState == L"pause-menu" || mState == L"death";
    if (inGame && !Map::CMapManager::GetSingleton()->GetCurrentMap())
        ExitToMainMenu();
    TellPlayer(CLocalizator::GetSingleton()->GetTextf("MSG_MAP_NOT_LOADED", StringUtils::WidenBytes(file)));
}

void CLogic::CheckRestart()
{
    if (mState == L"death-ready-to-restart")
        ExitToMainMenu();
}

void CLogic::KeyPressed(const Platform::KeyEvent& key)
{
    // While the console is shown, Escape only closes it: no dialog, cutscene, overlay or menu hears the key.
    if (key.Code == KeyCodes::ESCAPE && mEngine.mConsole && mEngine.mConsole->GetVisible()) {
        mEngine.mConsole->SetVisible(false);
        return;
    }
    if (mState == L"playing") {
        PlayKeyPressed(key);
    } else if (mState == L"editor") {
        // Escape opens and closes the console, the editor's tool for maps; a question of the editor's takes it
        // first (the answer "stay"). The editor is left by its "Main menu" button.
        if (key.Code == KeyCodes::ESCAPE) {
            CConsole* console = CConsole::GetSingleton();
            if (console->GetVisible())
                console->SetVisible(false);
            else if (!mEditor || !mEditor->EscapePressed())
                console->SetVisible(true);
        }
    } else if (key.Code == KeyCodes::ESCAPE) {
        if (!mMenuScreens.GetScreenStack().empty())
            mMenuScreens.ShowPrevious();
        if (mMenuScreens.GetScreenStack().empty() && mState == L"pause-menu")
            ReturnToGame();
    }
    if (key.Code == KeyCodes::F10)
        RunCommand(L"print-screen");
}

namespace {

// The overlay keys of play, in the order they are tried: the first bound key that matches decides.
struct SOverlayKey
{
    unsigned mPlayer;
    const char* mAction;
    const wchar_t* mOverlay;
};
// The quest flag defined when a player first opens an abilities window.
const wchar_t* const ABILITIES_SEEN_FLAG = L"abilities-window-opened";

const SOverlayKey OVERLAY_KEYS[] = {
    {0, "Help", L"controls0"},
    {1, "Help", L"controls1"},
    {0, "Abilities", L"abilities0"},
    {1, "Abilities", L"abilities1"},
    // The quest notepad is one for both players: either one's key opens and closes it.
    {0, "Notes", L"notepad"},
    {1, "Notes", L"notepad"},
};

} // namespace

std::wstring CLogic::OverlayForKey(int code) const
{
    const CPlayerManager* players = CPlayerManager::GetSingleton();
    for (const SOverlayKey& entry : OVERLAY_KEYS) {
        if (entry.mPlayer != 0 && !players->GetPlayerByNumber(static_cast<int>(entry.mPlayer)))
            continue;
        const System::Input::CBindManager* keys = System::Input::CBindManager::GetActualBindManager(entry.mPlayer);
        if (!keys)
            continue;
        const auto bound = keys->mBinds.find(entry.mAction);
        if (bound != keys->mBinds.end() && bound->second == code)
            return mOpenOverlay == entry.mOverlay ? std::wstring() : std::wstring(entry.mOverlay);
    }
    return mOpenOverlay;
}

void CLogic::PlayKeyPressed(const Platform::KeyEvent& key)
{
    IGameControl& game = IGameControl::Get();
    const bool atConsole =
        key.Code == KeyCodes::F11 || (mEngine.mConsole && (game.IsConsoleOpen() || mEngine.mConsole->GetVisible()));
    std::wstring overlay = mOpenOverlay;
    if (key.Code == KeyCodes::ESCAPE) {
        // Escape skips a cutscene before it can open the pause menu.
        if (mEngine.mCutscene && mEngine.mCutscene->TakesEscape()) {
            mEngine.mCutscene->StopCutscene();
            return;
        }
        // A dialog on screen ends with whatever else Escape does: closing the overlay or the console, or pausing.
        if (mEngine.mDialog && mEngine.mDialog->IsOpen())
            mEngine.mDialog->ExitDialog();
        if (!mOpenOverlay.empty()) {
            overlay.clear();
        } else if (mEngine.mConsole && (game.IsConsoleOpen() || mEngine.mConsole->GetVisible())) {
            mEngine.mConsole->SetVisible(false);
        } else {
            RunCommand(L"capture-screen");
            game.SetPaused(true);
            mMenuScreens.Show(L"pause-menu");
            mGameScreens.Hide(L"hud");
            SetState(L"pause-menu");
        }
    } else if (!atConsole && !(mEngine.mDialog && mEngine.mDialog->IsOpen())) {
        // Letters typed at the console are text, not the overlay keys of play; and a talk holds the keys of play
        // until it ends, so no window opens under or over its boxes.
        overlay = OverlayForKey(key.Code);
    }
    if (overlay != mOpenOverlay) {
        mGameScreens.Hide(mOpenOverlay);
        mOpenOverlay = overlay;
        mGameScreens.Show(mOpenOverlay);
        GUI::CRoot::GetSingleton()->ShowCursor(!mOpenOverlay.empty());
        // The story may wait for a player to have looked at their abilities (the tutorial's gate does).
        if (mOpenOverlay.rfind(L"abilities", 0) == 0)
            Quests::CQuestManager::GetSingleton()->DefineFlag(ABILITIES_SEEN_FLAG);
    }
    // Any key of play lifts a suspension that neither a window, a cutscene nor a dialog holds, a "freeze" among them;
    // the keys held under it are let go, so that none acts as pressed now. The console's key and what is typed at
    // the console are no keys of play: the Return that runs "freeze" there would lift it at once.
    const bool heldByStory =
        (mEngine.mCutscene && mEngine.mCutscene->IsPlaying()) || (mEngine.mDialog && mEngine.mDialog->IsOpen());
    if (!heldByStory && !atConsole) {
        if (game.IsInputSuspended() && mOpenOverlay.empty())
            System::Input::CBindManager::ReleaseKeys();
        game.SetInputSuspended(false);
    }
    game.RefreshInputSuspension();
}

bool CLogic::IsInputHeld() const
{
    if (mEngine.mCutscene && mEngine.mCutscene->IsPlaying())
        return true;
    if (mEngine.mDialog && mEngine.mDialog->IsOpen())
        return true;
    return !mOpenOverlay.empty() || mState == L"death-ready-to-restart" || mState == L"editor";
}
