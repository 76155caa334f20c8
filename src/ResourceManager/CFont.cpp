#include "ResourceManager/CFont.h"

#include "ResourceManager/CResourceManager.h"
#include "Utils/DataPaths.h"

#include <cstdlib>

namespace System::Resource {

namespace {

// A decimal size at the start of the text, or the fallback when the text does not start with a number.
long ReadSize(const std::string& text, long fallback)
{
    const char* begin = text.c_str();
    char* end = nullptr;
    const long value = strtol(begin, &end, 10);
    return end == begin ? fallback : value;
}

} // namespace

bool CFont::Load(std::map<std::string, std::string>& params)
{
    long size = DEFAULT_CHAR_SIZE;
    std::string& name = params["name"];
    const size_t colon = name.rfind(':');
    if (colon == std::string::npos) {
        if (params.find("charsize") != params.end())
            size = ReadSize(params["charsize"], size);
    } else {
        size = ReadSize(name.substr(colon + 1), size);
        name = name.substr(0, colon);
    }
    mCharSize = size > 0 ? static_cast<unsigned>(size) : 1;

    // One face per file: a font already loaded at another size is shared (the window library counts the users of
    // a face), so each size does not read and parse the file again.
    for (const auto& [id, resource] : CResourceManager::GetSingleton()->mResources)
        if (auto* font = dynamic_cast<CFont*>(resource); font && font->mFile == name) {
            static_cast<sf::Font&>(*this) = *font;
            mFile = name;
            return true;
        }
    for (const std::string& path : DataPaths::Candidates(name))
        if (loadFromFile(path)) {
            mFile = name;
            return true;
        }
    return false;
}

} // namespace System::Resource
