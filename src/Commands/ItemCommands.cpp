/*
 * Fills and empties the drop manager's table from the console, with both handlers acting on the
 * CDropManager singleton.
 */
#include "Commands/ItemCommands.h"

#include "Console/CConsole.h"
#include "Logic/Items/CDropManager.h"
#include "Utils/StringUtils.h"

const CCommands::SCommandPair ItemCommands[] = {
    {L"load-items", "$MAN_LOAD_ITEMS", CommandInitializeDrop},
    {L"clear-items", "$MAN_CLEAR_ITEMS", CommandClearItemManager},
    {nullptr, nullptr, nullptr},
};

void CommandInitializeDrop(unsigned long count, const std::vector<std::wstring>& words)
{
    CConsole* console = CConsole::GetSingleton();
    if (count < 2 || words.size() < 2) {
        console->Print(L"Usage: load-items <filename.xml>");
        return;
    }
    // The file name is narrowed for loading, while the message keeps the word as typed. Success
    // prints nothing, so a silent console means the list was read.
    if (!CDropManager::GetSingleton()->LoadItems(StringUtils::ConvertToString(words[1])))
        console->Print(L"Failed to load items configuration from " + words[1] + L" file");
}

void CommandClearItemManager(unsigned long, const std::vector<std::wstring>&)
{
    CDropManager::GetSingleton()->Clear();
}
