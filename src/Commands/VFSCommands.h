#pragma once
// The archive console commands: the developer's tools for building and checking "data.vfs" from inside the game.
// "vfs-load" opens an archive file on top of what is loaded, "vfs-add" adds files and whole directory trees,
// "vfs-remove", "vfs-contains" and "list-vfs-contents" work on the member list, "vfs-clear" empties it,
// "vfs-save" writes the archive as held in memory and "vfs-extract" writes its members out as plain files. Every
// change stays in memory until "vfs-save". The handlers stand in the MiscCommands table.
//
// File names typed as words are encoded as UTF-8; a word holding a character no file name can hold is refused.

#include <string>
#include <vector>

void CommandVFSLoad(unsigned long count, const std::vector<std::wstring>& words);
void CommandVFSSave(unsigned long count, const std::vector<std::wstring>& words);
void CommandVFSAdd(unsigned long count, const std::vector<std::wstring>& words);
void CommandVFSRemove(unsigned long count, const std::vector<std::wstring>& words);
void CommandVFSExtract(unsigned long count, const std::vector<std::wstring>& words);
void CommandVFSContains(unsigned long count, const std::vector<std::wstring>& words);
void CommandVFSClear(unsigned long count, const std::vector<std::wstring>& words);
void CommandListVFSContents(unsigned long count, const std::vector<std::wstring>& words);

// The word as a file name for a command, or false after printing why it cannot be one.
bool FileNameFromWord(const std::wstring& word, std::string& name);
