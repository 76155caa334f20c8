#pragma once
// The console commands of the audio players: "play-music" and "stop-music" (one music resource),
// "play-sound" (one sound effect, through the sound player's groups) and "load-playlist" (a playlist file for
// the music player). The start-up script starts the menu music with them; boss fights load their playlist.
// The audio manager registers the table when it is built, before the start-up script runs.

#include "Commands/CCommands.h"

#include <string>
#include <vector>

// Ended by an entry whose name is null.
extern const CCommands::SCommandPair MediaCommands[];

void CommandPlayMusic(unsigned long count, const std::vector<std::wstring>& words);
void CommandStopMusic(unsigned long count, const std::vector<std::wstring>& words);
void CommandPlaySound(unsigned long count, const std::vector<std::wstring>& words);
void CommandLoadPlaylist(unsigned long count, const std::vector<std::wstring>& words);
