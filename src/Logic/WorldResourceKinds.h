#pragma once
// What the world lends the engine's resource registry, which cannot name it: the registry's kinds of the world (maps,
// abilities, and one kind of object template for each value of a template file's "type" element), which the registry
// then makes and recognises without naming their classes. The game's composition root registers them when the
// program starts (GameServices::InstallInterfaces), before anything is loaded.

namespace World {

// Registering again registers the same kinds again, which changes nothing.
void RegisterResourceKinds();

} // namespace World
