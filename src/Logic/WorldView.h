#pragma once
// The world's side of the engine's view of it (Platform/IWorldView.h): the players as the player manager numbers
// them, their controllers and positions, the current map's bounds, and the relabelling of the abilities windows the
// game screens hold. The game's composition root installs it when the program starts; the engine asks it, never
// the world's classes.

class IWorldView;

namespace World {

// The implementation of the engine's view; it lives as long as the program.
IWorldView& WorldView();

} // namespace World
