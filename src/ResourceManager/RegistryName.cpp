/*
 * Splits the path at its slashes, keeps the surviving parts on a stack and joins them again; a
 * name with nothing to fold comes back unchanged.
 */
#include "ResourceManager/RegistryName.h"

#include <utility>
#include <vector>

namespace System::Resource {

std::string RegistryName(const std::string& name)
{
    // Most names are plain already.
    if (name.find("/.") == std::string::npos && name.find("//") == std::string::npos && name.compare(0, 2, "./") != 0)
        return name;
    // An empty name has already returned above, so there is a first character to read.
    const bool absolute = name[0] == '/';
    const bool folder = name.size() > 1 && name.back() == '/';
    std::vector<std::string> parts;
    for (size_t start = 0; start <= name.size();) {
        size_t end = name.find('/', start);
        if (end == std::string::npos)
            end = name.size();
        std::string part = name.substr(start, end - start);
        start = end + 1;
        if (part.empty() || part == ".")
            continue;
        if (part == "..") {
            // For "a/../../b" the first ".." pops "a", the second finds the stack empty and stays,
            // giving "../b"; "/../b" drops it and gives "/b".
            if (!parts.empty() && parts.back() != "..") {
                parts.pop_back();
                continue;
            }
            if (absolute)
                continue;
        }
        parts.push_back(std::move(part));
    }
    std::string plain = absolute ? "/" : "";
    for (size_t i = 0; i < parts.size(); ++i)
        plain += (i > 0 ? "/" : "") + parts[i];
    if (folder && !parts.empty())
        plain += '/';
    return plain.empty() ? std::string(".") : plain;
}

} // namespace System::Resource
