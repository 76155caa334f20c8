#pragma once
// File utilities: whether a data file exists and how large it is, asked before a file is read. Free functions
// with no state; called by the program entry (a mod's "mod-info.xml"), the XML reader (mod directory first), the
// archive reader, the map generator and the menus.

#include <cstdint>
#include <string>
#include <vector>

namespace FileUtils {

// True when the path names a regular file that can be opened for reading. A directory also opens for reading on
// Linux, so it is refused explicitly: a directory named like a data file must not pass for one.
bool IsFileExists(const std::string& path);

// The size in bytes of a regular readable file, or 0 when there is none. 64-bit: archives pass 2 GiB.
std::int64_t GetFileSize(const std::string& path);

// Reads the whole of a regular file of at most maxBytes into *bytes. The file is opened without blocking (a named
// pipe in its place gives no wait) and anything but a regular file is refused, as is a file larger than the cap
// (a device such as /dev/zero would otherwise be read until memory runs out). On failure *bytes is left empty
// and the reason, in the system's words where it has some, goes to *error when given.
bool ReadRegularFile(const std::string& path, std::int64_t maxBytes, std::vector<char>* bytes,
                     std::string* error = nullptr);

// Why a file the player names may not be written at the path: it names a folder, a symbolic link (which the
// writer's rename would replace by a file) or anything else that is no regular file. Empty when it may be written
// (a regular file, or nothing yet).
std::string RefusedWriteTarget(const std::string& path);

} // namespace FileUtils
