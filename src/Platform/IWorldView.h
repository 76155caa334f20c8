#pragma once
// What the engine asks of the world that lives above it: the players as the world numbers them (how many numbers
// there are, each one's input, where they stand) and the current map's bounds, which the camera follows and keeps
// the view inside, and the input handler drives; and the relabelling of a player's abilities window, which the key
// maps ask for when a player's current map changes. The world implements it (Logic/WorldView.cpp) and the game's
// composition root installs it when the program starts (GameServices::InstallInterfaces). Until then, and for a
// program that never installs it, the view answers that there is no world: no players, no map, nothing to relabel.
// Nobody owns anything through it.

#include "Utils/Rect.h"
#include "Utils/Vector2.h"

#include <cstddef>

class IPlayerInput;

class IWorldView
{
public:
    // The installed view, or the one that answers no world.
    static IWorldView& Get();
    // Null puts back the view of no world. The installed view lives until the program ends.
    static void Install(IWorldView* view);

    // How many player numbers there are, and the input of the player of a number (null for a free number or a
    // player without a controller).
    virtual size_t PlayerCount() const = 0;
    virtual IPlayerInput* PlayerInput(int number) const = 0;
    // Adds the position (tiles) of every present player numbered below maxPlayers to sum, counting them.
    virtual void AddPlayerPositions(int maxPlayers, Vector2<float>& sum, int& count) const = 0;
    // The current map's bounds in tiles; false without a map.
    virtual bool MapBounds(Rect<float>& bounds) const = 0;
    // Has the player's abilities window relabel its keys, when it has been built.
    virtual void RelabelAbilityKeys(unsigned player) = 0;

protected:
    ~IWorldView() = default;
};
