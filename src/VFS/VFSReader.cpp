#include "VFS/VFSReader.h"

#include "Utils/CAtomicFile.h"
#include "Utils/DataPaths.h"
#include "Utils/FileUtils.h"
#include "Utils/StringUtils.h"

#include <algorithm>
#include <boost/filesystem.hpp>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_set>
#include <zlib.h>

namespace System::IO {

namespace {

// Deflate cannot expand data by more than about 1032 to 1; a member claiming more is damaged, and refusing it
// keeps a few stored bytes from asking for a large buffer.
constexpr uint64_t MAX_INFLATE_RATIO = 1100;
constexpr uint64_t INFLATE_SLACK = 1024;

uint32_t GetU32(const unsigned char* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

uint64_t GetU64(const unsigned char* p)
{
    return uint64_t(GetU32(p)) | uint64_t(GetU32(p + 4)) << 32;
}

void PutU32(unsigned char* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<unsigned char>(v >> (8 * i));
}

void PutU64(unsigned char* p, uint64_t v)
{
    PutU32(p, static_cast<uint32_t>(v));
    PutU32(p + 4, static_cast<uint32_t>(v >> 32));
}

// Where a member is written below the extraction directory: its name with '\\' read as '/', taken relative to the
// directory whatever it starts with; empty and "." components mean nothing and ".." goes up one. Empty when the
// name would leave the directory, or names no file inside it.
std::string MemberPathInside(std::string name)
{
    std::replace(name.begin(), name.end(), '\\', '/');
    std::vector<std::string> parts;
    // Whether the last component names a file: a name ending in a separator, "." or ".." names a folder.
    bool namesFile = false;
    for (size_t start = 0; start <= name.size();) {
        const size_t slash = std::min(name.find('/', start), name.size());
        const std::string part = name.substr(start, slash - start);
        namesFile = !part.empty() && part != "." && part != "..";
        if (part == "..") {
            if (parts.empty())
                return std::string();
            parts.pop_back();
        } else if (namesFile) {
            parts.push_back(part);
        }
        start = slash + 1;
    }
    if (!namesFile)
        return std::string();
    std::string path;
    for (const std::string& part : parts)
        path += (path.empty() ? "" : "/") + part;
    return path;
}

// Reads length bytes at the offset; false when the file ends first or cannot be read.
bool ReadAt(int fd, void* into, size_t length, uint64_t at)
{
    char* to = static_cast<char*>(into);
    while (length > 0) {
        const ssize_t n = pread(fd, to, length, static_cast<off_t>(at));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        to += n;
        at += static_cast<uint64_t>(n);
        length -= static_cast<size_t>(n);
    }
    return true;
}

// True when path lies inside (or is) root, both already canonical.
bool IsUnder(const boost::filesystem::path& path, const boost::filesystem::path& root)
{
    auto p = path.begin();
    for (auto r = root.begin(); r != root.end(); ++r, ++p)
        if (p == path.end() || *p != *r)
            return false;
    return true;
}

} // namespace

VFSReader::VFSReader()
{
    OpenFileSystem("data.vfs");
}

VFSReader::~VFSReader()
{
    Clear();
}

bool VFSReader::OpenFileSystem(const std::string& path)
{
    if (!FileUtils::IsFileExists(path)) {
        fprintf(stderr, "WARNING: VFS file %s not found. Continuing happily...\n", path.c_str());
        return false;
    }
    auto refuse = [&path](const char* why) {
        fprintf(stderr, "WARNING: VFS file %s is damaged (%s); not opened\n", path.c_str(), why);
        return false;
    };

    // Opened without waiting and checked on the descriptor itself: a named pipe or a device put in the archive's
    // place is refused, never read.
    std::int64_t fileSize = 0;
    std::string reason;
    const int fd = FileUtils::OpenRegularFile(path, &fileSize, &reason);
    if (fd < 0)
        return refuse(reason.c_str());
    auto archive = std::make_unique<SArchive>();
    archive->mFd = fd;
    const uint64_t size = static_cast<uint64_t>(fileSize);
    auto readAt = [fd](void* into, size_t length, uint64_t at) { return ReadAt(fd, into, length, at); };

    unsigned char raw[HEADER_SIZE];
    if (size < HEADER_SIZE || !readAt(raw, HEADER_SIZE, 0))
        return refuse("shorter than its header");
    VFSHeader header;
    memcpy(header.mMagic, raw, 4);
    header.mVersion = GetU32(raw + 4);
    header.mHeaderSize = GetU32(raw + 8);
    header.mEntrySize = GetU32(raw + 12);
    header.mCount = GetU32(raw + 16);
    header.mTableOffset = GetU32(raw + 20);
    header.mDataOffset = GetU32(raw + 24);
    if (memcmp(header.mMagic, "VFS", 4) != 0)
        return refuse("bad signature");
    if (header.mVersion != VERSION)
        return refuse("unknown version");
    if (header.mHeaderSize != HEADER_SIZE || header.mEntrySize != ENTRY_SIZE || header.mTableOffset != HEADER_SIZE)
        return refuse("unknown layout");
    const uint64_t tableEnd = uint64_t(HEADER_SIZE) + uint64_t(ENTRY_SIZE) * header.mCount;
    if (tableEnd > size)
        return refuse("its table runs past the end of the file");
    if (header.mDataOffset < tableEnd || header.mDataOffset > size)
        return refuse("its data offset lies outside the file");

    // The table is bounded by the file's size, checked above.
    const size_t tableSize = size_t(ENTRY_SIZE) * header.mCount;
    std::unique_ptr<unsigned char[]> table(new unsigned char[tableSize + 1]);
    if (tableSize > 0 && !readAt(table.get(), tableSize, HEADER_SIZE))
        return refuse("its table cannot be read");
    std::vector<VFSEntry>& entries = archive->mEntries;
    entries.resize(header.mCount);
    for (size_t i = 0; i < entries.size(); ++i) {
        const unsigned char* p = table.get() + i * ENTRY_SIZE;
        entries[i].mHash = GetU64(p);
        entries[i].mFlags = GetU32(p + 8);
        entries[i].mStoredSize = GetU32(p + 12);
        entries[i].mSize = GetU32(p + 16);
        entries[i].mOffset = GetU32(p + 20);
    }

    // Entries whose stored bytes overlap are refused, both of each pair: one stream listed many times would
    // otherwise inflate many times over. Entries running past the file are left to the read, which reports them.
    const uint64_t dataSize = size - header.mDataOffset;
    std::vector<size_t> order;
    order.reserve(entries.size());
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].mStoredSize > 0 && uint64_t(entries[i].mOffset) + entries[i].mStoredSize <= dataSize)
            order.push_back(i);
    std::sort(order.begin(), order.end(), [&entries](size_t a, size_t b) {
        return entries[a].mOffset < entries[b].mOffset || (entries[a].mOffset == entries[b].mOffset && a < b);
    });
    std::vector<bool> refused(entries.size(), false);
    uint64_t reach = 0;
    size_t reacher = 0;
    for (size_t i : order) {
        const uint64_t end = uint64_t(entries[i].mOffset) + entries[i].mStoredSize;
        if (entries[i].mOffset < reach) {
            refused[i] = true;
            refused[reacher] = true;
        }
        if (end > reach) {
            reach = end;
            reacher = i;
        }
    }
    const auto overlapping = std::count(refused.begin(), refused.end(), true);
    if (overlapping > 0)
        fprintf(stderr,
                "WARNING: VFS file %s is damaged (%d table entries share stored bytes); they are treated as "
                "missing\n",
                path.c_str(), static_cast<int>(overlapping));
    archive->mIndex.reserve(entries.size());
    for (size_t i = 0; i < entries.size(); ++i)
        if (!refused[i])
            archive->mIndex.emplace(entries[i].mHash, i); // the first entry of a hash wins

