#pragma once
// The archive reader: hands out the bytes of a game file by name from the active mod directory, the plain path
// on disk or the packed archive "data.vfs", and reads and writes such archives. Images and sounds load through
// GetFile; the console's archive commands add, remove, extract and save members. A singleton, created on first
// use, which opens "data.vfs" in the working directory at once. Opening reads the header, the table and the name
// list, then inflates every listed member into the cache (LoadAll), so later reads cost a look-up and a copy;
// members the list leaves out are read and inflated the first time they are asked for, then kept. What the cache
// keeps of archives counts against the memory budget of archive members (MemoryBudget.h): a member past it is not
// kept but inflated each time it is read, from its archive, which stays open for it.
//
// Archive layout (numbers unsigned, little-endian): a 28-byte header (VFSHeader), a table of 24-byte entries
// (VFSEntry) right after it, then the stored bytes of every member in table order. Members are zlib streams
// found by the 64-bit string hash of their names; the member "$$filenames$$" lists "hash<TAB>name<LF>" lines.
// Archives come from mods and downloads, so every number read from one is checked before it is used: table
// entries whose stored bytes overlap another entry's are refused, what one archive may inflate in all is
// capped, so a small file cannot claim gigabytes by listing one stream many times, and its name list names no
// more files than it has members, each once.

#include "Utils/CSingleton.h"
#include "VFS/MemoryBudget.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace System::IO {

struct VFSHeader
{
    char mMagic[4] = {'V', 'F', 'S', '\0'};
    uint32_t mVersion = 0;
    uint32_t mHeaderSize = 0;
    uint32_t mEntrySize = 0;
    uint32_t mCount = 0;
    uint32_t mTableOffset = 0;
    uint32_t mDataOffset = 0;
};

struct VFSEntry
{
    uint64_t mHash = 0;
    uint32_t mFlags = 0;
    uint32_t mStoredSize = 0;
    uint32_t mSize = 0;
    // From the data offset.
    uint32_t mOffset = 0;
};

// A file's bytes and their length. From GetFile the bytes belong to the caller (delete[]); they carry one extra
// zero byte past the length, so text can be read in place.
struct VFSFile
{
    char* mData = nullptr;
    int mLength = 0;
};

// Spreads a member hash over the buckets of a hash table: the archive's string hash leaves its low bits
// clustered for names that differ only in a digit or two, and a table keyed by it as it is degrades to lists.
struct SMemberHashMix
{
    size_t operator()(uint64_t h) const
    {
        h ^= h >> 30;
        h *= 0xbf58476d1ce4e5b9ull;
        h ^= h >> 27;
        h *= 0x94d049bb133111ebull;
        return static_cast<size_t>(h ^ (h >> 31));
    }
};

class VFSReader : public CSingleton<VFSReader>
{
public:
    VFSReader();
    ~VFSReader() override;

    static constexpr uint32_t VERSION = 256;
    static constexpr uint32_t HEADER_SIZE = 28;
    static constexpr uint32_t ENTRY_SIZE = 24;
    static constexpr uint32_t FLAG_COMPRESSED = 1;
    // Larger members are refused: nothing the game loads comes near it, and it bounds what a damaged or
    // hostile archive can make us allocate.
    static constexpr uint32_t MAX_MEMBER_SIZE = 256u << 20;
    // What the members of one archive may inflate to in all; the game's own data is a few megabytes.
    static constexpr uint64_t MAX_ARCHIVE_INFLATED = uint64_t(1) << 30;
    // A loose file on disk (the mod's or the game's) is refused above the same size as a member, before it is read.
    static constexpr std::int64_t MAX_DISK_FILE_SIZE = MAX_MEMBER_SIZE;
    static inline const std::string NAME_LIST = "$$filenames$$";
    // The longest line of a name list: a 64-bit hash in decimal, a tab, a path of the longest a system takes, a
    // line feed.
    static constexpr uint64_t MAX_NAME_LINE = 20 + 1 + 4096 + 1;

    // Opens an archive on top of what is loaded and reads its name list, caching every listed member; its table
    // replaces the one of the archive open before, whose listed members stay in the cache. False (with a warning)
    // when the file is missing or damaged; the reader is then left as it was.
    bool OpenFileSystem(const std::string& path);

    // A new copy of the file's bytes, from the mod directory, the plain path or the archive, in that order.
    // Null bytes and length 0 when there is no such file.
    VFSFile GetFile(const std::string& name);

