#pragma once
// File utilities: existence and size of files.

#include <string>

namespace FileUtils {

// True only for an existing regular file.
bool IsFileExists(const std::string& path);

} // namespace FileUtils
