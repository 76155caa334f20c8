#include "Logic/CPlayer.h"

#include "Input/CPlayerController.h"
#include "Logic/CPlayerManager.h"

CPlayer::CPlayer()
{
    mController = new CPlayerController(this);
}

CPlayer::~CPlayer()
{
    if (CPlayerManager::msSingleton)
        CPlayerManager::msSingleton->UnregisterPlayer(this);
}

CPlayerController* CPlayer::GetController()
{
    return static_cast<CPlayerController*>(mController);
}

void CPlayer::Update(float dt)
{
    CAbilityPerformer* performer = GetAbilityPerformer();
    if (performer->mAbilitiesChanged) {
        performer->mAbilitiesChanged = false;
        GetController()->RebuildAbilityData(mAbilities);
    }
    GetController()->Update(dt);
    CActor::Update(dt);
}

void CPlayer::XPGained(float xp, bool, bool)
{
    mXP += xp;
}
