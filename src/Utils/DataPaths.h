#pragma once
// Where a game file named by its data path ("data/GUI/menu.xml") is read from: the active mod directory first,
// then the plain path relative to the working directory; the archive reader adds the packed archive as the last
// place. The one definition of that order, used by the XML reader, the archive reader and the resource loaders.
// The mod directory is a setting of the game handed down here at start-up (the options' mod directory is this
// same string), so the base never asks a game singleton for it.

#include <string>
#include <vector>

namespace DataPaths {

// The mod directory with its trailing '/', or empty when no mod is active.
extern std::string modDirectory;

// The files on disk that may hold the data path, best first: the mod's copy, then the plain path. Only existing
// regular files are listed; a loader that fails on one tries the next.
std::vector<std::string> Candidates(const std::string& name);

// The first candidate, or the empty string when neither the mod nor the plain path holds the file.
std::string FindOnDisk(const std::string& name);

} // namespace DataPaths
