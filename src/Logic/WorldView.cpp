/*
 * Answers the engine's questions about the world by forwarding each call to the manager that holds
 * the answer: players, current map or game screens. The view keeps no state of its own; it looks
 * the singletons up at every call, so they must exist by then.
 */
#include "Logic/WorldView.h"

#include "Logic/CLogic.h"
#include "Logic/CPlayer.h"
#include "Logic/CPlayerController.h"
#include "Logic/CPlayerManager.h"
#include "Map/CMapManager.h"
#include "Platform/IWorldView.h"

#include <vector>

namespace {

class CWorldView final : public IWorldView
{
public:
    size_t PlayerCount() const override { return CPlayerManager::GetSingleton()->GetPlayerCount(); }

    IPlayerInput* PlayerInput(int number) const override
    {
        CPlayer* player = CPlayerManager::GetSingleton()->GetPlayerByNumber(number);
        return player ? player->GetController() : nullptr;
    }

    // Adds to sum and count without clearing them, so the caller sets their starting values.
    // Numbers with no player are skipped and not counted.
    void AddPlayerPositions(int maxPlayers, Vector2<float>& sum, int& count) const override
    {
        CPlayerManager* players = CPlayerManager::GetSingleton();
        for (int n = 0; n < maxPlayers; ++n)
            if (CPlayer* player = players->GetPlayerByNumber(n)) {
                sum += player->GetPosition();
                ++count;
            }
    }

    // The scene index's root cell covers the whole map.
    bool MapBounds(Rect<float>& bounds) const override
    {
        std::vector<CQuadTreeSceneNode>& nodes = Map::CMapManager::GetSingleton()->GetScene()->GetQuadTreeNodes();
        // With no nodes there is no root cell to read, and bounds keeps what the caller put there.
        if (nodes.empty())
            return false;
        bounds = nodes.front().GetBoundingRect();
        return true;
    }

    void RelabelAbilityKeys(unsigned player) override
    {
        CLogic::GetSingleton()->GetGameScreens()->RelabelAbilityKeys(player);
    }
};

} // namespace

namespace World {

IWorldView& WorldView()
{
    static CWorldView view;
    return view;
}

} // namespace World
