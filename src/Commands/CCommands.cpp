#include "Commands/CCommands.h"

#include "CGame.h"
#include "Console/CConsole.h"

#include <sstream>

CCommands::CCommands()
{
    fprintf(stderr, "CCommands::CCommands()\n");
    CGame::GetSingleton()->AddFrameListener(this);
}

void CCommands::RegisterCommands(const SCommandPair* table)
{
    for (; table && table->name; ++table)
        mCommands.push_back(*table);
}

bool CCommands::ParseCommand(const std::wstring& line)
{
    return ParseCommand(line, {});
}

bool CCommands::ParseCommand(const std::wstring& line, const std::map<std::wstring, std::wstring>&)
{
    std::wistringstream in(line);
    std::vector<std::wstring> words;
    for (std::wstring w; in >> w;)
        words.push_back(w);
    if (words.empty())
        return false;
    for (const SCommandPair& c : mCommands)
        if (words[0] == c.name) {
            c.handler(words.size(), words);
            return true;
        }
    CConsole::GetSingleton()->Printf(L"Unknown command: %ls\n", words[0].c_str());
    return false;
}

void CCommands::FrameStarted(float)
{
}
