#include "Logic/CLogic.h"

#include "CGame.h"
#include "Commands/CCommands.h"
#include "Console/CConsole.h"
#include "Platform/KeyCodes.h"
#include "GUI/CAbiSlotsBar.h"
#include "GUI/CRoot.h"
#include "Input/CBindManager.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/Collisions.h"
#include "Logic/MapObjects/CItem.h"
#include "Map/CMapManager.h"
#include "Logic/CPlayerManager.h"
#include "Utils/CAtomicFile.h"
#include "Utils/Maths.h"
#include "Utils/VarnelUtils.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

CLogic::CLogic()
{
    fprintf(stderr, "CLogic::CLogic()\n");
    CGame* game = CGame::GetSingleton();
    game->AddFrameListener(this);
    // The physical registry lives in the world layer and cannot reach the game; its owner hooks it into the loop.
    game->AddFrameListener(CPhysicalManager::GetSingleton());
    Map::CMapManager* maps = Map::CMapManager::GetSingleton();
    game->AddFrameListener(maps);
    maps->mScheduleLoading = MakeDelegate(game, &CGame::ScheduleLoadingRoutine);
    game->AddKeyListener(this);
    game->AddMouseListener(this);
    HookMenus();
    mMenuScreens.Show(L"main-menu");
    mGameScreens.HideAll();
    mState = L"main-menu";
    GUI::CRoot* root = GUI::CRoot::GetSingleton();
    root->mCursorNeededByPlay = MakeDelegate(this, &CLogic::IsCursorNeededByPlay);
    root->mSetSlotBackground = MakeDelegate(this, &CLogic::SetAbilityBarsBackground);
    if (msRegisterCommands)
        msRegisterCommands();
    CItem::msRunCommand = [](const std::wstring& line) { CCommands::GetSingleton()->ParseCommand(line); };
}

void CLogic::FrameStarted(float dt)
{
    if (mState == L"playing")
        UpdatePhysicals(dt);
}

void CLogic::UpdatePhysicals(float dt)
{
    CPhysicalRegistry& registry = CPhysicalManager::GetSingleton()->GetRegistry();
    CPhysicalRegistry::SPass pass(registry);
    // The length is read again each time: what an update creates is updated in the same step.
    const std::vector<CPhysical*>& physicals = registry.GetPhysicals();
    for (size_t i = 0; i < physicals.size(); ++i)
        physicals[i]->Update(dt);
    // Still inside the pass: what a collision's console line destroys or loads waits for the end of the step.
    Collisions::CheckAllCollisions();
}

void CLogic::SetDifficultyFactor(float factor)
{
    if (!std::isfinite(factor) || factor < MIN_DIFFICULTY || factor > MAX_DIFFICULTY) {
        fprintf(stderr, "WARNING: difficulty factor %g is not within %g to %g; it stays %g\n",
                static_cast<double>(factor), static_cast<double>(MIN_DIFFICULTY), static_cast<double>(MAX_DIFFICULTY),
                static_cast<double>(mDifficultyFactor));
        return;
    }
    mDifficultyFactor = factor;
}

void CLogic::ScoreGained(unsigned points)
{
    mScore += Maths::SaturateToUnsigned(static_cast<double>(points) * mDifficultyFactor);
}

bool CLogic::IsCursorNeededByPlay()
{
    const CPlayerManager* players = CPlayerManager::msSingleton;
    const std::size_t count = players ? players->GetPlayerCount() : 0;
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
        return true;
    }
    return mMenuScreens.HideLoadingScreen(!instant);
}

void CLogic::SaveGame(const std::string& path, bool, bool)
{
    std::string error;
    if (!CAtomicFile::WriteWholeFile(path, "# saved game\n", &error))
        fprintf(stderr, "ERROR: CLogic::SaveGame: cannot save %s: %s\n", path.c_str(), error.c_str());
}

void CLogic::StartNewGame(const std::wstring& script)
{
    CGame* game = CGame::GetSingleton();
    game->mPaused = false;
    game->mInputSuspended = false;
    CCommands::GetSingleton()->ParseCommand(L"exec " + script);
    if (VarnelUtils::isGameInQuellanMode)
        CCommands::GetSingleton()->ParseCommand(L"exec quellan-mode");
    mState = L"playing";
    mMenuScreens.HideAll();
    mMenuScreens.mScreenStack = {};
    mGameScreens.Show(L"hud");
}

// --- What the menus need of the game flow ---

void CLogic::HookMenus()
{
    GUI::SMenuServices& services = mMenuScreens.mServices;
    CGame* game = CGame::GetSingleton();
    services.mGetState = MakeDelegate(this, &CLogic::GetState);
    services.mSetState = MakeDelegate(this, &CLogic::SetState);
    services.mStartNewGame = MakeDelegate(this, &CLogic::StartNewGame);
    services.mStartEditor = MakeDelegate(this, &CLogic::StartEditor);
    services.mSetDifficultyLevel = MakeDelegate(this, &CLogic::SetDifficultyLevel);
    services.mSaveGame = MakeDelegate(this, &CLogic::SaveGame);
    services.mRunCommand = MakeDelegate(
        CCommands::GetSingleton(), static_cast<void (CCommands::*)(const std::wstring&)>(&CCommands::ParseCommand));
    services.mSetPaused = MakeDelegate(game, &CGame::SetPaused);
    services.mCloseWindow = MakeDelegate(game, &CGame::Close);
}

void CLogic::SetDifficultyLevel(unsigned level)
{
    for (const auto& [factor, known] : mDifficultyLevels)
        if (known == level)
            mDifficultyFactor = factor;
}

void CLogic::StartEditor()
{
    mState = L"editor";
    mMenuScreens.HideAll();
    mMenuScreens.mScreenStack = {};
    mGameScreens.Show(L"editor");
}

void CLogic::ReturnToGame()
{
    mMenuScreens.HideAll();
    mMenuScreens.mScreenStack = {};
    mMenuScreens.Show(L"");
    mGameScreens.Show(L"hud");
    CGame::GetSingleton()->mPaused = false;
    mState = L"playing";
}

void CLogic::KeyPressed(const Platform::KeyEvent& key)
{
    if (key.Code != KeyCodes::ESCAPE)
        return;
    if (mState == L"playing") {
        if (CConsole* console = CConsole::msSingleton; console && console->GetVisible()) {
            console->SetVisible(false);
            return;
        }
        CCommands::GetSingleton()->ParseCommand(L"capture-screen");
        CGame::GetSingleton()->mPaused = true;
        mMenuScreens.Show(L"pause-menu");
        mState = L"pause-menu";
    } else if (mState != L"editor") {
        if (!mMenuScreens.mScreenStack.empty())
            mMenuScreens.ShowPrevious();
        if (mMenuScreens.mScreenStack.empty() && mState == L"pause-menu")
            ReturnToGame();
    }
}
