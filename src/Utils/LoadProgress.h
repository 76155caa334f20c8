#pragma once
// Keeps the game answering while a long load runs in its one thread (a map of a million tiles takes seconds): the
// loops of a load call Tick often, and Tick hands over to the game's hook at most every interval, where the game
// reads the window's events (so the desktop does not take it for hung) and draws the loading screen. Begin and
// End bracket one load; End tells the game when the hook ran, so it can take the loading screen down again.
//
// A plain namespace of the base layer: the map and resource loaders below the game call it without knowing the
// game. Nothing happens without a hook (tests, tools).

#include <chrono>

namespace LoadProgress {

// Called from inside a load at most every msInterval; null for none.
inline void (*msKeepAlive)() = nullptr;
// Called by End when msKeepAlive ran during the load; null for none.
inline void (*msFinished)() = nullptr;
inline std::chrono::steady_clock::duration msInterval = std::chrono::milliseconds(100);

// A load starts; nested loads count as one.
void Begin();
// Cheap: looks at the clock every few hundred calls.
void Tick();
// The load ends.
void End();

// Begin and End for a scope.
class CScope
{
public:
    CScope() { Begin(); }
    ~CScope() { End(); }
    CScope(const CScope&) = delete;
    CScope& operator=(const CScope&) = delete;
};

} // namespace LoadProgress
