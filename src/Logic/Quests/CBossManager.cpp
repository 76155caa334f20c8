/*
 * Tests each frame whether a player has come near a traced enemy and, if so, makes that enemy the
 * current boss. Trace fills the list, FrameStarted finds the enemies by id and hands the first one
 * in reach to StartTracedFight, which ends by setting mBoss. While mBoss is set FrameStarted tests
 * nothing, so no trace can interrupt a running fight.
 */
#include "Logic/Quests/CBossManager.h"

#include "Audio/CAudioManager.h"
#include "Audio/CPlayList.h"
#include "Logic/AI/CAISchemeManager.h"
#include "Logic/AI/CActorAI.h"
#include "Logic/CEnemy.h"
#include "Logic/CPhysicalManager.h"
#include "Logic/CPlayer.h"
#include "Logic/CPlayerManager.h"
#include "Utils/StringUtils.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr int MAX_PLAYERS = 2;

} // namespace

CActor* CBossManager::GetBoss() const
{
    // The downcast is unchecked: it holds because mBoss is set only by SetBoss and StartBossFight,
    // which take an actor or an enemy.
    return static_cast<CActor*>(mBoss.Get());
}

void CBossManager::SetBoss(CActor* boss)
{
    mBoss = boss;
}

void CBossManager::EnemyDied(CEnemy* enemy)
{
    ++mReportCount;
    if (!enemy || mBoss.Get() != static_cast<CPhysical*>(enemy))
        return;
    // The fight's music plays on: the next map's own playlist takes over from it.
    StopBossFight();
    const std::wstring& id = enemy->GetUniqueId();
    for (auto traced = mTraced.begin(); traced != mTraced.end(); ++traced) {
        if (traced->mId == id) {
            // The erase invalidates the iterator, so the loop has to end here.
            mTraced.erase(traced);
            break;
        }
    }
}

void CBossManager::StartBossFight(CEnemy* enemy)
{
    mBoss = enemy;
}

void CBossManager::Trace(const std::wstring& id, const std::string& ai, float radius, const std::string& playlist)
{
    // The id is not looked up here, so a trace can be made before its enemy exists.
    mTraced.push_back({id, ai, radius, playlist});
}

void CBossManager::Clear()
{
    StopBossFight();
    mTraced.clear();
    mReportedBadIds.clear();
}

std::string CBossManager::SerializeLivingBosses() const
{
    std::string out;
    // A trace stays in the list while its fight runs, so a boss being fought is written too.
    for (const STraced& traced : mTraced)
        out += "set-boss " + StringUtils::ConvertToString(traced.mId) + " " + traced.mAI + " " +
               StringUtils::ToString(traced.mRadius) + " " + traced.mPlaylist + "\n";
    return out;
}

bool CBossManager::FramesDuringPause(EPauseVariant variant)
{
    return variant == PV_INPUT_SUSPENDED;
}

void CBossManager::FrameStarted(float)
{
    if (mBoss || mTraced.empty())
        return;
    CPlayerManager* players = CPlayerManager::GetSingleton();
    // By index and by copy: starting a fight may change the list.
    for (size_t i = 0; i < mTraced.size(); ++i) {
        const STraced traced = mTraced[i];
        auto* enemy = dynamic_cast<CEnemy*>(CPhysicalManager::GetSingleton()->GetPhysicalById(traced.mId));
        if (!enemy) {
            if (mReportedBadIds.insert(traced.mId).second)
                fprintf(stderr, "error @ CBossManager::FrameStarted: Bad boss ID: %ls!\n", traced.mId.c_str());
            continue;
        }
        // An id that names an enemy again can be reported anew if it later goes missing.
        mReportedBadIds.erase(traced.mId);
        if (!players)
            continue;
        for (int n = 0; n < MAX_PLAYERS; ++n) {
            const CPlayer* player = players->GetPlayerByNumber(n);
            if (!player)
                continue;
            const float dx = player->GetPosition().x - enemy->GetPosition().x;
            const float dy = player->GetPosition().y - enemy->GetPosition().y;
            // The distance is flat, height left out: with a radius of 5, a player 3 and 4 away
            // along the axes is at exactly 5 and does not start the fight.
            if (std::sqrt(dx * dx + dy * dy) < traced.mRadius) {
                StartTracedFight(traced, enemy);
                return;
            }
        }
    }
}

void CBossManager::StartTracedFight(const STraced& traced, CEnemy* enemy)
{
    // The operations themselves, not console lines built from data.
    if (!traced.mPlaylist.empty()) {
        // An empty playlist leaves the music as it is. A playlist or scheme that cannot be found
        // is only reported, and the fight starts all the same.
        Audio::CPlayList list;
        if (list.Load(StringUtils::WidenBytes(traced.mPlaylist)))
            Audio::CAudioManager::GetSingleton()->GetMusicPlayer().SetPlayList(list);
        else
            fprintf(stderr, "error @ CBossManager: cannot load the boss playlist %s\n", traced.mPlaylist.c_str());
    }
    if (!traced.mAI.empty()) {
        CAIScheme* scheme = CAISchemeManager::GetSingleton()->GetScheme(StringUtils::WidenBytes(traced.mAI));
        if (scheme && enemy->GetAI())
            enemy->GetAI()->SetScheme(scheme, 1);
        else
            fprintf(stderr, "error @ CBossManager: scheme %s not found\n", traced.mAI.c_str());
    }
    StartBossFight(enemy);
}
