#pragma once
// What the menus' options, key-binding, bestiary and achievements screens and the save and load screen ask of
// the game: the menus live in the engine and cannot see the options, the game flow or the world, so the game
// object fills these services in once it has made the logic. Saving into a slot and loading one wait for the
// save system; until it is there the screen lists what the user directory holds and reports that nothing was
// saved or loaded.

namespace GUI {
struct SMenuServices;
}

class CMenuHooks
{
public:
    // Fills the options, key-binding, list and save services of the menus.
    static void Fill(GUI::SMenuServices& services);
};
