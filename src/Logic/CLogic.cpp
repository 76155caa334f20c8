#include "Logic/CLogic.h"

#include "CGame.h"
#include "Commands/CCommands.h"
#include "GUI/CAbiSlotsBar.h"
#include "GUI/CRoot.h"
#include "Input/CBindManager.h"
#include "Logic/CPhysicalManager.h"
#include "Map/CMapManager.h"
#include "Logic/CPlayerManager.h"
#include "Utils/CAtomicFile.h"
#include "Utils/VarnelUtils.h"

#include <algorithm>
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
    mMenuScreens.Show(L"main-menu");
    mGameScreens.HideAll();
    mState = L"main-menu";
    GUI::CRoot* root = GUI::CRoot::GetSingleton();
    root->mCursorNeededByPlay = MakeDelegate(this, &CLogic::IsCursorNeededByPlay);
    root->mSetSlotBackground = MakeDelegate(this, &CLogic::SetAbilityBarsBackground);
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

bool CLogic::ShowLoading(bool show, bool)
{
    if (show) {
        mMenuScreens.Show(L"loading");
        return true;
    }
    mMenuScreens.Hide(L"loading");
    return false;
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
    mMenuScreens.Hide(L"main-menu");
    mGameScreens.Show(L"hud");
}
