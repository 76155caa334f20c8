#pragma once
// Keeps the system's software graphics driver loaded for the rest of the process. The window library unloads the
// driver whenever its last graphics context goes, which programs without a window of their own (the test suite,
// the fuzz replays) do many times; the driver keeps a block it allocated when loaded in its own globals, so the
// leak checker, run after the driver's pages are gone, reports that block as lost. The test program and the
// replay driver call it once when they start; the game keeps its window's context and never needs it.

namespace Platform {

// Loads the driver now, never to be unloaded; does nothing where the driver is not found.
void KeepGraphicsDriverLoaded();

} // namespace Platform