    // Adds a member from a copy of the bytes, replacing a listed one of that name (which moves to the end).
    // False for a name the name list cannot hold (empty, or with a tab or line feed).
    bool AddFile(const std::string& name, const char* data, int length);

    // Reads every listed member that no disk file shadows into the cache, once.
    void LoadAll();

    // Takes a member off the list (an open archive can still serve it).
    bool RemoveFile(const std::string& name);

    bool IsInVFS(const std::string& name) const;

    // Writes every listed member below the target directory, except the archive's name list, making the folders
    // on the way (the target itself with the first member written). A name is read relative to the target ("a//b",
    // "./x" and "/x" stay inside it); names that would leave it ("../x") or name no file are refused and appended
    // to *refused when given. False when any member was refused or could not be written.
    bool ExtractFiles(const std::string& target, std::vector<std::string>* refused = nullptr);

    // Writes an archive of every listed member. The file is replaced only once it is written whole.
    bool SaveToFile(const std::string& path);

    // Forgets everything: names, cache, table and the open archive.
    void Clear();

    bool mIsOpen = false;
    std::vector<std::string> mFileNames;
    // Member bytes by name hash: added members and the archive members read so far.
    std::unordered_map<uint64_t, std::vector<char>, SMemberHashMix> mFiles;
    // The cap on what one archive may inflate to; tests lower it.
    uint64_t mInflatedCap = MAX_ARCHIVE_INFLATED;
    // What the last OpenFileSystem left out of its name list, and why, for the console to show; empty when nothing.
    std::string mLastRefusal;

private:
    // One opened archive file, kept open for the members not read yet.
    struct SArchive
    {
        SArchive() = default;
        SArchive(const SArchive&) = delete;
        SArchive& operator=(const SArchive&) = delete;
        ~SArchive();
        std::string mPath;
        uint64_t mSize = 0;
        VFSHeader mHeader;
        std::vector<VFSEntry> mEntries;
        // First usable table entry of every hash.
        std::unordered_map<uint64_t, size_t, SMemberHashMix> mIndex;
        // Kept open for the members not read yet; read at offsets, never through a shared position.
        int mFd = -1;
        // What its members read so far inflated to.
        uint64_t mInflated = 0;
        // Its members that the budget left out of the cache: once another archive is opened, it is kept open
        // for these alone, as the cache keeps the members it read.
        std::unordered_set<uint64_t, SMemberHashMix> mLeftOut;
        bool mReplaced = false;
    };

    // The first of the mod's, the plain and the user's copy of the name that reads as a data file, in a new buffer
    // the caller frees; null bytes when none does. A place that holds something else (too large, a pipe, a
    // device, a folder) is reported and passed over.
    static VFSFile ReadDiskFile(const std::string& name);
    // A copy of the bytes with a terminating zero, which the caller frees.
    static void HandOut(const std::vector<char>& bytes, VFSFile& out);
    // The path on disk that shadows an archive member of this name, or empty.
    static std::string FindOnDisk(const std::string& name);
    // Puts the archive member of this hash into the cache when it is not there and the budget lets it; true when
    // the member is there to read. A member the budget leaves out is read into *direct when given (then its bytes
    // are there, not in the cache).
    bool FetchMember(uint64_t hash, const std::string& name, VFSFile* direct = nullptr);
    // What a member holds once read: its inflated size, or its stored size when it is not compressed.
    static uint64_t MemberSize(const VFSEntry& entry);
    // Checks a member's numbers against the file and the cap (what the archive has kept so far, when the member is
    // to be kept); false, with a warning, when it may not be read.
    bool CheckMember(const SArchive& archive, const VFSEntry& entry, const std::string& name, bool kept) const;
    // Reads and inflates one checked member into room for its size (one byte at least).
    bool InflateMember(const SArchive& archive, const VFSEntry& entry, const std::string& name, char* into) const;
    // Both, into a new vector, counting it as kept by the archive.
    bool ReadMember(SArchive& archive, const VFSEntry& entry, const std::string& name, std::vector<char>& out);
    // Drops a cached member and gives its budget back.
    void Uncache(uint64_t hash);
    void AddName(const std::string& name);

    // The archive open now, for the members not cached (none before the first open or after Clear).
    std::vector<std::unique_ptr<SArchive>> mArchives;
    // How often each name stands in mFileNames, so that adding a member need not search the list.
    std::unordered_map<std::string, int> mNameCounts;
    // The budget taken by the archive members in the cache (members added by hand are the player's and not counted).
    std::unordered_map<uint64_t, CBudgetShare, SMemberHashMix> mShares;
};

} // namespace System::IO
