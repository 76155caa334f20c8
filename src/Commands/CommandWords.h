#pragma once
// Small helpers the console command tables share: the console they print to, the name a command was called by
// (for its usage line) and whether a line brought the words a command reads.

#include "Console/CConsole.h"

#include <cstddef>
#include <string>
#include <vector>

namespace CommandWords {

inline CConsole* Console()
{
    return CConsole::GetSingleton();
}

// The word the command was called by, or the fallback when the line had none.
inline const wchar_t* CommandWord(const std::vector<std::wstring>& words, const wchar_t* fallback)
{
    return words.empty() ? fallback : words[0].c_str();
}

// Whether both the count the console gives and the words themselves reach what the command needs.
inline bool HasWords(unsigned long count, const std::vector<std::wstring>& words, std::size_t needed)
{
    return count >= needed && words.size() >= needed;
}

} // namespace CommandWords
