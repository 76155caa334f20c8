#pragma once
// How the map and the logic print a line the player should see (a map that does not load, an unknown
// achievement): formatted as the console formats, then handed to the engine's console output
// (Platform/IConsoleOutput), which the game answers with its console. The world names no console, so a test of
// the world installs an output of its own and reads what was printed without making the console.

namespace Map {

// A wide printf format with its arguments. Text from data or the user goes in as an argument ("%ls"), never as
// the format.
void WorldPrintf(const wchar_t* format, ...);

} // namespace Map
