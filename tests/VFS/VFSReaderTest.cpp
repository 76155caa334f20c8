#include "ResourceManager/ResourceTestSupport.h"
#include "Utils/StringUtils.h"
#include "VFS/VFSReader.h"

#include <boost/filesystem.hpp>
#include <cstring>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

using ResourceTestSupport::CWorkDir;
using System::IO::VFSFile;
using System::IO::VFSReader;
using TestSupport::ReadFile;
using TestSupport::WriteFile;

namespace {

uint32_t U32At(const std::string& bytes, size_t at)
{
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = v << 8 | uint8_t(bytes[at + size_t(i)]);
    return v;
}

uint64_t U64At(const std::string& bytes, size_t at)
{
    return uint64_t(U32At(bytes, at)) | uint64_t(U32At(bytes, at + 4)) << 32;
}

void PutU32At(std::string& bytes, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + size_t(i)] = char(v >> (8 * i));
}

// The file's bytes as a string, or "<none>"; frees the copy.
std::string Take(VFSFile file)
{
    if (!file.mData)
        return "<none>";
    std::string bytes(file.mData, size_t(file.mLength));
    delete[] file.mData;
    return bytes;
}

void Add(VFSReader* reader, const std::string& name, const std::string& bytes)
{
    ASSERT_TRUE(reader->AddFile(name, bytes.data(), int(bytes.size())));
}

// Saves what the reader holds to path and reopens it on an emptied reader, the way the game finds data.vfs.
void SaveAndReopen(VFSReader* reader, const std::string& path)
{
    ASSERT_TRUE(reader->SaveToFile(path));
    reader->Clear();
    ASSERT_TRUE(reader->OpenFileSystem(path));
}

// An archive of these members in this order, laid out as the game writes one; its name list is whatever member
// is given under that name.
std::string ArchiveOf(const std::vector<std::pair<std::string, std::string>>& members)
{
    const size_t count = members.size();
    std::string head(VFSReader::HEADER_SIZE + VFSReader::ENTRY_SIZE * count, '\0');
    std::string data;
    memcpy(&head[0], "VFS", 4);
    const uint32_t fields[] = {VFSReader::VERSION, VFSReader::HEADER_SIZE, VFSReader::ENTRY_SIZE,
                               uint32_t(count),    VFSReader::HEADER_SIZE, uint32_t(head.size())};
    for (size_t i = 0; i < 6; ++i)
        PutU32At(head, 4 + 4 * i, fields[i]);
    for (size_t i = 0; i < count; ++i) {
        const std::string& bytes = members[i].second;
        std::string packed(compressBound(uLong(bytes.size())), '\0');
        uLongf length = packed.size();
        compress(reinterpret_cast<Bytef*>(&packed[0]), &length, reinterpret_cast<const Bytef*>(bytes.data()),
                 uLong(bytes.size()));
        packed.resize(length);
        const size_t entry = VFSReader::HEADER_SIZE + VFSReader::ENTRY_SIZE * i;
        const uint64_t hash = StringUtils::GetStringHash(members[i].first);
        PutU32At(head, entry, uint32_t(hash));
        PutU32At(head, entry + 4, uint32_t(hash >> 32));
        PutU32At(head, entry + 8, VFSReader::FLAG_COMPRESSED);
        PutU32At(head, entry + 12, uint32_t(packed.size()));
        PutU32At(head, entry + 16, uint32_t(bytes.size()));
        PutU32At(head, entry + 20, uint32_t(data.size()));
        data += packed;
    }
    return head + data;
}

} // namespace

