#include "Map/MapFiles.h"

#include "ResourceManager/RegistryName.h"
#include "Utils/DataFiles.h"
#include "Utils/DataPaths.h"

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace Map::MapFiles {

namespace {

namespace fs = std::filesystem;

const char* const MAPS_FOLDER = DataFiles::MAPS_FOLDER;

// Whether files can be made in the folder: the nearest folder that exists on the way up may be written to.
bool CanWriteIn(const fs::path& folder)
{
    std::error_code error;
    fs::path at = folder.empty() ? fs::path(".") : folder;
    while (!fs::exists(at, error)) {
        if (!at.has_parent_path() || at.parent_path() == at)
            return true;
        at = at.parent_path();
        if (at.empty())
            at = ".";
    }
    // Tried by making a file there: access() answers yes to the administrator for a folder whose mode forbids
    // writing, and the game's read-only data would be written to.
    std::string probe = (at / ".brannoc-write-test-XXXXXX").string();
    const int fd = mkstemp(probe.data());
    if (fd < 0)
        return false;
    close(fd);
    unlink(probe.c_str());
    return true;
}

// A relative path that stays below the folder it is taken in.
bool StaysBelow(const fs::path& path)
{
    const fs::path normal = path.lexically_normal();
    return !normal.empty() && normal.is_relative() && *normal.begin() != "..";
}

std::string UnderUser(const fs::path& path)
{
    return DataPaths::userDirectory + path.lexically_normal().string();
}

bool Redirected(const fs::path& path, const fs::path& folder)
{
    return !DataPaths::userDirectory.empty() && path.is_relative() && StaysBelow(path) && !CanWriteIn(folder);
}

} // namespace

std::string MapFileOf(const std::string& word)
{
    return word.find('/') == std::string::npos ? MAPS_FOLDER + word : word;
}

std::string NormalisedMapFile(const std::string& path)
{
    return System::Resource::RegistryName(path);
}

std::string LoadWordOf(const std::string& path)
{
    const std::string file = NormalisedMapFile(path);
    const std::string folder = MAPS_FOLDER;
    if (file.compare(0, folder.size(), folder) == 0 && file.size() > folder.size() &&
        file.find('/', folder.size()) == std::string::npos)
        return file.substr(folder.size());
    return WordOf(file);
}

std::string WordOf(const std::string& file)
{
    return file.find('/') == std::string::npos ? "./" + file : file;
}

bool MayBeSaved(const std::string& file)
{
    if (DataPaths::IsGameDataPath(file))
        return true;
    // "./NAME": one plain part, which no "..", folder or control character can lead outside the game's folder.
    if (file.compare(0, 2, "./") != 0)
        return false;
    const std::string name = file.substr(2);
    return !name.empty() && DataPaths::IsGameDataPath(std::string("data/") + name) &&
           name.find('/') == std::string::npos;
}

std::string WritePlace(const std::string& path)
{
    const fs::path p(path);
    return Redirected(p, p.parent_path()) ? UnderUser(p) : path;
}

std::string WriteFolder(const std::string& folder)
{
    const fs::path p(folder);
    return Redirected(p, p) ? UnderUser(p) : folder;
}

std::string RefusedTarget(const std::string& path)
{
    if (path.empty())
        return "no file is named";
    if (path.back() == '/')
        return "the path names a folder";
    std::error_code error;
    const fs::file_status status = fs::symlink_status(path, error);
    if (status.type() == fs::file_type::not_found)
        return std::string();
    if (error)
        return error.message();
    if (status.type() == fs::file_type::symlink)
        return "it is a symbolic link, which a map never replaces";
    if (status.type() == fs::file_type::directory)
        return "it is a folder";
    if (status.type() != fs::file_type::regular)
        return "it is not a regular file";
    return std::string();
}

bool MakeUserFolders(const std::string& place, std::string* error)
{
    const std::string& user = DataPaths::userDirectory;
    if (user.empty() || place.compare(0, user.size(), user) != 0)
        return true;
    std::error_code ec;
    fs::create_directories(fs::path(place).parent_path(), ec);
    if (ec && error)
        *error = ec.message();
    return !ec;
}

std::string LoadWordFor(const std::string& place)
{
    std::error_code error;
    const fs::path absolute = fs::absolute(place, error);
    // The name the place has among the data: below the user directory, or below the working directory.
    fs::path name;
    const std::string& user = DataPaths::userDirectory;
    if (!user.empty() && place.compare(0, user.size(), user) == 0)
        name = fs::path(place.substr(user.size())).lexically_normal();
    else if (fs::path(place).is_relative())
        name = fs::path(place).lexically_normal();
    else
        name = absolute.lexically_relative(fs::current_path(error));
    std::string word;
    if (StaysBelow(name)) {
        const std::string text = name.generic_string();
        if (text.compare(0, std::string(MAPS_FOLDER).size(), MAPS_FOLDER) == 0 &&
            text.find('/', std::string(MAPS_FOLDER).size()) == std::string::npos)
            word = text.substr(std::string(MAPS_FOLDER).size());
        else
            word = text.find('/') == std::string::npos ? "./" + text : text;
        const std::string found = DataPaths::FindOnDisk(MapFileOf(word));
        if (!found.empty() && fs::equivalent(found, place, error))
            return word;
    }
    return absolute.lexically_normal().string();
}

std::string Shown(const std::string& place)
{
    std::error_code error;
    const fs::path absolute = fs::absolute(place, error);
    return error ? place : absolute.lexically_normal().string();
}

} // namespace Map::MapFiles
