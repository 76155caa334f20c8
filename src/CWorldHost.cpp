#include "CWorldHost.h"

#include "Console/ICommandInterpreter.h"
#include "GUI/CHud.h"
#include "GameScreenWorld.h"
#include "Logic/CLogic.h"
#include "Platform/IGameLoop.h"

void CWorldHost::PlayerKilled()
{
    // The death's own picture goes with the save it writes, which a restart returns to.
    mLogic.RunCommand(L"capture-screen");
    mLogic.SaveGame(mLogic.GetAutoSavePath(), true, false);
}

void CWorldHost::KilledPlayerGone()
{
    mLogic.SetState(L"death");
}

void CWorldHost::PlayerLoaded(unsigned number)
{
    if (GUI::CHud* hud = mLogic.GetHud(number))
        hud->Init(number);
}

void CWorldHost::AbilityKeysTried()
{
    for (unsigned player = 0; player < 2; ++player)
        if (GUI::CHud* hud = mLogic.GetHud(player))
            hud->Update(0.f);
}

bool CWorldHost::IsEditing() const
{
    return mLogic.GetState() == L"editor";
}

void CWorldHost::ResetCompass()
{
    mLogic.GetGameScreens()->ResetCompass();
}

void CWorldHost::ShowHud()
{
    // Only over play: a map loaded from a menu's console leaves the menu as it was, and the game flow shows the HUD
    // itself when play starts or resumes.
    if (mLogic.GetState() == L"playing")
        mLogic.GetGameScreens()->Show(L"hud");
}

void CWorldHost::DisplayDialog(CDialogGraph& dialog)
{
    OpenDialog(dialog);
}

void CWorldHost::RunCommand(const std::wstring& line)
{
    ICommandInterpreter::Get().RunLine(line);
}

void CWorldHost::AddAIFrameListener(IFrameListener* listener)
{
    mLoop.AddFrameListener(listener, EStepPriority::AI);
}

void CWorldHost::RemoveFrameListener(IFrameListener* listener)
{
    mLoop.RemoveFrameListener(listener);
}
