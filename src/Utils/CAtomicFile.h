#pragma once
// A file replaced all at once: the new contents go to a temporary file beside the final path (one without a name
// where the file system allows, so that a crash leaves nothing behind), and only when every byte is written,
// flushed and synced is it named, closed, renamed over the final path and the directory synced. The temporary
// name is hidden and says whose it is (".<name>.tmp-<process id>-<n>"): no listing of the game takes it for data,
// and what a kill between the naming and the rename leaves is found and removed at the next start.
// A failure at any step keeps the old file as it was and removes the temporary one, so a full disk or a crash
// never leaves a half-written or empty user file. Every writer of a user file (saved games, the options, the
// first-game marker, archives) writes through this class; the caller reports a failure in its own words, with
// GetError() as the reason.
//
// A plain value owned by the writer for the length of one write. No game header and no window library here.

#include <cstddef>
#include <string>
#include <vector>

class CAtomicFile
{
public:
    CAtomicFile() = default;
    // A file neither committed nor given up when it goes is given up: its temporary file is removed.
    ~CAtomicFile();

    CAtomicFile(const CAtomicFile&) = delete;
    CAtomicFile& operator=(const CAtomicFile&) = delete;

    // Creates the temporary file (unnamed, or "<path>.XXXXXX"), with the permissions an ordinary new file gets.
    // False when it cannot be made.
    bool Open(const std::string& path);
    bool IsOpen() const { return mFd >= 0; }

    // Buffered; false once any write has failed (the file can then only be given up).
    bool Write(const void* data, size_t size);
    bool Write(const std::string& text) { return Write(text.data(), text.size()); }
    // Moves the write position to an absolute offset, as writers that fill in a header last need.
    bool Seek(long long offset);

    // Flushes, syncs and closes the file, renames it over the final path and syncs the directory. False (the
    // old file kept, the temporary one removed) when any step fails.
    bool Commit();
    // Closes and removes the temporary file; the final path is left as it was.
    void Abandon();

    // Why the last step failed, in the system's words ("No space left on device").
    const std::string& GetError() const { return mError; }

    // The whole write of one text: Open, Write, Commit. On failure the reason goes to *error when given.
    static bool WriteWholeFile(const std::string& path, const std::string& contents, std::string* error = nullptr);

    // Whether a file name (without its folder) is one this writer gives its temporary files
    // (".<name>.tmp-<process id>-<n>"); the process id goes to *pid when given.
    static bool IsTemporaryName(const std::string& leaf, long* pid = nullptr);
    // Whether a name has the shape earlier versions gave their temporary files ("game0.save.18122-3"). A listing
    // of data passes over such a file; nothing removes it, since a player's dated copy ("game0.save.2023-12")
    // has the same shape.
    static bool IsEarlierTemporaryName(const std::string& leaf);
    // No write lasts this long: a temporary file older than this is left over, whoever's process id it names.
    static constexpr long STALE_SECONDS = 3600;
    // Removes from the folder (and its sub-folders, when asked) the temporary files of writes cut short by a kill
    // or a crash: those named as IsTemporaryName says whose writer no longer runs, or older than STALE_SECONDS.
    // Another game writing at the same time keeps its own, and no other name is ever removed. Answers the paths
    // removed.
    static std::vector<std::string> RemoveStaleTemporaries(const std::string& folder, bool subFolders);

private:
    bool Flush();
    bool Fail(const char* step);
    // Links the finished unnamed file under a unique name beside the final path, ready for the rename.
    bool GiveTemporaryName();
    // The hidden name beside the final path that a temporary file of this process takes, ending in suffix.
    std::string TemporaryPath(const std::string& suffix) const;

    std::string mPath;
    std::string mTempPath;
    std::string mBuffer;
    std::string mError;
    int mFd = -1;
    bool mFailed = false;
    // The file has no name yet (O_TMPFILE); otherwise it was made under mTempPath.
    bool mUnnamed = false;
};
