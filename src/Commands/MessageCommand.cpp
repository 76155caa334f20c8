#include "Commands/MessageCommand.h"

#include "GUI/Localization/CLocalizator.h"
#include "GUI/Messages/CMessageSystem.h"

#include <algorithm>

void CommandMessage(unsigned long count, const std::vector<std::wstring>& words)
{
    CLocalizator* localizator = CLocalizator::GetSingleton();
    std::wstring text;
    const size_t last = std::min<size_t>(count, words.size());
    for (size_t i = 1; i < last; ++i) {
        if (i > 1)
            text += L' ';
        text += localizator->Localize(words[i]);
    }
    // The words are shown as they are: they never become a format.
    CMessageSystem::GetSingleton()->AddMessage(text.c_str());
}