TEST(VFSReaderTest, SavedArchiveHasTheLayoutAndReopensWithTheSameNamesAndBytes)
{
    CWorkDir dir;
    testing::internal::CaptureStderr();
    VFSReader* reader = VFSReader::GetSingleton();
    EXPECT_FALSE(reader->mIsOpen);
    EXPECT_NE(
        testing::internal::GetCapturedStderr().find("WARNING: VFS file data.vfs not found. Continuing happily..."),
        std::string::npos);

    const std::string png("\x89PNG\r\n\x1a\n\0\0binary", 16);
    const std::string wav = "RIFF....WAVEfmt ";
    Add(reader, "data/a.png", png);
    Add(reader, "data/b.wav", wav);
    ASSERT_TRUE(reader->SaveToFile("test.vfs"));

    const std::string bytes = ReadFile("test.vfs");
    ASSERT_GE(bytes.size(), 100u);
    EXPECT_EQ(bytes.substr(0, 4), std::string("VFS\0", 4));
    const uint32_t header[] = {256, 28, 24, 3, 28, 100};
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ(U32At(bytes, 4 + 4 * i), header[i]) << "header field " << i;
    EXPECT_EQ(U64At(bytes, 28), StringUtils::GetStringHash("data/a.png"));
    EXPECT_EQ(U64At(bytes, 28 + 2 * 24), StringUtils::GetStringHash("$$filenames$$"));
    // Members follow one another from offset 0 without gaps, each flagged compressed.
    EXPECT_EQ(U32At(bytes, 28 + 20), 0u);
    EXPECT_EQ(U32At(bytes, 52 + 20), U32At(bytes, 28 + 12));
    EXPECT_EQ(U32At(bytes, 52 + 8), 1u);
    EXPECT_EQ(U32At(bytes, 52 + 16), wav.size());
    EXPECT_EQ(bytes.size(), 100 + U32At(bytes, 28 + 12) + U32At(bytes, 52 + 12) + U32At(bytes, 76 + 12));

    reader->Clear();
    testing::internal::CaptureStderr();
    ASSERT_TRUE(reader->OpenFileSystem("test.vfs"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Read 2 files from VFS\n");
    EXPECT_EQ(reader->mFileNames, (std::vector<std::string>{"data/a.png", "data/b.wav"}));
    EXPECT_EQ(Take(reader->GetFile("data/a.png")), png);
    EXPECT_EQ(Take(reader->GetFile("data/b.wav")), wav);
    EXPECT_EQ(Take(reader->GetFile("$$filenames$$")),
              std::to_string(StringUtils::GetStringHash("data/a.png")) + "\tdata/a.png\n" +
                  std::to_string(StringUtils::GetStringHash("data/b.wav")) + "\tdata/b.wav\n");

    // Saving reads every member before the new file replaces the old, so an archive saves over its own file.
    SaveAndReopen(reader, "test.vfs");
    EXPECT_EQ(Take(reader->GetFile("data/a.png")), png);
}

TEST(VFSReaderTest, EmptyArchiveHoldsOnlyAnEmptyNameList)
{
    CWorkDir dir;
    VFSReader* reader = VFSReader::GetSingleton();
    ASSERT_TRUE(reader->SaveToFile("empty.vfs"));
    const std::string bytes = ReadFile("empty.vfs");
    EXPECT_EQ(U32At(bytes, 16), 1u);
    EXPECT_EQ(U32At(bytes, 28 + 16), 0u);

    reader->Clear();
    testing::internal::CaptureStderr();
    EXPECT_TRUE(reader->OpenFileSystem("empty.vfs"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(reader->mFileNames.empty());
}

TEST(VFSReaderTest, ModDirectoryShadowsDiskWhichShadowsArchive)
{
    CWorkDir dir;
    VFSReader* reader = VFSReader::GetSingleton();
    Add(reader, "data/x.txt", "archive");
    SaveAndReopen(reader, "data.vfs");
    WriteFile("data/x.txt", "disk");
    WriteFile("mod/data/x.txt", "mod");
    CGameOptions::mModDir = "mod/";

    EXPECT_EQ(Take(reader->GetFile("data/x.txt")), "mod");
    boost::filesystem::remove("mod/data/x.txt");
    EXPECT_EQ(Take(reader->GetFile("data/x.txt")), "disk");
    boost::filesystem::remove("data/x.txt");
    EXPECT_EQ(Take(reader->GetFile("data/x.txt")), "archive");

    // A disk file also wins over a member added in this run.
    WriteFile("data/y.txt", "disk");
    Add(reader, "data/y.txt", "added");
    EXPECT_EQ(Take(reader->GetFile("data/y.txt")), "disk");

    // Each call hands out its own copy, ending in a zero byte.
    VFSFile first = reader->GetFile("data/x.txt");
    VFSFile second = reader->GetFile("data/x.txt");
    ASSERT_NE(first.mData, second.mData);
    EXPECT_EQ(first.mData[first.mLength], '\0');
    delete[] first.mData;
    EXPECT_EQ(Take(second), "archive");
}

TEST(VFSReaderTest, AddRemoveAndClear)
{
    CWorkDir dir;
    VFSReader* reader = VFSReader::GetSingleton();
    Add(reader, "data/a.txt", "a");
    Add(reader, "data/b.txt", "b");
    SaveAndReopen(reader, "data.vfs");

    EXPECT_FALSE(reader->RemoveFile("data/c.txt"));
    EXPECT_TRUE(reader->RemoveFile("data/a.txt"));
    EXPECT_FALSE(reader->IsInVFS("data/a.txt"));
    // The open archive still holds it.
    EXPECT_EQ(Take(reader->GetFile("data/a.txt")), "a");

    Add(reader, "data/c.txt", "c");
    Add(reader, "data/b.txt", "b2");
    EXPECT_EQ(reader->mFileNames, (std::vector<std::string>{"data/c.txt", "data/b.txt"}));
    EXPECT_EQ(Take(reader->GetFile("data/b.txt")), "b2");
    EXPECT_TRUE(reader->IsInVFS("data/b.txt"));
    EXPECT_FALSE(reader->IsInVFS("DATA/B.TXT"));
    // Names the name list could not hold are refused.
    for (const char* name : {"", "data/tab\there.txt", "data/line\nfeed.txt"})
        EXPECT_FALSE(reader->AddFile(name, "x", 1)) << name;
    EXPECT_EQ(reader->mFileNames.size(), 2u);

    reader->Clear();
    testing::internal::CaptureStderr();
    EXPECT_EQ(Take(reader->GetFile("data/b.txt")), "<none>");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "WARNING: file data/b.txt not found in files or VFS. Continuing happily...\n");
    reader->Clear();
    EXPECT_FALSE(reader->mIsOpen);
    EXPECT_TRUE(reader->mFileNames.empty());
}

TEST(VFSReaderTest, SecondArchiveAddsItsNamesAndKeepsTheFirstMembers)
{
    CWorkDir dir;
    VFSReader* reader = VFSReader::GetSingleton();
    Add(reader, "data/a.txt", "first a");
    Add(reader, "data/shared.txt", "first shared");
    Add(reader, "data/shadowed.txt", "first shadowed");
    ASSERT_TRUE(reader->SaveToFile("first.vfs"));
    reader->Clear();
    Add(reader, "data/b.txt", "second b");
    Add(reader, "data/shared.txt", "second shared");
    ASSERT_TRUE(reader->SaveToFile("second.vfs"));
    reader->Clear();

    // Shadowed by a file on disk while the first archive opens, this member is not cached from it.
    WriteFile("data/shadowed.txt", "on disk");
    ASSERT_TRUE(reader->OpenFileSystem("first.vfs"));
    testing::internal::CaptureStderr();
    ASSERT_TRUE(reader->OpenFileSystem("second.vfs"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Read 5 files from VFS\n");
    EXPECT_EQ(reader->mFileNames, (std::vector<std::string>{"data/a.txt", "data/shared.txt", "data/shadowed.txt",
                                                            "data/b.txt", "data/shared.txt"}));
    EXPECT_EQ(Take(reader->GetFile("data/a.txt")), "first a");
    EXPECT_EQ(Take(reader->GetFile("data/b.txt")), "second b");
    // A member cached from the first archive keeps its bytes.
    EXPECT_EQ(Take(reader->GetFile("data/shared.txt")), "first shared");
    // The second archive's table replaced the first's: what the first did not cache is no longer found there.
    boost::filesystem::remove("data/shadowed.txt");
    testing::internal::CaptureStderr();
    EXPECT_EQ(Take(reader->GetFile("data/shadowed.txt")), "<none>");
    EXPECT_NE(testing::internal::GetCapturedStderr().find("data/shadowed.txt not found in files or VFS"),
              std::string::npos);
}

TEST(VFSReaderTest, DamagedArchivesAreRefusedWithoutHarm)
{
    CWorkDir dir;
    VFSReader* reader = VFSReader::GetSingleton();
    const std::string alpha(300, 'a');
    Add(reader, "data/a.txt", alpha);
    Add(reader, "data/b.txt", "bravo");
    ASSERT_TRUE(reader->SaveToFile("good.vfs"));
    const std::string good = ReadFile("good.vfs");
    // Layout: header, entries of a (28), b (52) and the name list (76), data from 100 with a first.
    const size_t entryA = 28;
    const uint32_t storedA = U32At(good, entryA + 12);

    struct Case
    {
        const char* what;
        std::function<void(std::string&)> damage;
        bool opens;  // the archive as a whole is accepted
        bool hasA;   // data/a.txt can be read
        bool listsB; // the name list survived
    };
    const Case cases[] = {
        {"shorter than the header", [](std::string& b) { b.resize(10); }, false, false, false},
        {"cut inside the table", [](std::string& b) { b.resize(60); }, false, false, false},
        {"wrong magic", [](std::string& b) { b[2] = 'X'; }, false, false, false},
        {"magic without its zero byte", [](std::string& b) { b[3] = '!'; }, false, false, false},
        {"wrong version", [](std::string& b) { PutU32At(b, 4, 257); }, false, false, false},
        {"wrong entry size", [](std::string& b) { PutU32At(b, 12, 32); }, false, false, false},
        {"wrong table offset", [](std::string& b) { PutU32At(b, 20, 100); }, false, false, false},
        {"member count past the end", [](std::string& b) { PutU32At(b, 16, 0x10000000); }, false, false, false},
        {"data offset past the end", [](std::string& b) { PutU32At(b, 24, uint32_t(b.size() + 1)); }, false, false,
         false},
        {"data offset inside the table", [](std::string& b) { PutU32At(b, 24, 50); }, false, false, false},
        {"member offset past the end", [&](std::string& b) { PutU32At(b, entryA + 20, 0xFFFFFF00u); }, true, false,
         true},
        {"stored size past the end", [&](std::string& b) { PutU32At(b, entryA + 12, 0x7FFFFFFFu); }, true, false, true},
        {"bad zlib data",
         [&](std::string& b) {
             for (size_t i = 2; i < storedA; ++i)
                 b[100 + i] ^= 0x5A;
         },
         true, false, true},
        {"claims more than it inflates to", [&](std::string& b) { PutU32At(b, entryA + 16, 301); }, true, false, true},
        {"claims less than it inflates to", [&](std::string& b) { PutU32At(b, entryA + 16, 299); }, true, false, true},
        {"claims an enormous size", [&](std::string& b) { PutU32At(b, entryA + 16, 0xFFFFFFF0u); }, true, false, true},
        {"cut inside the data", [](std::string& b) { b.resize(b.size() - 5); }, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string bytes = good;
        c.damage(bytes);
        WriteFile("damaged.vfs", bytes);
        reader->Clear();
        testing::internal::CaptureStderr();
        EXPECT_EQ(reader->OpenFileSystem("damaged.vfs"), c.opens);
        const std::string a = Take(reader->GetFile("data/a.txt"));
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(reader->mIsOpen, c.opens);
        EXPECT_EQ(a, c.hasA ? alpha : "<none>");
        EXPECT_EQ(reader->IsInVFS("data/b.txt"), c.listsB);
        EXPECT_NE(err.find("WARNING: VFS "), std::string::npos) << err;
    }

    // A refused archive leaves the one already open in place.
    reader->Clear();
    ASSERT_TRUE(reader->OpenFileSystem("good.vfs"));
    WriteFile("damaged.vfs", "VFS");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(reader->OpenFileSystem("damaged.vfs"));
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(reader->mIsOpen);
    EXPECT_EQ(Take(reader->GetFile("data/b.txt")), "bravo");
}

// Opening inflates every listed member once, so the archive file is not needed again for them; a member a disk
// file shadows is not cached, the disk file being what is read.
TEST(VFSReaderTest, OpeningCachesEveryListedMember)
{
    CWorkDir dir;
    VFSReader* reader = VFSReader::GetSingleton();
    Add(reader, "data/a.txt", std::string(500, 'a'));
    Add(reader, "data/b.txt", std::string(700, 'b'));
    Add(reader, "data/c.txt", "archived");
    ASSERT_TRUE(reader->SaveToFile("cached.vfs"));
    reader->Clear();
    WriteFile("data/c.txt", "on disk");
    ASSERT_TRUE(reader->OpenFileSystem("cached.vfs"));
    EXPECT_EQ(reader->mFiles.count(StringUtils::GetStringHash("data/a.txt")), 1u);
    EXPECT_EQ(reader->mFiles.count(StringUtils::GetStringHash("data/b.txt")), 1u);
    EXPECT_EQ(reader->mFiles.count(StringUtils::GetStringHash("data/c.txt")), 0u);
    boost::filesystem::remove("cached.vfs");
    EXPECT_EQ(Take(reader->GetFile("data/b.txt")), std::string(700, 'b'));
    EXPECT_EQ(Take(reader->GetFile("data/c.txt")), "on disk");
}

TEST(VFSReaderTest, WhatAnArchiveInflatesToIsCapped)
{
    CWorkDir dir;
    VFSReader* reader = VFSReader::GetSingleton();
    Add(reader, "data/a.txt", std::string(500, 'a'));
    Add(reader, "data/b.txt", std::string(700, 'b'));
    Add(reader, "data/c.txt", std::string(200, 'c'));
    ASSERT_TRUE(reader->SaveToFile("capped.vfs"));
    reader->Clear();
    // The name list counts too: about 100 bytes. Opening inflates in list order: a, then b, which no longer fits.
    reader->mInflatedCap = 1000;
    testing::internal::CaptureStderr();
    ASSERT_TRUE(reader->OpenFileSystem("capped.vfs"));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("WARNING: VFS member data/b.txt of capped.vfs is damaged (the archive's members would "
                       "inflate to more than it may hold)"),
              std::string::npos)
        << err;
    EXPECT_EQ(Take(reader->GetFile("data/a.txt")), std::string(500, 'a'));
    testing::internal::CaptureStderr();
    EXPECT_EQ(Take(reader->GetFile("data/b.txt")), "<none>");
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(Take(reader->GetFile("data/c.txt")), std::string(200, 'c')) << "what still fits is served";
}

// What the cache keeps of archives is bounded together: a member past the budget is not kept but read from its
// archive each time, also after another archive took the first one's place, and the budget is given back as the
// cache lets go. An archive of four members of 256 MiB of zeros kept three inflated for as long as the game ran.
TEST(VFSReaderTest, MembersPastTheBudgetAreReadFromTheirArchiveAndNotKept)
{
    using System::IO::CMemoryBudget;
    CWorkDir dir;
    VFSReader* reader = VFSReader::GetSingleton();
    CMemoryBudget& budget = CMemoryBudget::Get();
    const uint64_t heldBefore = budget.Held(CMemoryBudget::ARCHIVE_MEMBERS);
    budget.SetBound(CMemoryBudget::ARCHIVE_MEMBERS, heldBefore + 1000);
    WriteFile("first.vfs", ArchiveOf({{"data/a.txt", std::string(500, 'a')},
                                      {"data/b.txt", std::string(700, 'b')},
                                      {"data/c.txt", std::string(200, 'c')},
                                      {"$$filenames$$", "1\tdata/a.txt\n2\tdata/b.txt\n3\tdata/c.txt\n"}}));
    WriteFile("second.vfs", ArchiveOf({{"data/d.txt", std::string(300, 'd')},
                                       {"data/b.txt", "the second's"},
                                       {"$$filenames$$", "4\tdata/d.txt\n"}}));
    const uint64_t b = StringUtils::GetStringHash("data/b.txt");

    testing::internal::CaptureStderr();
    ASSERT_TRUE(reader->OpenFileSystem("first.vfs"));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("WARNING: VFS member data/b.txt of first.vfs is not kept in memory (archive members held "
                       "together may take"),
              std::string::npos)
        << err;
    EXPECT_NE(reader->mLastRefusal.find("1 members are not kept in memory"), std::string::npos) << reader->mLastRefusal;
    EXPECT_EQ(reader->mFiles.count(b), 0u);
    EXPECT_LE(budget.Held(CMemoryBudget::ARCHIVE_MEMBERS), heldBefore + 1000);
    for (int twice = 0; twice < 2; ++twice)
        EXPECT_EQ(Take(reader->GetFile("data/b.txt")), std::string(700, 'b'));
    EXPECT_EQ(reader->mFiles.count(b), 0u) << "a member read past the budget is let go again";

    // The first archive stays open for the member it could not keep, and its copy wins, as a kept one would.
    testing::internal::CaptureStderr();
    ASSERT_TRUE(reader->OpenFileSystem("second.vfs"));
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(Take(reader->GetFile("data/b.txt")), std::string(700, 'b'));
    EXPECT_EQ(Take(reader->GetFile("data/a.txt")), std::string(500, 'a'));
    EXPECT_EQ(Take(reader->GetFile("data/d.txt")), std::string(300, 'd'));

    reader->Clear();
    EXPECT_EQ(budget.Held(CMemoryBudget::ARCHIVE_MEMBERS), heldBefore);
    budget.SetBound(CMemoryBudget::ARCHIVE_MEMBERS, CMemoryBudget::ARCHIVE_MEMBERS_BOUND);
}

// A name list names each member once and no more names than the archive has members: a small archive whose list
// repeats one name millions of times took minutes and gigabytes. An archive without a list says so.
TEST(VFSReaderTest, ANameListNoLongerThanItsMembersNamesEachOnce)
{
    CWorkDir dir;
    VFSReader* reader = VFSReader::GetSingleton();
    std::string repeated;
    for (int i = 0; i < 100000; ++i)
        repeated += "1\tdata/a.txt\n";
    const struct
    {
        const char* what;
        std::vector<std::pair<std::string, std::string>> members;
        std::vector<std::string> names;
        std::string refusal;
        std::string message;
    } cases[] = {
        {"one name a hundred thousand times",
         {{"data/a.txt", "alpha"}, {VFSReader::NAME_LIST, repeated}},
         {},
         "its name list is longer than the names of its 2 members can be; no name is listed",
         "WARNING: VFS file hostile.vfs: its name list is longer"},
        {"names repeated and beyond the members",
         {{"data/a.txt", "alpha"},
          {"data/b.txt", "bravo"},
          {"data/x.txt", "x-ray"},
          {VFSReader::NAME_LIST, "1\tdata/a.txt\n1\t\n1\tdata/a.txt\n1\tdata/b.txt\n1\tdata/c.txt\n"}},
         {"data/a.txt", "data/b.txt"},
         "its name list names more files than its 4 members; the rest of the list is ignored; names left out as "
         "empty or named before: 2",
         "Read 2 files from VFS\n"},
        {"no name list",
         {{"data/a.txt", "alpha"}},
         {},
         "",
         "WARNING: file $$filenames$$ not found in files or VFS. Continuing happily...\n"},
    };
    for (const auto& c : cases) {
        reader->Clear();
        WriteFile("hostile.vfs", ArchiveOf(c.members));
        testing::internal::CaptureStderr();
        ASSERT_TRUE(reader->OpenFileSystem("hostile.vfs")) << c.what;
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(reader->mFileNames, c.names) << c.what;
        EXPECT_EQ(reader->mLastRefusal, c.refusal) << c.what;
        EXPECT_NE(err.find(c.message), std::string::npos) << c.what << ": " << err;
        // Listed or not, a member is still found by its name.
        EXPECT_EQ(Take(reader->GetFile("data/a.txt")), "alpha") << c.what;
    }
}

TEST(VFSReaderTest, TableEntriesSharingStoredBytesAreRefused)
{
    CWorkDir dir;
    VFSReader* reader = VFSReader::GetSingleton();
    Add(reader, "data/a.txt", std::string(300, 'a'));
    Add(reader, "data/b.txt", std::string(300, 'b'));
    Add(reader, "data/c.txt", std::string(300, 'c'));
    ASSERT_TRUE(reader->SaveToFile("good.vfs"));
    const std::string good = ReadFile("good.vfs");
    // Entries of a (28), b (52), c (76) and the name list (100); each entry's stored size at +12, offset at +20.
    struct Case
    {
        const char* what;
        std::function<void(std::string&)> damage;
        bool hasA, hasB, hasC;
    };
    const Case cases[] = {
        {"b points at a's stream",
         [](std::string& b) {
             PutU32At(b, 52 + 12, U32At(b, 28 + 12));
             PutU32At(b, 52 + 20, 0);
         },
         false, false, true},
        {"a reaches into b", [](std::string& b) { PutU32At(b, 28 + 12, U32At(b, 28 + 12) + 1); }, false, false, true},
        {"c lies inside b",
         [](std::string& b) {
             PutU32At(b, 76 + 20, U32At(b, 52 + 20) + 1);
             PutU32At(b, 76 + 12, 1);
         },
         true, false, false},
        {"untouched", [](std::string&) {}, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string bytes = good;
        c.damage(bytes);
        WriteFile("shared.vfs", bytes);
        reader->Clear();
        testing::internal::CaptureStderr();
        EXPECT_TRUE(reader->OpenFileSystem("shared.vfs"));
        EXPECT_EQ(Take(reader->GetFile("data/a.txt")) != "<none>", c.hasA);
        EXPECT_EQ(Take(reader->GetFile("data/b.txt")) != "<none>", c.hasB);
        EXPECT_EQ(Take(reader->GetFile("data/c.txt")) != "<none>", c.hasC);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(err.find("share stored bytes") != std::string::npos, !c.hasA || !c.hasB || !c.hasC) << err;
    }
}

TEST(VFSReaderTest, ExtractWritesMembersBelowTheTargetOnly)
{
    CWorkDir dir;
    VFSReader* reader = VFSReader::GetSingleton();
    Add(reader, "data\\GUI\\x.png", "picture");
    Add(reader, "readme.txt", "read me");
    // Once saved, the archive lists its own name list, which is no file of the game's.
    ASSERT_TRUE(reader->SaveToFile("saved.vfs"));
    ASSERT_TRUE(reader->IsInVFS("$$filenames$$"));
    ASSERT_TRUE(reader->ExtractFiles("out"));
    EXPECT_EQ(ReadFile("out/data/GUI/x.png"), "picture");
    EXPECT_EQ(ReadFile("out/readme.txt"), "read me");
    EXPECT_FALSE(boost::filesystem::exists("out/$$filenames$$"));

    // Names are read relative to the target: those that stay inside it are written there, those that would
    // leave it (or name no file) are refused while the others are still written.
    boost::filesystem::create_directories("outside");
    boost::filesystem::create_directory_symlink("../outside", "out/link");
    const std::string absolute = dir.Path() + "/outside/absolute.txt";
    const std::vector<std::string> hostile = {"../outside/up.txt",
                                              "..\\outside\\back.txt",
                                              absolute,
                                              "data/../../outside/dots.txt",
                                              "data//double.txt",
                                              "./dot.txt",
                                              "data/",
                                              "link/through-link.txt"};
    reader->Clear();
    for (const std::string& name : hostile)
        Add(reader, name, "hostile");
    Add(reader, "data/fine.txt", "fine");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(reader->ExtractFiles("out"));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(ReadFile("out/data/fine.txt"), "fine");
    EXPECT_TRUE(boost::filesystem::is_empty("outside"));
    EXPECT_EQ(ReadFile("out/data/double.txt"), "hostile");
    EXPECT_EQ(ReadFile("out/dot.txt"), "hostile");
    EXPECT_EQ(ReadFile("out" + absolute), "hostile");
    for (const char* name : {"../outside/up.txt", "..\\outside\\back.txt", "data/../../outside/dots.txt", "data/"})
        EXPECT_NE(err.find("member " + std::string(name) + " would be written outside out"), std::string::npos) << err;
    for (const char* name : {"data//double.txt", "./dot.txt"})
        EXPECT_EQ(err.find("member " + std::string(name)), std::string::npos) << err;
    EXPECT_NE(err.find("cannot write out/link/through-link.txt"), std::string::npos) << err;

    // Nothing to write makes no target.
    reader->Clear();
    EXPECT_TRUE(reader->ExtractFiles("nothing"));
    EXPECT_FALSE(boost::filesystem::exists("nothing"));
}

TEST(VFSReaderTest, FailedWritesAreReportedAndKeepTheOldFile)
{
    CWorkDir dir;
    VFSReader* reader = VFSReader::GetSingleton();
    Add(reader, "data/a.txt", "a");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(reader->SaveToFile("missing-dir/x.vfs"));
    // Renaming a file over a directory fails: the directory stays as it was.
    boost::filesystem::create_directories("taken.vfs/inside");
    EXPECT_FALSE(reader->SaveToFile("taken.vfs"));
    WriteFile("file", "not a directory");
    EXPECT_FALSE(reader->ExtractFiles("file"));
    EXPECT_FALSE(reader->ExtractFiles("file/sub"));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("ERROR: VFSReader::SaveToFile: cannot write missing-dir/x.vfs"), std::string::npos) << err;
    EXPECT_NE(err.find("ERROR: VFSReader::SaveToFile: cannot write taken.vfs"), std::string::npos) << err;
    EXPECT_NE(err.find("ERROR: VFSReader::ExtractFiles"), std::string::npos) << err;
    EXPECT_TRUE(boost::filesystem::is_directory("taken.vfs/inside"));
    EXPECT_EQ(ReadFile("file"), "not a directory");
    // No temporary file is left behind.
    EXPECT_EQ(std::distance(boost::filesystem::directory_iterator("."), boost::filesystem::directory_iterator()), 2);
}

namespace {

// The most memory the process has held so far, in bytes.
long PeakBytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss * 1024L;
}

} // namespace

// A mod's picture that is no picture file (a 1900 MB sparse file, a named pipe, a device) is refused unread with a
// message naming it, and the game's own file is read instead: nothing waits, nothing large is allocated.
TEST(VFSReaderTest, AModFileThatCannotBeADataFileIsRefusedAndTheGamesOwnIsRead)
{
    CWorkDir dir;
    VFSReader* reader = VFSReader::GetSingleton();
    WriteFile("data/big.png", "disk");
    WriteFile("data/pipe.png", "disk");
    WriteFile("data/zero.png", "disk");
    WriteFile("mod/data/big.png", "");
    ASSERT_EQ(truncate("mod/data/big.png", 1900LL << 20), 0);
    ASSERT_EQ(mkfifo("mod/data/pipe.png", 0600), 0);
    ASSERT_EQ(symlink("/dev/zero", "mod/data/zero.png"), 0);
    CGameOptions::mModDir = "mod/";
    const long before = PeakBytes();
    for (const char* name : {"data/big.png", "data/pipe.png", "data/zero.png"}) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(Take(reader->GetFile(name)), "disk") << name;
        const std::string printed = testing::internal::GetCapturedStderr();
        EXPECT_NE(printed.find(std::string("WARNING: file mod/") + name + " is not read"), std::string::npos)
            << printed;
    }
    // Without the game's own, the mod's is still not read, and the file counts as missing.
    boost::filesystem::remove("data/big.png");
    EXPECT_EQ(Take(reader->GetFile("data/big.png")), "<none>");
    EXPECT_LT(PeakBytes() - before, long(VFSReader::MAX_DISK_FILE_SIZE));
    CGameOptions::mModDir.clear();
}
