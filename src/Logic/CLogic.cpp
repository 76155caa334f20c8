#include "Logic/CLogic.h"

#include "CGame.h"
#include "Commands/CCommands.h"
#include "Utils/CAtomicFile.h"
#include "Utils/VarnelUtils.h"

#include <cstdio>

CLogic::CLogic()
{
    fprintf(stderr, "CLogic::CLogic()\n");
    CGame* game = CGame::GetSingleton();
    game->AddFrameListener(this);
    game->AddKeyListener(this);
    game->AddMouseListener(this);
    mMenuScreens.Show(L"main-menu");
    mGameScreens.HideAll();
    mState = L"main-menu";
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
