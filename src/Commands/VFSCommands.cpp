/*
 * Lets the console load, save, fill, empty, list and unpack the archive held by the VFSReader
 * singleton. Adding and removing work on that reader, and vfs-save is the separate step that
 * writes the result to a file. Words that name files pass through FileNameFromWord, which turns
 * them into the byte names used by the file system and the archive; messages show either the typed
 * word or the name decoded by Shown. Packing a directory first collects its files with
 * CollectDirectory, then adds them one by one.
 */
#include "Commands/VFSCommands.h"

#include "Console/CConsole.h"
#include "Utils/FileUtils.h"
#include "Utils/StringUtils.h"
#include "VFS/VFSReader.h"

#include <algorithm>
#include <boost/filesystem.hpp>
#include <fstream>

namespace {

using System::IO::VFSReader;

// The version-control entries "vfs-add" never packs.
const char* const SKIPPED_FOLDERS[] = {".svn"};
// The signature an archive file starts with.
const char ARCHIVE_SIGNATURE[] = "VFS";
// Must equal the length of ARCHIVE_SIGNATURE without its closing zero, since the head of a file is
// cut to this length before the two are compared.
constexpr std::streamoff SIGNATURE_LENGTH = 3;

bool HasArgument(unsigned long count, const std::vector<std::wstring>& words)
{
    // The command word is counted, so 2 means one argument.
    return count >= 2 && words.size() >= 2;
}

// A name of bytes as the console shows it: the game's UTF-8 letters decoded.
std::wstring Shown(const std::string& name)
{
    return StringUtils::ReinterpretFromUTF8(name);
}

// Compares the whole name exactly, for files as well as folders. Only entries found during the
// walk are tested, so a folder of this name given directly to "vfs-add" is still walked.
bool IsSkippedFolder(const std::string& leaf)
{
    return std::find_if(std::begin(SKIPPED_FOLDERS), std::end(SKIPPED_FOLDERS),
                        [&leaf](const char* skipped) { return leaf == skipped; }) != std::end(SKIPPED_FOLDERS);
}

// Appends the files below a directory, walked depth first with a stack; entries in name order so that the same
// tree always packs the same archive. Links to directories are not followed (a link to a parent would never end).
void CollectDirectory(const std::string& top, std::vector<std::string>& files)
{
    namespace fs = boost::filesystem;
    CConsole* console = CConsole::GetSingleton();
    std::vector<std::string> stack{top};
    while (!stack.empty()) {
        // Files of a directory are appended at once while its subdirectories wait on the stack,
        // the last one pushed being taken first. For "a" with folders "b" and "c" and a file "d",
        // the result is a/d, then the files of a/c, then those of a/b.
        const std::string directory = stack.back();
        stack.pop_back();
        boost::system::error_code error;
        std::vector<std::string> leaves;
        // The error code keeps the iterator from throwing. An error at the start or midway drops
        // the names read so far and skips this directory, while the rest of the stack is still
        // walked.
        for (fs::directory_iterator it(directory, error), end; !error && it != end; it.increment(error))
            leaves.push_back(it->path().filename().string());
        if (error) {
            console->Printf(L"Couldn't list directory: %ls", Shown(directory).c_str());
            continue;
        }
        std::sort(leaves.begin(), leaves.end());
        for (const std::string& leaf : leaves) {
            if (IsSkippedFolder(leaf))
                continue;
            const std::string path = directory + "/" + leaf;
            // symlink_status looks at the link itself, whereas is_directory with a path follows
            // it; both are needed to tell a link to a directory from a real one. What is neither,
            // a link to a file included, goes into the list.
            const fs::file_status status = fs::symlink_status(path, error);
            if (fs::is_symlink(status) && fs::is_directory(path, error))
                console->Printf(L"Skipped link to a directory: %ls", Shown(path).c_str());
            else if (fs::is_directory(status))
                stack.push_back(path);
            else
                files.push_back(path);
        }
    }
}

// The directory word without trailing slashes, so that member names never hold an empty component ("dir//a"),
// which extraction would refuse.
std::string WithoutTrailingSlashes(std::string path)
{
    // The size test keeps the root: "dir//" becomes "dir", but "/" stays "/".
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

} // namespace

// On false the reason has already been printed, so callers simply return.
bool FileNameFromWord(const std::wstring& word, std::string& name)
{
    if (StringUtils::ToFileName(word, name))
        return true;
    CConsole::GetSingleton()->Printf(L"Bad file name: %ls - it holds a character no file name can hold", word.c_str());
    return false;
}

void CommandVFSLoad(unsigned long count, const std::vector<std::wstring>& words)
{
    CConsole* console = CConsole::GetSingleton();
    if (!HasArgument(count, words)) {
        console->Printf(L"Usage: %ls file.vfs", words.empty() ? L"vfs-load" : words[0].c_str());
        return;
    }
    std::string path;
    if (!FileNameFromWord(words[1], path))
        return;
    if (!FileUtils::IsFileExists(path)) {
        console->Printf(L"File %ls doesn't exist.", words[1].c_str());
        return;
    }
    // Only the head: the signature and whether anything follows it.
    std::string head;
    // One byte more than the signature is enough to learn whether anything follows it: a file
    // holding just "VFS" yields 3 bytes and is turned away by the size test below, while any
    // longer file yields 4.
    if (!FileUtils::ReadRegularFileStart(path, SIGNATURE_LENGTH + 1, &head)) {
        console->Printf(L"Couldn't open file: %ls", words[1].c_str());
        return;
    }
    if (static_cast<std::int64_t>(head.size()) <= SIGNATURE_LENGTH) {
        console->Printf(L"Are you kidding me?");
        return;
    }
    const std::string signature = head.substr(0, static_cast<size_t>(SIGNATURE_LENGTH));
    if (signature != ARCHIVE_SIGNATURE) {
        console->Printf(L"Bad file signature: %ls - \"VFS\" expected", StringUtils::WidenBytes(signature).c_str());
        return;
    }
    VFSReader* vfs = VFSReader::GetSingleton();
    // Opening can succeed and still leave a refusal to report, so that text is printed before the
    // success line and does not replace it.
    if (vfs->OpenFileSystem(path)) {
        if (!vfs->mLastRefusal.empty())
            console->Printf(L"%ls: %ls", words[1].c_str(), StringUtils::WidenBytes(vfs->mLastRefusal).c_str());
        console->Printf(L"VFS loaded. Probably..");
    } else {
        console->Printf(L"Couldn't load VFS from %ls", words[1].c_str());
    }
}

void CommandVFSSave(unsigned long count, const std::vector<std::wstring>& words)
{
    CConsole* console = CConsole::GetSingleton();
    std::string path;
    if (!HasArgument(count, words)) {
        console->Printf(L"usage: %ls path", words.empty() ? L"vfs-save" : words[0].c_str());
        return;
    }
    if (!FileNameFromWord(words[1], path))
        return;
    // A symbolic link named as the target would be replaced by the archive, as a map writer never does.
    const std::string refused = FileUtils::RefusedWriteTarget(path);
    // An empty string means the target may be written; otherwise the string is the reason shown to
    // the user. The test has to come before SaveToFile.
    if (!refused.empty()) {
        console->Printf(L"Couldn't save VFS to %ls (%ls); nothing is written.", words[1].c_str(),
                        StringUtils::WidenBytes(refused).c_str());
        return;
    }
    // The writer goes through a temporary file, so even the open "data.vfs" can be replaced.
    if (VFSReader::GetSingleton()->SaveToFile(path))
        console->Printf(L"VFS saved!");
    else
        console->Printf(L"Couldn't save VFS to %ls; the old file, if any, is unchanged.", words[1].c_str());
}

void CommandVFSAdd(unsigned long count, const std::vector<std::wstring>& words)
{
    CConsole* console = CConsole::GetSingleton();
    if (!HasArgument(count, words)) {
        console->Printf(L"usage: %ls file|directory [file|directory ..]",
                        words.empty() ? L"vfs-add" : words[0].c_str());
        return;
    }
    VFSReader* vfs = VFSReader::GetSingleton();

    // All the words are turned into a list of files before the first one is added, so a bad name
    // in the last word ends the command with the archive unchanged.
    std::vector<std::string> files;
    for (unsigned long i = 1; i < count && i < words.size(); ++i) {
        std::string path;
        if (!FileNameFromWord(words[i], path))
            return;
        boost::system::error_code error;
        if (boost::filesystem::is_directory(path, error))
            CollectDirectory(WithoutTrailingSlashes(path), files);
        else
            files.push_back(path);
    }

    int added = 0;
    for (const std::string& path : files) {
        const std::wstring shown = Shown(path);
        // Too large for a member: refused like any other member the archive cannot hold, and the walk goes on.
        if (FileUtils::IsFileExists(path) &&
            FileUtils::GetFileSize(path) > static_cast<std::int64_t>(VFSReader::MAX_MEMBER_SIZE)) {
            console->Printf(L"Something strange happened, %ls was not added to VFS.. oO", shown.c_str());
            continue;
        }
        std::vector<char> bytes;
        // Unlike a member the archive refuses, a file that cannot be read ends the whole command.
        // The files added before it stay added, and the closing count is not printed.
        if (!FileUtils::ReadRegularFile(path, VFSReader::MAX_MEMBER_SIZE, &bytes)) {
            console->Printf(L"Couldn't open file: %ls", shown.c_str());
            return;
        }
        // The path as collected becomes the member name: "vfs-add maps/" stores a file "x" of that
        // folder as "maps/x", which is the name to give to the other commands.
        if (vfs->AddFile(path, bytes.data(), static_cast<int>(bytes.size()))) {
            console->Printf(L"+ %ls", shown.c_str());
            ++added;
        } else {
            console->Printf(L"Something strange happened, %ls was not added to VFS.. oO", shown.c_str());
        }
    }
    // Counts only the files the archive accepted, so it can be lower than the number collected.
    console->Printf(L"Added %i files. Use vfs-save to save changes to disk.", added);
}

void CommandVFSRemove(unsigned long count, const std::vector<std::wstring>& words)
{
    CConsole* console = CConsole::GetSingleton();
    if (!HasArgument(count, words)) {
        console->Printf(L"usage: %ls file, 1 file at a time. you can use vfs-clear to remove everything",
                        words.empty() ? L"vfs-remove" : words[0].c_str());
        return;
    }
    std::string name;
    if (!FileNameFromWord(words[1], name))
        return;
    // Just the second word is used; further names on the line are ignored.
    if (VFSReader::GetSingleton()->RemoveFile(name))
        console->Printf(L"File %ls removed! Use vfs-save to save changes to disk.", words[1].c_str());
    else
        console->Printf(L"VFS didn't contain %ls o_O", words[1].c_str());
}

void CommandVFSExtract(unsigned long count, const std::vector<std::wstring>& words)
{
    CConsole* console = CConsole::GetSingleton();
    if (!HasArgument(count, words)) {
        console->Printf(L"usage: %ls directory", words.empty() ? L"vfs-extract" : words[0].c_str());
        return;
    }
    std::string target;
    if (!FileNameFromWord(words[1], target))
        return;
    std::vector<std::string> refused;
    // The call reports in two ways: refused collects the names that would land outside the target,
    // and the result tells whether the whole extraction worked. The refused names are listed
    // first, then the verdict.
    const bool ok = VFSReader::GetSingleton()->ExtractFiles(target, &refused);
    for (const std::string& name : refused)
        console->Printf(L"Refused to extract %ls: it would be written outside %ls", Shown(name).c_str(),
                        words[1].c_str());
    if (ok)
        console->Printf(L"Files extracted successfully!");
    else
        console->Printf(L"Extraction to %ls failed for some files.", words[1].c_str());
}

void CommandVFSContains(unsigned long count, const std::vector<std::wstring>& words)
{
    CConsole* console = CConsole::GetSingleton();
    if (!HasArgument(count, words)) {
        console->Printf(L"usage: %ls path", words.empty() ? L"vfs-contains" : words[0].c_str());
        return;
    }
    std::string name;
    if (!FileNameFromWord(words[1], name))
        return;
    const bool contains = VFSReader::GetSingleton()->IsInVFS(name);
    console->Printf(L"VFS %ls %ls", contains ? L"contains" : L"does NOT contain", words[1].c_str());
}

void CommandVFSClear(unsigned long, const std::vector<std::wstring>&)
{
    // Words after the command are ignored, so "vfs-clear a.txt" empties the whole archive, not
    // just that file.
    VFSReader::GetSingleton()->Clear();
    CConsole::GetSingleton()->Printf(L"VFS is now clean and shiny.");
}

void CommandListVFSContents(unsigned long, const std::vector<std::wstring>&)
{
    CConsole* console = CConsole::GetSingleton();
    // Copied: printing never changes the list, but the console may run code that does.
    const std::vector<std::string> names = VFSReader::GetSingleton()->mFileNames;
    for (const std::string& name : names)
        console->Printf(L"%ls", Shown(name).c_str());
}
