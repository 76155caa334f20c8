#pragma once
// Where a game file named by its data path ("data/GUI/menu.xml") is read from: the active mod directory first,
// then the plain path relative to the working directory, then the player's own copy under the user directory
// (what the game wrote where its data directory could not take it: generated maps and their tiles); the archive
// reader adds the packed archive as the last place. The one definition of that order, used by the XML reader, the
// archive reader and the resource loaders. The mod directory is a setting of the game handed down here at start-up (the
// options' mod directory is this same string), so the base never asks a game singleton for it.

#include "Utils/DataFiles.h"

#include <cstdint>
#include <string>
#include <vector>

namespace DataPaths {

// The mod directory with its trailing '/', or empty when no mod is active.
extern std::string modDirectory;

// The user directory with its trailing '/', or empty before the options set it. Only game data paths
// (IsGameDataPath) are looked for there, after the game's own data, so a file there never shadows one of the game.
extern std::string userDirectory;

// The files on disk that may hold the data path, best first: the mod's copy, then the plain path, then the user
// directory's copy. Only existing regular files are listed; a loader that fails on one tries the next.
std::vector<std::string> Candidates(const std::string& name);

// Whether the name is a data path of the game's own files: relative, below "data/", made of plain parts (no
// empty part, no "." or "..", no backslash, no control character). Such a name resolves only inside the data
// directory and the mod's (Candidates); a name from outside input (a saved game) must pass this before it is
// opened, so the file can never pick a path of its own choosing.
bool IsGameDataPath(const std::string& name);

// The places a data file of that name is looked for, in order: the mod's copy, the plain path and the user
// directory's copy (those that apply), whether or not a file is there.
std::vector<std::string> Places(const std::string& name);

// The first candidate, or the empty string when neither the mod nor the plain path holds the file.
std::string FindOnDisk(const std::string& name);

// Reads the whole of the first candidate that reads as a regular file of at most maxBytes (FileUtils::
// ReadRegularFile), opening each place once: a loader that finds and then reads a file would open it twice or
// more. The place read goes to *path when given. False, with *bytes empty, when neither place holds the file.
bool ReadFirst(const std::string& name, std::int64_t maxBytes, std::vector<char>* bytes, std::string* path = nullptr);

// The file whose presence marks a directory as holding the game's data (its "data/" folder).
inline const char* const ROOT_MARKER = DataFiles::CONFIG;

// The directory that holds the game's data folder, so that data paths resolve from it: the working directory
// when it holds the data (the repository's root, a test's own directory), else the installed tree next to the
// program (<prefix>/bin/brannoc finds <prefix>/share/brannoc, wherever the prefix was moved), else the directory
// the build installs the data to. Empty when the working directory is the one to keep, or when none of them holds
// the data: the game then reports the missing files as they are asked for.
std::string FindDataRoot(const std::string& workingDir, const std::string& executablePath,
                         const std::string& installedRoot);

} // namespace DataPaths
