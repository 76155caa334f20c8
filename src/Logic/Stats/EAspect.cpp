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
