#pragma once
// What the world tells the game flow above it (the logic controller, CLogic) and asks of it, so that the world
// never asks whether the game flow exists: a player killed (the game takes the death's picture and save), a killed
// player gone (the game-over countdown starts), a player loaded or an ability key sequence tried (the HUD badges
// follow at once), whether the map editor is open, and showing the HUD once a map is current. The logic controller
// fills these when it is made and lives for good; a world without the game (a test) leaves them empty, and an empty
// hook does nothing and reads as "not editing".

#include <functional>

namespace World {

struct SGameFlowHooks
{
    std::function<void()> mPlayerKilled;
    std::function<void()> mKilledPlayerGone;
    std::function<void(unsigned number)> mPlayerLoaded;
    std::function<void()> mAbilityKeysTried;
    std::function<bool()> mIsEditing;
    std::function<void()> mShowHud;
};

inline SGameFlowHooks& GameFlow()
{
    static SGameFlowHooks hooks;
    return hooks;
}

} // namespace World