    archive->mPath = path;
    archive->mSize = size;
    archive->mHeader = header;
    SArchive& opened = *archive;
    // The new archive's table takes the place of the one open before: what that archive listed is cached
    // already, and the file it was read from is let go, unless it still serves members the cache left out.
    mArchives.erase(std::remove_if(mArchives.begin(), mArchives.end(),
                                   [](const std::unique_ptr<SArchive>& a) { return a->mLeftOut.empty(); }),
                    mArchives.end());
    for (std::unique_ptr<SArchive>& earlier : mArchives)
        earlier->mReplaced = true;
    mArchives.push_back(std::move(archive));
    mIsOpen = true;

    // The name list comes from this archive: a list cached from an archive opened earlier must not stand in
    // for it. A file of that name on disk still wins, as for any member. It names at most the archive's members,
    // so it is no longer than their names can be: a larger one is refused before it is inflated.
    mLastRefusal.clear();
    const uint64_t longestList = uint64_t(header.mCount) * MAX_NAME_LINE;
    std::vector<char> list;
    const std::string disk = FindOnDisk(NAME_LIST);
    if (!disk.empty()) {
        std::string why;
        if (!FileUtils::ReadRegularFile(
                disk, static_cast<std::int64_t>(std::min<uint64_t>(longestList, MAX_MEMBER_SIZE)), &list, &why)) {
            fprintf(stderr, "WARNING: file %s is not read (it %s)\n", disk.c_str(), why.c_str());
            mLastRefusal = "its name list " + disk + " is not read (it " + why + "); no name is listed";
        }
    } else {
        auto found = opened.mIndex.find(StringUtils::GetStringHash(NAME_LIST));
        if (found == opened.mIndex.end()) {
            fprintf(stderr, "WARNING: file %s not found in files or VFS. Continuing happily...\n", NAME_LIST.c_str());
        } else if (opened.mEntries[found->second].mSize > longestList) {
            mLastRefusal = "its name list is longer than the names of its " + std::to_string(header.mCount) +
                           " members can be; no name is listed";
        } else {
            ReadMember(opened, opened.mEntries[found->second], NAME_LIST, list);
        }
    }

