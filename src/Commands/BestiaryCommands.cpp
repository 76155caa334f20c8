/*
 * Turns a bestiary-add line into a call of CBestiary: the handler checks the words, converts the
 * template path to a file name and hands it to EnableMonster.
 */
#include "Commands/BestiaryCommands.h"

#include "Console/CConsole.h"
#include "Logic/CBestiary.h"
#include "Utils/StringUtils.h"

#include <cstdio>

const CCommands::SCommandPair BestiaryCommands[] = {
    {L"bestiary-add", "$MAN_BESTIARY_ADD", CommandBestiaryAdd, CCommands::PLACE_BESTIARY},
    {nullptr, nullptr, nullptr},
};

void CommandBestiaryAdd(unsigned long count, const std::vector<std::wstring>& words)
{
    std::string path;
    // An empty quoted path ends here too: bestiary-add "" splits into two words, the second empty.
    if (count < 2 || words.size() < 2 || words[1].empty()) {
        CConsole::GetSingleton()->Printf(L"usage: %ls template-path",
                                         words.empty() ? L"bestiary-add" : words[0].c_str());
        return;
    }
    // A word that holds no file name enters nothing, as a missing template does.
    if (!StringUtils::ToFileName(words[1], path)) {
        fprintf(stderr, "Cannot enable monster in bestiary, its template is NULL\n");
        return;
    }
    CBestiary::GetSingleton()->EnableMonster(path);
}
