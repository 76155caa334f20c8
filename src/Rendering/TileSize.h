#pragma once
// The one tile size: the world speaks in tiles, the screen in pixels, and every conversion between the two (the
// camera, drawables, particles, effects, debug shapes, the mouse) multiplies or divides by this.

constexpr float TILE_SIZE = 64.f;
