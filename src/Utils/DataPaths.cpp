/*
 * Turns a data path into file locations by putting the mod and user directories in front of it as
 * plain text. Both directories are shared globals, read afresh on each call, so a change affects
 * the next lookup. Candidates and FindOnDisk probe the disk for existing files, while Places lists
 * locations unprobed, so that ReadFirst can open each just once. FindDataRoot stands apart and
 * uses neither global.
 */
#include "Utils/DataPaths.h"

#include "Utils/FileUtils.h"

#include <boost/filesystem.hpp>

namespace DataPaths {

std::string modDirectory;
std::string userDirectory;

namespace {

// The user directory's copy of a game data path, or empty when the name is no such path or there is no user
// directory.
std::string UserCopy(const std::string& name)
{
    return userDirectory.empty() || !IsGameDataPath(name) ? std::string() : userDirectory + name;
}

} // namespace

std::vector<std::string> Candidates(const std::string& name)
{
    std::vector<std::string> found;
    if (name.empty())
        return found;
    if (!modDirectory.empty() && FileUtils::IsFileExists(modDirectory + name))
        found.push_back(modDirectory + name);
    if (FileUtils::IsFileExists(name))
        found.push_back(name);
    const std::string user = UserCopy(name);
    if (!user.empty() && FileUtils::IsFileExists(user))
        found.push_back(user);
    return found;
}

bool IsGameDataPath(const std::string& name)
{
    // The length cap bounds the walk below; a name shorter than the prefix simply compares
    // unequal.
    constexpr size_t LONGEST = 1024;
    if (name.size() > LONGEST || name.compare(0, 5, "data/") != 0)
        return false;
    size_t start = 0;
    // The bound includes the end of the name so that a trailing slash is caught: for "data/maps/"
    // start reaches 10, the size, and the empty last part is refused.
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos)
            end = name.size();
        const std::string part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..")
            return false;
        // Unsigned, because bytes of UTF-8 names above 0x7f could be negative as plain char and be
        // refused as control characters.
        for (unsigned char c : part)
            if (c < 0x20 || c == 0x7f || c == '\\')
                return false;
        start = end + 1;
    }
    return true;
}

std::string FindOnDisk(const std::string& name)
{
    std::vector<std::string> found = Candidates(name);
    return found.empty() ? std::string() : found.front();
}

std::vector<std::string> Places(const std::string& name)
{
    std::vector<std::string> places;
    if (name.empty())
        return places;
    if (!modDirectory.empty())
        places.push_back(modDirectory + name);
    places.push_back(name);
    if (std::string user = UserCopy(name); !user.empty())
        places.push_back(user);
    return places;
}

bool ReadFirst(const std::string& name, std::int64_t maxBytes, std::vector<char>* bytes, std::string* path)
{
    bytes->clear();
    for (const std::string& place : Places(name)) {
        // A place that is missing, too large or unreadable is passed over alike, and the failed
        // read leaves the buffer empty for the next one.
        if (!FileUtils::ReadRegularFile(place, maxBytes, bytes))
            continue;
        if (path)
            *path = place;
        return true;
    }
    return false;
}

std::string FindDataRoot(const std::string& workingDir, const std::string& executablePath,
                         const std::string& installedRoot)
{
    namespace fs = boost::filesystem;
    // An empty directory must not count: joined with the marker it would test the working
    // directory again.
    const auto holdsData = [](const fs::path& dir) {
        return !dir.empty() && FileUtils::IsFileExists((dir / ROOT_MARKER).string());
    };
    if (holdsData(workingDir))
        return std::string();
    // Relative to the program first: a tree installed under another prefix than the one it was built for (a
    // scratch prefix, a moved or unpacked tree) must not pick up some other installed copy's data.
    fs::path nextToProgram;
    if (!executablePath.empty())
        nextToProgram = fs::path(executablePath).parent_path().parent_path() / "share" / "brannoc";
    for (const fs::path& dir : {nextToProgram, fs::path(installedRoot)}) {
        if (holdsData(dir)) {
            // With an error code canonical does not throw; if it fails, the directory is returned
            // as it was built.
            boost::system::error_code error;
            const fs::path canonical = fs::canonical(dir, error);
            return (error ? dir : canonical).string();
        }
    }
    return std::string();
}

} // namespace DataPaths
