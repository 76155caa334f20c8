#pragma once
// What the world lends the engine's resource registry and the mouse caster, which cannot name it: the registry's
// kinds of the world (maps, abilities, and one kind of object template for each value of a template file's "type"
// element), which the registry then makes and recognises without naming their classes, and whether the game is
// being played. The game's composition root calls it when the program starts (GameServices::InstallEngineView),
// before anything is loaded.

namespace World {

// Registering again registers the same kinds again, which changes nothing.
void InstallEngineHooks();

} // namespace World
