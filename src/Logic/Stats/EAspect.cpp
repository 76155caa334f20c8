/*
 * Translates between aspect bits and their text names by searching one name table, where slot i
 * stands for bit i - 1. The readers for data files fetch an attribute, widen it and hand it to
 * parseAspect, and parseModifiers does the same with each word of a list that is not a flag.
 * Unknown text yields noAspect, which is 0 and so adds nothing to a set of bits.
 */
#include "Logic/Stats/EAspect.h"

#include "Utils/StringUtils.h"

#include <cstdio>

namespace Aspects {

const wchar_t* const aspectNames[aspectCount] = {
    L"",           L"level",     L"scale",           L"radius",       L"mass",         L"strength",  L"speed",
    L"turnspeed",  L"maxhp",     L"maxmana",         L"manaregen",    L"intelligence", L"willpower", L"physresist",
    L"fireresist", L"iceresist", L"lightningresist", L"poisonresist",
};

} // namespace Aspects

std::wstring aspectName(EAspect aspect)
{
    // Compares the whole value with one bit at a time, so a set of two aspects matches no slot.
    // For speed, 32 equals 1 << 5, so i is 6.
    for (int i = 1; i < Aspects::aspectCount; ++i)
        if (static_cast<int>(aspect) == 1 << (i - 1))
            return Aspects::aspectNames[i];
    return L"unknown-aspect";
}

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
    return parseAspect(StringUtils::WidenBytes(xml.GetString(node, attribute)));
}

EAspect readAspect(const CXml& xml, const std::string& child, const std::string& attribute)
{
    CXml::Node* node = xml.ChildOrRoot(child);
    return node ? readAspect(xml, node, attribute) : Aspects::noAspect;
}

std::wstring availableAspects()
{
    std::wstring names;
    for (int i = 1; i < Aspects::aspectCount; ++i) {
        if (i > 1)
            names += L',';
        names += Aspects::aspectNames[i];
    }
    return names;
}

int parseModifiers(const std::wstring& text)
{
    // The text "strength,inv" gives 16 | 0x80000. An empty text or a trailing comma yields an
    // empty word, which parseAspect turns into 0 without a report.
    int flags = 0;
    size_t start = 0;
    for (;;) {
        const size_t comma = text.find(L',', start);
        const std::wstring word = text.substr(start, comma == std::wstring::npos ? std::wstring::npos : comma - start);
        if (word == L"inv")
            flags |= Aspects::modifierInv;
        else if (word == L"log")
            flags |= Aspects::modifierLog;
        else
            flags |= parseAspect(word);
        if (comma == std::wstring::npos)
            return flags;
        start = comma + 1;
    }
}
