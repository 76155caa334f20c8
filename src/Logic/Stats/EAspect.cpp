#include "Logic/Stats/EAspect.h"

#include <cstdio>

namespace Aspects {

const wchar_t* const aspectNames[aspectCount] = {
    L"",           L"level",     L"scale",           L"radius",       L"mass",         L"strength",  L"speed",
    L"turnspeed",  L"maxhp",     L"maxmana",         L"manaregen",    L"intelligence", L"willpower", L"physresist",
    L"fireresist", L"iceresist", L"lightningresist", L"poisonresist",
};

} // namespace Aspects

EAspect parseAspect(const std::wstring& name)
{
    // Slot 0 is never matched: an empty name is simply no aspect.
    for (int i = 1; i < Aspects::aspectCount; ++i)
        if (name == Aspects::aspectNames[i])
            return static_cast<EAspect>(1 << (i - 1));
    if (!name.empty())
        fprintf(stderr, "Failed to parse aspect: %ls. Returning noAspect\n", name.c_str());
    return Aspects::noAspect;
}

EAspect readAspect(const CXml& xml, CXml::Node* node, const std::string& attribute)
{
    const std::string text = xml.GetString(node, attribute);
    std::wstring wide;
    wide.reserve(text.size());
    for (const char c : text)
        wide.push_back(static_cast<wchar_t>(static_cast<unsigned char>(c)));
    return parseAspect(wide);
}

EAspect readAspect(const CXml& xml, const std::string& child, const std::string& attribute)
{
    CXml::Node* node = xml.ChildOrRoot(child);
    return node ? readAspect(xml, node, attribute) : Aspects::noAspect;
}