    if (!list.empty()) {
        // Fields alternate hash, name, hash, name...; text after the last separator is not a field. The list
        // names each member once and no more names than there are members: a list that repeats one name
        // millions of times would otherwise cost gigabytes and minutes.
        size_t field = 0;
        size_t begin = 0;
        size_t named = 0;
        size_t repeated = 0;
        bool beyond = false;
        std::unordered_set<std::string> listed;
        for (size_t i = 0; i < list.size() && !beyond; ++i) {
            if (list[i] != '\t' && list[i] != '\n')
                continue;
            if (field % 2 == 1) {
                std::string name(list.data() + begin, i - begin);
                if (named == header.mCount)
                    beyond = true;
                else if (name.empty() || !listed.insert(name).second)
                    ++repeated;
                else
                    AddName(std::move(name));
                ++named;
            }
            begin = i + 1;
            ++field;
        }
        if (beyond)
            mLastRefusal = "its name list names more files than its " + std::to_string(header.mCount) +
                           " members; the rest of the list is ignored";
        if (repeated > 0)
            mLastRefusal += std::string(mLastRefusal.empty() ? "" : "; ") +
                            "names left out as empty or named before: " + std::to_string(repeated);
        fprintf(stderr, "Read %d files from VFS\n", static_cast<int>(mFileNames.size()));
        LoadAll();
        if (!opened.mLeftOut.empty()) {
            const CMemoryBudget& budget = CMemoryBudget::Get();
            mLastRefusal += std::string(mLastRefusal.empty() ? "" : "; ") + std::to_string(opened.mLeftOut.size()) +
                            " members are not kept in memory, as archive members held together may take " +
                            std::to_string(budget.Bound(CMemoryBudget::ARCHIVE_MEMBERS) / CMemoryBudget::MB) +
                            " MB; they are read from the archive whenever they are asked for";
        }
    }
    if (!mLastRefusal.empty())
        fprintf(stderr, "WARNING: VFS file %s: %s\n", path.c_str(), mLastRefusal.c_str());
    return true;
}

void VFSReader::LoadAll()
{
    // What GetFile would do for each name, without the copies it hands out: a name a disk file shadows is read
    // from disk every time, so there is nothing of it to cache.
    const std::vector<std::string> names = mFileNames;
    for (const std::string& name : names)
        if (FindOnDisk(name).empty())
            FetchMember(StringUtils::GetStringHash(name), name);
}

void VFSReader::AddName(const std::string& name)
{
    mFileNames.push_back(name);
    ++mNameCounts[name];
}

std::string VFSReader::FindOnDisk(const std::string& name)
{
    return DataPaths::FindOnDisk(name);
}

VFSFile VFSReader::ReadDiskFile(const std::string& name)
{
    VFSFile out;
    for (const std::string& place : DataPaths::Places(name)) {
        std::string why;
        size_t length = 0;
        // Read straight into the buffer handed out: a large picture is never held twice.
        out.mData = FileUtils::ReadRegularFileTerminated(place, MAX_DISK_FILE_SIZE, &length, &why);
        if (out.mData) {
            out.mLength = static_cast<int>(length);
            return out;
        }
        // A file in the way that cannot be a data file (too large, a pipe, a device, a folder) is named, and the
        // next place is tried as if it were not there.
        if (!FileUtils::IsMissingReason(why))
            fprintf(stderr, "WARNING: file %s is not read (it %s)\n", place.c_str(), why.c_str());
    }
    return out;
}

