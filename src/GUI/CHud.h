#pragma once
// A player's heads-up display: hit points, mana, experience and the key sequence being entered. Owned by the
// in-game screen set and reached through CLogic::GetHud; the player controller refreshes both HUDs right after
// it performs a key sequence. The widgets come with the in-game screens.

namespace GUI {

class CHud
{
public:
    virtual ~CHud() = default;
    virtual void Update(float) {}
};

} // namespace GUI
