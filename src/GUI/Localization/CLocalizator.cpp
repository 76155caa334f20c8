#include "GUI/Localization/CLocalizator.h"

std::wstring CLocalizator::GetText(const std::string& key)
{
    return std::wstring(key.begin(), key.end());
}
