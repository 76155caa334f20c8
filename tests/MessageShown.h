#pragma once
// Whether a message of the on-screen message system, shown or waiting its turn, reads exactly the text: what the
// end-to-end tests look for when data tells the player something.

#include "GUI/CTextArea.h"
#include "GUI/Messages/CMessageSystem.h"

#include <string>

namespace TestSupport {

inline bool MessageShown(const std::wstring& text)
{
    for (const auto* lines : {&CMessageSystem::GetSingleton()->mMessages, &CMessageSystem::GetSingleton()->mPending})
        for (const CMessageSystem::MS_Message* line : *lines)
            if (line->mArea->GetText() == text)
                return true;
    return false;
}

} // namespace TestSupport