void VFSReader::HandOut(const std::vector<char>& bytes, VFSFile& out)
{
    out.mData = new char[bytes.size() + 1];
    if (!bytes.empty())
        memcpy(out.mData, bytes.data(), bytes.size());
    out.mData[bytes.size()] = '\0';
    out.mLength = static_cast<int>(bytes.size());
}

bool VFSReader::FetchMember(uint64_t hash, const std::string& name, VFSFile* direct)
{
    if (mFiles.count(hash))
        return true;
    // Earlier archives first, as their members would have been cached first; they serve only what they left out.
    for (const std::unique_ptr<SArchive>& archive : mArchives) {
        if (archive->mReplaced && !archive->mLeftOut.count(hash))
            continue;
        auto found = archive->mIndex.find(hash);
        if (found == archive->mIndex.end())
            continue;
        const VFSEntry& entry = archive->mEntries[found->second];
        const uint64_t size = MemberSize(entry);
        CBudgetShare share;
        if (share.Take(CMemoryBudget::ARCHIVE_MEMBERS, size)) {
            std::vector<char> bytes;
            if (!ReadMember(*archive, entry, name, bytes))
                return false;
            mFiles.emplace(hash, std::move(bytes));
            mShares.emplace(hash, std::move(share));
            return true;
        }
        // Past the budget the member stays in its archive: it costs memory only while someone holds its bytes.
        if (archive->mLeftOut.insert(hash).second)
            fprintf(stderr,
                    "WARNING: VFS member %s of %s is not kept in memory (%s); it is read from the archive whenever "
                    "it is asked for\n",
                    name.c_str(), archive->mPath.c_str(),
                    CMemoryBudget::Get().Refusal(CMemoryBudget::ARCHIVE_MEMBERS, size).c_str());
        if (!direct)
            return CheckMember(*archive, entry, name, false);
        if (!CheckMember(*archive, entry, name, false))
            return false;
        std::unique_ptr<char[]> bytes(new char[size + 1]);
        if (!InflateMember(*archive, entry, name, bytes.get()))
            return false;
        bytes[size] = '\0';
        direct->mData = bytes.release();
        direct->mLength = static_cast<int>(size);
        return true;
    }
    return false;
}

uint64_t VFSReader::MemberSize(const VFSEntry& entry)
{
    return (entry.mFlags & FLAG_COMPRESSED) != 0 ? entry.mSize : entry.mStoredSize;
}

bool VFSReader::CheckMember(const SArchive& archive, const VFSEntry& entry, const std::string& name, bool kept) const
{
    auto bad = [&](const char* why) {
        fprintf(stderr, "WARNING: VFS member %s of %s is damaged (%s); treated as missing\n", name.c_str(),
                archive.mPath.c_str(), why);
        return false;
    };
    const uint64_t start = uint64_t(archive.mHeader.mDataOffset) + entry.mOffset;
    if (start + entry.mStoredSize > archive.mSize)
        return bad("its bytes lie outside the file");
    const bool compressed = (entry.mFlags & FLAG_COMPRESSED) != 0;
    if (compressed) {
        if (entry.mSize > MAX_MEMBER_SIZE)
            return bad("too large");
        if (entry.mSize > uint64_t(entry.mStoredSize) * MAX_INFLATE_RATIO + INFLATE_SLACK)
            return bad("its size does not match its stored bytes");
    } else if (entry.mStoredSize > MAX_MEMBER_SIZE) {
        return bad("too large");
    }
    // A member read and let go again holds nothing of the archive's.
    if ((kept ? archive.mInflated : 0) + MemberSize(entry) > mInflatedCap)
        return bad("the archive's members would inflate to more than it may hold");
    return true;
}

