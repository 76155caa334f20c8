#include "Logic/CPlayer.h"

#include "Input/CPlayerController.h"
#include "GUI/Localization/CLocalizator.h"
#include "GUI/Messages/CMessageSystem.h"
#include "Logic/CLogic.h"
#include "Logic/CPlayerManager.h"
#include "Logic/Stats/CRPGCalc.h"

#include <algorithm>
#include <cmath>

namespace {

// Hit points and mana per second in god mode.
constexpr float GOD_MODE_REGENERATION = 20.f;

} // namespace

CPlayer::CPlayer()
{
    mController = new CPlayerController(this);
}

CPlayer::~CPlayer()
{
    if (CPlayerManager::msSingleton)
        CPlayerManager::msSingleton->UnregisterPlayer(this);
    if (mDead && CLogic::msSingleton)
        CLogic::msSingleton->SetState(L"death");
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
    if (mGodMode) {
        mStats.RestoreMana(GOD_MODE_REGENERATION * dt);
        mStats.SetHP(std::min(mStats.mHP + GOD_MODE_REGENERATION * dt, mStats.GetCurrAspects()[Aspects::maxhp]));
    }
}

void CPlayer::Kill()
{
    if (mGodMode || mDead)
        return;
    CActor::Kill();
    mDead = true;
    CLogic* logic = CLogic::GetSingleton();
    logic->RunCommand(L"capture-screen");
    logic->SaveGame(logic->GetAutoSavePath(), true, false);
    CPlayerManager::GetSingleton()->SetGodMode(true);
}

namespace {

float RequiredXP(int level)
{
    const CRPGCalc::SLevelDescr* entry =
        CRPGCalc::GetSingleton()->GetLevelDescr(static_cast<unsigned>(std::max(level, 0)));
    return static_cast<float>(entry->mReqXp);
}

} // namespace

int CPlayer::GetLevel() const
{
    const float level = mStats.mBase[Aspects::level];
    return std::isfinite(level) ? static_cast<int>(std::clamp(level, -1e9f, 1e9f)) : 0;
}

float CPlayer::XPRequired() const
{
    return RequiredXP(GetLevel() + 1);
}

float CPlayer::XPPreviouslyRequired() const
{
    return RequiredXP(GetLevel());
}

void CPlayer::XPGained(float xp, bool ignoreSkillPoints, bool silent)
{
    // No level asks for more than the beyond-table experience, so the total needs no more and the loop below
    // ends at the last level of the table.
    const float ceiling = static_cast<float>(CRPGRules::BEYOND_TABLE_XP);
    const float total = mXP + (std::isnan(xp) ? 0.f : xp);
    mXP = std::isnan(total) ? 0.f : std::clamp(total, 0.f, ceiling);
    while (mXP > XPRequired())
        NextLevel(ignoreSkillPoints, silent);
}

void CPlayer::NextLevel(bool ignoreSkillPoints, bool silent)
{
    const int level = GetLevel() + 1;
    mStats.SetBaseAspect(Aspects::level, static_cast<float>(level));
    mStats.SetBaseAspect(Aspects::maxhp, mStats.mBase[Aspects::maxhp] + 5.f);
    if (!ignoreSkillPoints) {
        // The locale text is data: the level goes in through our own substitution, never as a format.
        CLocalizator* locale = CLocalizator::GetSingleton();
        CMessageSystem* messages = CMessageSystem::GetSingleton();
        messages->AddMessage(locale->GetTextf("MSG_LEVEL_UP", level).c_str());
        messages->AddMessage(locale->GetText("MSG_SKILLPOINT_GET").c_str());
        const int points = CRPGCalc::GetSingleton()->GetLevelDescr(static_cast<unsigned>(level))->mSkillPoints;
        mSkillPoints =
            static_cast<int>(std::clamp<long long>(static_cast<long long>(mSkillPoints) + points, 0, 1000000000LL));
    }
    if (!silent)
        PlaySound("level-up");
}
