#pragma once
// What the menus' options, key-binding, bestiary and achievements screens and the save and load screen ask of
// the game: the menus live in the engine and cannot see the options, the game flow or the world, so the game
// object fills these services in once it has made the logic. Saving into a slot and loading one wait for the
// save system; until it is there the screen lists what the user directory holds and reports that nothing was
// saved or loaded. The menus' ways out (a new game, a saved game, the exit, the editor button, the last menu closed)
// go through here too, so that a menu shown over the map editor leaves it only after the editor's question.

namespace GUI {
struct SMenuServices;
}

class CMenuHooks
{
public:
    // Fills the options, key-binding, list and save services of the menus, and the ways out of the map editor.
    static void Fill(GUI::SMenuServices& services);
};
