#include "Logic/CPlayerManager.h"

#include "Logic/CPhysicalManager.h"
#include "Logic/CPlayer.h"
#include "Logic/CPhysicalTemplate.h"
#include "Logic/IGameHost.h"
#include "ResourceManager/CResourceManager.h"

#include <cstdio>

CPlayerManager::CPlayerManager()
    : mGoneSubscription(CPlayer::SubscribeGone([this](CPlayer* player) { UnregisterPlayer(player); }))
{
    fprintf(stderr, "CPlayerManager::CPlayerManager()\n");
}

CPlayerManager::~CPlayerManager()
{
    fprintf(stderr, "CPlayerManager::~CPlayerManager()\n");
    CPlayer::UnsubscribeGone(mGoneSubscription);
}

std::string CPlayerManager::GetPlayerFile(unsigned number)
{
    return "data/player/player" + std::to_string(number) + ".xml";
}

CPlayer* CPlayerManager::LoadPlayer(unsigned number)
{
    if (number >= PLAYER_COUNT) {
        fprintf(stderr, "ERROR: CPlayerManager::LoadPlayer: player number %u is not 0 or 1\n", number);
        return nullptr;
    }
    CPhysicalManager* physicals = CPhysicalManager::GetSingleton();
    // The old player leaves the roster when it is gone (at once, or at the end of the pass), or when the new one
    // takes its number: either way its number passes on without a second warning.
    if (CPlayer* old = mRoster.GetPlayerByNumber(static_cast<int>(number))) {
        physicals->GetRegistry().ReleaseId(old);
        physicals->DestroyPhysical(old);
    }
    const std::string file = GetPlayerFile(number);
    CPhysicalTemplate* playerTemplate = System::Resource::CResourceManager::GetSingleton()->GetPhysicalTemplate(file);
    if (!playerTemplate)
        return nullptr;
    CPhysical* physical = playerTemplate->Create(L"player" + std::to_wstring(number));
    CPlayer* player = dynamic_cast<CPlayer*>(physical);
    if (!player) {
        fprintf(stderr, "ERROR: CPlayerManager::LoadPlayer: %s is not a player template\n", file.c_str());
        physicals->DestroyPhysical(physical);
        return nullptr;
    }
    mRoster.RegisterPlayer(player, number);
    // The player's badge is built anew from its images.
    World::IGameHost::Get().PlayerLoaded(number);
    return player;
}
