#include "Commands/MessageCommand.h"

#include "GUI/Dialogs/CDialogDisplayer.h"
#include "GUI/Localization/CLocalizator.h"
#include "GUI/Messages/CMessageSystem.h"

#include <algorithm>

namespace {

// A word that names a player's key binding, as cutscenes and talks name them: "PLAYER0_BIND_" or "PLAYER1_BIND_"
// and the action.
bool NamesAKey(const std::wstring& word)
{
    for (const std::wstring prefix : {L"PLAYER0_BIND_", L"PLAYER1_BIND_"})
        if (word.size() > prefix.size() && word.compare(0, prefix.size(), prefix) == 0)
            return true;
    return false;
}

} // namespace

namespace {

// The text "msg" shows for its words.
std::wstring MessageText(unsigned long count, const std::vector<std::wstring>& words)
{
    CLocalizator* localizator = CLocalizator::GetSingleton();
    std::wstring text;
    std::vector<std::string> keys;
    size_t shown = 0;
    const size_t last = std::min<size_t>(count, words.size());
    for (size_t i = 1; i < last; ++i) {
        // A key's name is looked up as the message is shown, so the text names the keys as they are bound now; it
        // fills the text's marks %1, %2... in order and is no word of its own.
        if (NamesAKey(words[i])) {
            std::string key;
            for (wchar_t c : words[i])
                key += static_cast<char>(c);
            keys.push_back(key);
            continue;
        }
        if (shown++ > 0)
            text += L' ';
        text += localizator->Localize(words[i]);
    }
    if (!keys.empty())
        text = GUI::CDialogDisplayer::ParametrizeText(text, keys);
    return text;
}

} // namespace

void CommandMessage(unsigned long count, const std::vector<std::wstring>& words)
{
    // The words are shown as they are: they never become a format. A line still up is not said again.
    CMessageSystem::GetSingleton()->AddMessageOnce(MessageText(count, words).c_str());
}

void CommandRemoveMessage(unsigned long count, const std::vector<std::wstring>& words)
{
    // A goal done takes its lines down at once: left to fade, they would tell the player to do it still.
    CMessageSystem::GetSingleton()->RemoveLines(MessageText(count, words));
}
