#pragma once
// Where map files are read and written. "load-map" reads a name without '/' from "data/maps/" and any other path
// as given; the writers ("save-map", "save-empty-map", "generate-random-map" and the generator's blended tiles)
// write a path as given, relative to the game's data directory, unless that directory cannot take it (an
// installed game under a read-only prefix): then the same path goes under the user directory, where the data
// lookup (DataPaths) finds game data paths after the game's own. A writer never replaces a folder or a symbolic
// link.
//
// Free functions without state; the map commands and the random map generator call them. The user directory is
// the one the options hand to DataPaths.

#include <string>

namespace Map::MapFiles {

// The map file "load-map" and "preload-map" read for a word: a name without '/' lies in "data/maps/".
std::string MapFileOf(const std::string& word);

// The one name a map file goes by wherever a map is looked up or compared by its file: the name the resource
// registry keeps the map under, so that "./rnd1.xml", "rnd1.xml" and "maps/../rnd1.xml" are one map. A path, not
// a "load-map" word: a name without '/' here is a file of the working directory (LoadWordOf gives the word).
std::string NormalisedMapFile(const std::string& path);

// The word "load-map" reads the map file of that path by, without asking the disk: a file directly in
// "data/maps/" by its bare name, any other file without a folder as "./" and its name, the rest as they stand.
std::string LoadWordOf(const std::string& path);

// The word "load-map" and a saved game's "preload-map" read as that very map file (a map's file name as the
// registry keeps it, "./" folded away): a name without '/' lies in the game's folder, not in "data/maps/", so it
// gets "./" again; any other name stands as it is.
std::string WordOf(const std::string& file);

// Whether a saved game may name that map file (MapFileOf of its word): a game data path, or a plain file name in
// the game's folder ("./NAME", where a bare name given to the generator or "save-map" is written). Both resolve
// only among the game's own files and the mod's, never at a path of the save's choosing.
bool MayBeSaved(const std::string& file);

// Where a file of that path is written: the path itself, or, for a relative path whose folder the working
// directory cannot take, the same path under the user directory.
std::string WritePlace(const std::string& path);
// The same for a folder that files are written into.
std::string WriteFolder(const std::string& folder);

// Why no map may be written at the path: it names a folder or a symbolic link (or something else that is no
// regular file). Empty when a map may be written there.
std::string RefusedTarget(const std::string& path);

// Makes the folders above a file placed under the user directory; false, with the reason, when that fails.
// Places outside the user directory are left to the writer (a missing folder there is the writer's error).
bool MakeUserFolders(const std::string& place, std::string* error);

// The word that makes "load-map" read the file at place (a place a writer answered): the shortest form that
// finds that very file, else its absolute path.
std::string LoadWordFor(const std::string& place);

// The absolute form of a place, for messages.
std::string Shown(const std::string& place);

} // namespace Map::MapFiles