bool VFSReader::InflateMember(const SArchive& archive, const VFSEntry& entry, const std::string& name, char* into) const
{
    auto bad = [&](const char* why) {
        fprintf(stderr, "WARNING: VFS member %s of %s is damaged (%s); treated as missing\n", name.c_str(),
                archive.mPath.c_str(), why);
        return false;
    };
    const uint64_t start = uint64_t(archive.mHeader.mDataOffset) + entry.mOffset;
    if ((entry.mFlags & FLAG_COMPRESSED) == 0) {
        if (entry.mStoredSize > 0 && !ReadAt(archive.mFd, into, entry.mStoredSize, start))
            return bad("cannot be read");
        return true;
    }
    std::vector<char> stored(entry.mStoredSize);
    if (!stored.empty() && !ReadAt(archive.mFd, stored.data(), stored.size(), start))
        return bad("cannot be read");
    uLongf length = entry.mSize;
    const int result = uncompress(reinterpret_cast<Bytef*>(into), &length,
                                  reinterpret_cast<const Bytef*>(stored.data()), uLong(stored.size()));
    if (result != Z_OK || length != entry.mSize)
        return bad("it does not inflate to its size");
    return true;
}

bool VFSReader::ReadMember(SArchive& archive, const VFSEntry& entry, const std::string& name, std::vector<char>& out)
{
    if (!CheckMember(archive, entry, name, true))
        return false;
    const uint64_t size = MemberSize(entry);
    // zlib wants somewhere to write even for an empty member.
    std::vector<char> bytes(std::max<size_t>(size, 1));
    if (!InflateMember(archive, entry, name, bytes.data()))
        return false;
    bytes.resize(size);
    archive.mInflated += size;
    out.swap(bytes);
    return true;
}

void VFSReader::Uncache(uint64_t hash)
{
    mFiles.erase(hash);
    mShares.erase(hash);
}

VFSFile VFSReader::GetFile(const std::string& name)
{
    VFSFile out = ReadDiskFile(name);
    if (out.mData)
        return out;
    const uint64_t hash = StringUtils::GetStringHash(name);
    if (!FetchMember(hash, name, &out)) {
        fprintf(stderr, "WARNING: file %s not found in files or VFS. Continuing happily...\n", name.c_str());
        return out;
    }
    if (!out.mData)
        HandOut(mFiles[hash], out);
    return out;
}

bool VFSReader::AddFile(const std::string& name, const char* data, int length)
{
    // The name list stores one "hash<TAB>name" per line: a name holding either separator would corrupt it.
    if (name.empty() || name.find_first_of("\t\n") != std::string::npos)
        return false;
    if (length < 0 || (length > 0 && !data))
        return false;
    if (IsInVFS(name) && !RemoveFile(name))
        return false;
    AddName(name);
    const uint64_t hash = StringUtils::GetStringHash(name);
    Uncache(hash);
    mFiles[hash] = std::vector<char>(data, data + length);
    return true;
}

bool VFSReader::RemoveFile(const std::string& name)
{
    if (!IsInVFS(name))
        return false;
    auto it = std::find(mFileNames.begin(), mFileNames.end(), name);
    if (it == mFileNames.end())
        return false;
    mFileNames.erase(it);
    if (--mNameCounts[name] <= 0)
        mNameCounts.erase(name);
    Uncache(StringUtils::GetStringHash(name));
    return true;
}

bool VFSReader::IsInVFS(const std::string& name) const
{
    return mNameCounts.count(name) > 0;
}

bool VFSReader::ExtractFiles(const std::string& target, std::vector<std::string>* refused)
{
    namespace fs = boost::filesystem;
    // The target is made with the first member written into it: an archive with nothing to write makes nothing.
    fs::path root;
    bool ok = true;
    // Copied: GetFile may warn, but the list does not change while we walk it.
    const std::vector<std::string> names = mFileNames;
    for (const std::string& name : names) {
        // The name list is the archive's own index, not one of the game's files.
        if (name == NAME_LIST)
            continue;
        const std::string path = MemberPathInside(name);
        if (path.empty()) {
            fprintf(stderr, "WARNING: VFSReader::ExtractFiles: member %s would be written outside %s; skipped\n",
                    name.c_str(), target.c_str());
            if (refused)
                refused->push_back(name);
            ok = false;
            continue;
        }
        VFSFile file = GetFile(name);
        if (!file.mData) {
            ok = false;
            continue;
        }
        boost::system::error_code error;
        if (root.empty()) {
            fs::create_directories(target, error);
            root = fs::canonical(target, error);
            if (error) {
                fprintf(stderr, "ERROR: VFSReader::ExtractFiles: cannot create directory %s\n", target.c_str());
                delete[] file.mData;
                return false;
            }
        }
        const size_t slash = path.rfind('/');
        const std::string dir = slash == std::string::npos ? std::string() : path.substr(0, slash);
        const std::string leaf = slash == std::string::npos ? path : path.substr(slash + 1);
        const std::string memberDir = dir.empty() ? target : target + "/" + dir;

        bool written = false;
        fs::create_directories(memberDir, error);
        const fs::path realDir = fs::canonical(memberDir, error);
        // A symbolic link already inside the target must not carry the member elsewhere.
        const bool inside = !error && IsUnder(realDir, root);
        if (inside) {
            const std::string out = memberDir + "/" + leaf;
            CAtomicFile temp;
            written = temp.Open(out) && temp.Write(file.mData, size_t(file.mLength)) && temp.Commit();
        } else if (!error && refused) {
            refused->push_back(name);
        }
        if (!written) {
            fprintf(stderr, "ERROR: VFSReader::ExtractFiles: cannot write %s/%s\n", target.c_str(), path.c_str());
            ok = false;
        }
        delete[] file.mData;
    }
    return ok;
}

