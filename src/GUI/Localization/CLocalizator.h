#pragma once
// Localized texts looked up by key.

#include "Utils/CSingleton.h"

#include <string>

class CLocalizator : public CSingleton<CLocalizator>
{
public:
    CLocalizator() = default;

    // The text of the key; the key itself while no text is known.
    std::wstring GetText(const std::string& key);
};
