/*
 * Copies the state of players, boss, map and camera into records the screens own, and passes their
 * requests on to the game and the audio player. HookGameScreens stores the addresses of the
 * file-local functions in the static hooks, through which the screens reach them. The readers look
 * their object up anew on every call and keep nothing between calls.
 */
#include "GameScreenHooks.h"

#include "Audio/CAudioManager.h"
#include "CGame.h"
#include "GUI/Dialogs/CDialogDisplayer.h"
#include "GUI/SGameScreenHooks.h"
#include "Input/CPlayerController.h"
#include "Logic/CActor.h"
#include "Logic/CPlayer.h"
#include "Logic/CPlayerManager.h"
#include "Logic/Quests/CBossManager.h"
#include "Logic/Quests/CDialogGraph.h"
#include "Logic/Stats/CStats.h"
#include "Map/CMap.h"
#include "Map/CMapManager.h"
#include "Rendering/CCamera.h"
#include "ResourceManager/CResourceManager.h"

namespace {

// Tests msSingleton first, so a screen that asks before the player manager exists gets null, which
// the readers report as no player.
CPlayer* Player(unsigned number)
{
    CPlayerManager* players = CPlayerManager::msSingleton;
    return players ? players->GetPlayerByNumber(static_cast<int>(number)) : nullptr;
}

// On false the record is left as it was passed in. A player that is found must have stats and an
// ability performer, for both are used without a test; only the controller may be missing.
bool ReadPlayer(unsigned number, GUI::SHudPlayerState& state)
{
    CPlayer* player = Player(number);
    if (!player)
        return false;
    const CStats* stats = player->GetStats();
    state.mHP = stats->mHP;
    state.mMaxHP = stats->mCurrent[Aspects::maxhp];
    state.mMana = stats->mMana;
    state.mMaxMana = stats->mCurrent[Aspects::maxmana];
    state.mXP = player->GetXP();
    state.mXPPreviouslyRequired = player->XPPreviouslyRequired();
    state.mXPRequired = player->XPRequired();
    state.mSkillPoints = player->mSkillPoints;
    for (unsigned i = 0; i < GUI::SHudPlayerState::IMAGE_COUNT; ++i)
        state.mImages[i] = player->mHudImages[i];
    // Without a controller these four fields keep what the record came in with: the defaults, if
    // it is fresh.
    if (CPlayerController* controller = player->GetController()) {
        state.mSequence = controller->mSequence;
        state.mLastSequence = controller->mLastSequence;
        state.mIdleTime = controller->mIdleTime;
        state.mLastResult = controller->mLastResult;
    }
    state.mPerformerState = player->GetAbilityPerformer()->GetState();
    return true;
}

bool ReadPlayer0Position(Vector2<float>& tiles)
{
    CPlayer* player = Player(0);
    if (!player)
        return false;
    tiles = player->GetPosition();
    return true;
}

bool ReadBoss(GUI::SBossState& state)
{
    CBossManager* bosses = CBossManager::msSingleton;
    CActor* boss = bosses ? bosses->GetBoss() : nullptr;
    if (!boss)
        return false;
    // The address only tells one boss from the next; the health values are copies, so following
    // the fight means reading again.
    state.mIdentity = boss;
    state.mId = boss->GetUniqueId();
    state.mHP = boss->GetStats()->mHP;
    state.mMaxHP = boss->GetStats()->mCurrent[Aspects::maxhp];
    return true;
}

// Without a map the answer is null and exitTiles stays unchanged, so test the pointer before using
// the position.
const void* ReadMap(Vector2<float>& exitTiles)
{
    Map::CMapManager* maps = Map::CMapManager::msSingleton;
    Map::CMap* map = maps ? maps->GetCurrentMap() : nullptr;
    if (map)
        exitTiles = map->GetExitPos();
    return map;
}

Vector2<float> ReadCamera()
{
    CCamera* camera = CCamera::msSingleton;
    return camera ? camera->GetPosition() : Vector2<float>{};
}

void AddListeners(IFrameListener* frames, IKeyListener* keys)
{
    CGame::GetSingleton()->AddFrameListener(frames);
    CGame::GetSingleton()->AddKeyListener(keys);
}

void SetInputSuspended(bool suspended)
{
    CGame::GetSingleton()->mInputSuspended = suspended;
}

void PlaySound(const std::string& name)
{
    // A name for which the registry gives no sound is passed over silently.
    if (System::Resource::CSound* sound = System::Resource::CResourceManager::GetSingleton()->GetSound(name))
        Audio::CAudioManager::GetSingleton()->GetSoundPlayer().Play(sound, {0.f, 0.f});
}

} // namespace

// Only function addresses are stored, so no manager has to exist yet when this runs, and running
// it again stores the same values.
void HookGameScreens()
{
    using Hooks = GUI::SGameScreenHooks;
    Hooks::msReadPlayer = &ReadPlayer;
    Hooks::msReadPlayer0Position = &ReadPlayer0Position;
    Hooks::msReadBoss = &ReadBoss;
    Hooks::msReadMap = &ReadMap;
    Hooks::msReadCamera = &ReadCamera;
    Hooks::msAddListeners = &AddListeners;
    Hooks::msSetInputSuspended = &SetInputSuspended;
    Hooks::msPlaySound = &PlaySound;
    // Quest flags, quest items and the dialogs' quest events come with the quest manager's flags and the
    // player's equipment; until then no flag is defined and the player holds no quest item.
}

bool OpenDialog(CDialogGraph& graph)
{
    // The graph's nodes come with the dialog files' reader; a graph that gives no entry node opens nothing.
    GUI::SDialogView view;
    view.mSource = &graph;
    GUI::SDialogNodeView start;
    start.mType = "start";
    view.mNodes.push_back(start);
    if (view.mNodes[0].mChildren.empty())
        return false;
    GUI::CDialogDisplayer::GetSingleton()->DisplayDialog(&view);
    return true;
}