bool VFSReader::SaveToFile(const std::string& path)
{
    auto fail = [&path](const char* why) {
        fprintf(stderr, "ERROR: VFSReader::SaveToFile: cannot write %s (%s)\n", path.c_str(), why);
        return false;
    };

    std::string list;
    for (const std::string& name : mFileNames)
        list += std::to_string(StringUtils::GetStringHash(name)) + "\t" + name + "\n";
    if (list.size() > MAX_MEMBER_SIZE || !AddFile(NAME_LIST, list.data(), static_cast<int>(list.size())))
        return fail("the name list is too large");

    const uint64_t count = mFileNames.size();
    const uint64_t dataOffset = uint64_t(HEADER_SIZE) + uint64_t(ENTRY_SIZE) * count;
    if (dataOffset > UINT32_MAX)
        return fail("too many members");

    CAtomicFile file;
    if (!file.Open(path))
        return fail("cannot create the file");
    // The header and table are written last, once the members' places are known.
    std::vector<unsigned char> head(dataOffset, 0);
    if (!file.Write(head.data(), head.size()))
        return fail("short write");

    uint64_t position = 0;
    std::vector<unsigned char> packed;
    const std::vector<std::string> names = mFileNames;
    for (size_t i = 0; i < names.size(); ++i) {
        VFSFile member = GetFile(names[i]);
        uLongf packedLength = compressBound(uLong(member.mLength));
        packed.resize(packedLength);
        const int result =
            compress(packed.data(), &packedLength, reinterpret_cast<const Bytef*>(member.mData), uLong(member.mLength));
        const uint32_t length = static_cast<uint32_t>(member.mLength);
        delete[] member.mData;
        if (result != Z_OK)
            return fail("a member does not compress");
        if (position + packedLength > UINT32_MAX)
            return fail("the archive would pass 4 GiB");
        unsigned char* entry = head.data() + HEADER_SIZE + i * ENTRY_SIZE;
        PutU64(entry, StringUtils::GetStringHash(names[i]));
        PutU32(entry + 8, FLAG_COMPRESSED);
        PutU32(entry + 12, static_cast<uint32_t>(packedLength));
        PutU32(entry + 16, length);
        PutU32(entry + 20, static_cast<uint32_t>(position));
        if (!file.Write(packed.data(), packedLength))
            return fail("short write");
        position += packedLength;
    }

    memcpy(head.data(), "VFS", 4);
    PutU32(head.data() + 4, VERSION);
    PutU32(head.data() + 8, HEADER_SIZE);
    PutU32(head.data() + 12, ENTRY_SIZE);
    PutU32(head.data() + 16, static_cast<uint32_t>(count));
    PutU32(head.data() + 20, HEADER_SIZE);
    PutU32(head.data() + 24, static_cast<uint32_t>(dataOffset));
    if (!file.Seek(0) || !file.Write(head.data(), head.size()))
        return fail("short write");
    if (!file.Commit())
        return fail("cannot finish the file");
    return true;
}

VFSReader::SArchive::~SArchive()
{
    if (mFd >= 0)
        close(mFd);
}

void VFSReader::Clear()
{
    mFileNames.clear();
    mNameCounts.clear();
    mFiles.clear();
    mShares.clear();
    mArchives.clear();
    mIsOpen = false;
}

} // namespace System::IO
