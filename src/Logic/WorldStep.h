#pragma once
// The world's own part of a logic step: every physical updates (moves, thinks, ticks its applied effects), then
// the collision pass resolves what touches, all inside one pass of the physical registry, so that what the step
// destroys or loads waits for its end. The game's logic controller runs it in every step the input is not held;
// the world's tests run it by hand, without the game.

namespace World {

void StepPhysicals(float dt);
// A step in which the world's logic is held (the map editor, a dialog): every physical's looks keep up with what
// it is (a door shows its state, an outlined region its square), and nothing else happens.
void StepLooks(float dt);

} // namespace World
