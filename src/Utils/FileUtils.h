#pragma once
// File utilities: whether a data file exists and how large it is, asked before a file is read. Free functions
// with no state; called by the program entry (a mod's "mod-info.xml"), the XML reader (mod directory first), the
// archive reader, the map generator and the menus.

#include <cstdint>
#include <string>

namespace FileUtils {

// True when the path names a regular file that can be opened for reading. A directory also opens for reading on
// Linux, so it is refused explicitly: a directory named like a data file must not pass for one.
bool IsFileExists(const std::string& path);

// The size in bytes of a regular readable file, or 0 when there is none. 64-bit: archives pass 2 GiB.
std::int64_t GetFileSize(const std::string& path);

} // namespace FileUtils
