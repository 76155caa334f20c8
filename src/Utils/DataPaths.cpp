#include "Utils/DataPaths.h"

#include "Utils/FileUtils.h"

namespace DataPaths {

std::string modDirectory;

std::vector<std::string> Candidates(const std::string& name)
{
    std::vector<std::string> found;
    if (name.empty())
        return found;
    if (!modDirectory.empty() && FileUtils::IsFileExists(modDirectory + name))
        found.push_back(modDirectory + name);
    if (FileUtils::IsFileExists(name))
        found.push_back(name);
    return found;
}

std::string FindOnDisk(const std::string& name)
{
    std::vector<std::string> found = Candidates(name);
    return found.empty() ? std::string() : found.front();
}

} // namespace DataPaths
