// The archive console commands over a temporary working directory.

#include "TestSupport.h"

#include "Commands/CCommands.h"
#include "Console/CConsole.h"
#include "Utils/StringUtils.h"
#include "VFS/VFSReader.h"

#include <boost/filesystem.hpp>
#include <unistd.h>

namespace {

namespace fs = boost::filesystem;
using Lines = std::vector<std::wstring>;

using System::IO::VFSReader;
using TestSupport::Joined;

// Runs the archive commands in a temporary working directory, because members are named by the
// relative paths typed on the line. Run gives a command's console output, while Member and the
// reader's own fields show what the archive in memory holds. The reader is shared by the whole
// process, so each test must leave it empty.
class VFSCommandsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TestSupport::HeadlessGame();
        mTempDir = TestSupport::MakeTempDir();
        // A tree of its own: no "data.vfs" here, so the archive starts empty.
        mWork = mTempDir + "/work";
        fs::create_directories(mWork);
        // A failed ASSERT in SetUp keeps the test body from running, so no test writes its files
        // into some other directory.
        ASSERT_EQ(chdir(mWork.c_str()), 0);
        mCommands = CCommands::GetSingleton();
        mConsole = CConsole::GetSingleton();
    }

    void TearDown() override
    {
        // The process has one archive reader: the members a test added or loaded would be the next test's.
        VFSReader::GetSingleton()->Clear();
        // The process has to leave the temporary directory before it is deleted, or it would go on
        // with a working directory that no longer exists.
        EXPECT_EQ(chdir(BRANNOC_SOURCE_DIR), 0);
        fs::remove_all(mTempDir);
    }

    // Clears the console first, so the result holds this command's lines alone, and copies them,
    // so the next call's clearing cannot touch it.
    Lines Run(const std::wstring& line)
    {
        mConsole->CleanScreen();
        mCommands->ParseCommand(line);
        const auto& lines = mConsole->GetOutputLines();
        return {lines.begin(), lines.end()};
    }

    static std::string Member(const std::string& name)
    {
        const auto& files = VFSReader::GetSingleton()->mFiles;
        auto it = files.find(StringUtils::GetStringHash(name));
        return it == files.end() ? std::string("<none>") : std::string(it->second.begin(), it->second.end());
    }

    CCommands* mCommands = nullptr;
    CConsole* mConsole = nullptr;
    std::string mTempDir;
    // Lies one level below mTempDir, so a file that a command writes one step above the working
    // directory is still removed by TearDown.
    std::string mWork;
};

TEST_F(VFSCommandsTest, UsageLinesShowTheCommandWord)
{
    const struct
    {
        const wchar_t* line;
        const wchar_t* usage;
    } cases[] = {
        {L"vfs-load", L"Usage: vfs-load file.vfs"},
        {L"vfs-save", L"usage: vfs-save path"},
        {L"vfs-add", L"usage: vfs-add file|directory [file|directory ..]"},
        {L"vfs-remove", L"usage: vfs-remove file, 1 file at a time. you can use vfs-clear to remove everything"},
        {L"vfs-extract", L"usage: vfs-extract directory"},
        {L"vfs-contains", L"usage: vfs-contains path"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Joined(Run(c.line)), c.usage) << c.line;
    // Too few words change nothing and do not even open the archive.
    EXPECT_EQ(VFSReader::msSingleton, nullptr);
}

TEST_F(VFSCommandsTest, AddWalksDirectoriesAndSkipsSvnEntries)
{
    // The bytes include a zero, so the length is passed explicitly. The literal is split after
    // \xff because B is a hex digit and would be read as part of the escape.
    TestSupport::WriteFile("dir/a.png", "AAA");
    TestSupport::WriteFile("dir/sub/b.png", std::string("B\0\xff"
                                                        "B",
                                                        4));
    TestSupport::WriteFile("dir/.svn/entries", "svn");
    TestSupport::WriteFile("dir/sub/.git/HEAD", "git");
    TestSupport::WriteFile("single.txt", "one");
    // A trailing slash does not make the names hold an empty component. Only ".svn" entries are left out.
    EXPECT_EQ(Run(L"vfs-add dir/ single.txt"),
              (Lines{L"+ dir/a.png", L"+ dir/sub/b.png", L"+ dir/sub/.git/HEAD", L"+ single.txt",
                     L"Added 4 files. Use vfs-save to save changes to disk."}));
    EXPECT_EQ(VFSReader::GetSingleton()->mFileNames,
              (std::vector<std::string>{"dir/a.png", "dir/sub/b.png", "dir/sub/.git/HEAD", "single.txt"}));
    EXPECT_EQ(Member("dir/sub/b.png"), std::string("B\0\xff"
                                                   "B",
                                                   4));

    // Adding again replaces the bytes and counts the file again.
    TestSupport::WriteFile("single.txt", "two");
    EXPECT_EQ(Run(L"vfs-add single.txt"),
              (Lines{L"+ single.txt", L"Added 1 files. Use vfs-save to save changes to disk."}));
    EXPECT_EQ(Member("single.txt"), "two");
}

TEST_F(VFSCommandsTest, AMissingFileStopsTheAddAfterTheFilesBeforeIt)
{
    TestSupport::WriteFile("one.txt", "1");
    TestSupport::WriteFile("two.txt", "2");
    // The files before the missing one stay in the archive, but the closing "Added" line is not
    // printed and two.txt is not reached.
    EXPECT_EQ(Run(L"vfs-add one.txt missing.txt two.txt"), (Lines{L"+ one.txt", L"Couldn't open file: missing.txt"}));
    EXPECT_EQ(VFSReader::GetSingleton()->mFileNames, std::vector<std::string>{"one.txt"});
}

TEST_F(VFSCommandsTest, ASaveOntoASymbolicLinkIsRefusedAndTheLinkKept)
{
    TestSupport::WriteFile("target.vfs", "kept");
    fs::create_symlink("target.vfs", "link.vfs");
    TestSupport::WriteFile("data/a.txt", "alpha");
    Run(L"vfs-add data");
    std::wstring printed;
    // The pieces are joined without a separator, so the comparison does not depend on how many
    // console lines the long message takes.
    for (const std::wstring& line : Run(L"vfs-save link.vfs"))
        printed += line;
    EXPECT_EQ(printed, L"Couldn't save VFS to link.vfs (it is a symbolic link, which the game never replaces); nothing "
                       L"is written.");
    EXPECT_TRUE(fs::is_symlink("link.vfs"));
    // Both halves matter: the link must still be a link, and the file it points to must not have
    // been written through it.
    EXPECT_EQ(TestSupport::ReadFile("target.vfs"), "kept");
}

TEST_F(VFSCommandsTest, SavedArchiveLoadsBackWithTheSameMembers)
{
    TestSupport::WriteFile("data/a.txt", "alpha");
    TestSupport::WriteFile("data/b.bin", std::string("\0\1\2", 3));
    Run(L"vfs-add data");
    EXPECT_EQ(Run(L"vfs-save out.vfs"), Lines{L"VFS saved!"});
    // Removing changes the archive in memory, not out.vfs, which was saved before and still holds
    // both files. That is why the load below brings data/a.txt back.
    EXPECT_EQ(Run(L"vfs-remove data/a.txt"), Lines{L"File data/a.txt removed! Use vfs-save to save changes to disk."});
    EXPECT_EQ(Run(L"vfs-remove data/a.txt"), Lines{L"VFS didn't contain data/a.txt o_O"});
    EXPECT_EQ(Run(L"vfs-clear"), Lines{L"VFS is now clean and shiny."});
    EXPECT_EQ(Run(L"list-vfs-contents"), Lines{});
    // With the files gone from the disk, what is read after the load can come from the archive
    // alone.
    fs::remove_all("data");

    EXPECT_EQ(Run(L"vfs-load out.vfs"), Lines{L"VFS loaded. Probably.."});
    EXPECT_EQ(Run(L"list-vfs-contents"), (Lines{L"data/a.txt", L"data/b.bin"}));
    EXPECT_EQ(Run(L"vfs-contains data/a.txt"), Lines{L"VFS contains data/a.txt"});
    EXPECT_EQ(Run(L"vfs-contains DATA/a.txt"), Lines{L"VFS does NOT contain DATA/a.txt"});
    System::IO::VFSFile file = VFSReader::GetSingleton()->GetFile("data/b.bin");
    // The content starts with a zero byte, so the string is built from pointer and length. The
    // caller owns the buffer and frees it with delete[].
    EXPECT_EQ(std::string(file.mData, size_t(file.mLength)), std::string("\0\1\2", 3));
    delete[] file.mData;

    // The open archive itself can be replaced: the writer renames a finished file over it.
    EXPECT_EQ(Run(L"vfs-save out.vfs"), Lines{L"VFS saved!"});
    Run(L"vfs-clear");
    EXPECT_EQ(Run(L"vfs-load out.vfs"), Lines{L"VFS loaded. Probably.."});
    EXPECT_EQ(Run(L"list-vfs-contents"), (Lines{L"data/a.txt", L"data/b.bin"}));

    // A name list (here a file on disk, which shadows the archive's own) that repeats a name and names more files
    // than the archive holds: the console says what it left out.
    TestSupport::WriteFile("$$filenames$$", "1\tdata/a.txt\n1\tdata/a.txt\n1\t\n1\tdata/b.bin\n1\tx\n");
    Run(L"vfs-clear");
    // The archive has three members, the two files and its name list, so three lines of the list
    // are read: data/a.txt is kept, its repetition and the empty name are left out, which makes 2.
    // data/b.bin stands on the fourth line and is ignored, so data/a.txt is the one name listed
    // afterwards.
    EXPECT_EQ(
        Joined(Run(L"vfs-load out.vfs")),
        Joined(Lines{L"out.vfs: its name list names more files than its 3 members; the rest of the list is ignored; "
                     L"names left out as empty or named before: 2",
                     L"VFS loaded. Probably.."}));
    EXPECT_EQ(Run(L"list-vfs-contents"), Lines{L"data/a.txt"});
}

TEST_F(VFSCommandsTest, FailuresAreReportedAsFailures)
{
    // Three bytes are fewer than the signature, which is "VFS" and a zero byte. The next two files
    // are long enough: one has a wrong letter, the other a good signature before unreadable data.
    TestSupport::WriteFile("three", "VFS");
    TestSupport::WriteFile("wrong.vfs", std::string("VFX\0 and more", 13));
    TestSupport::WriteFile("damaged.vfs", std::string("VFS\0garbage", 11));
    TestSupport::WriteFile("a.txt", "a");
    // A plain file where a directory is needed makes the save and the extraction fail whatever
    // rights the user has.
    TestSupport::WriteFile("blocker", "a file where a directory should be");
    const struct
    {
        const wchar_t* line;
        Lines output;
    } cases[] = {
        {L"vfs-load missing.vfs", {L"File missing.vfs doesn't exist."}},
        {L"vfs-load three", {L"Are you kidding me?"}},
        {L"vfs-load wrong.vfs", {L"Bad file signature: VFX - \"VFS\" expected"}},
        {L"vfs-load damaged.vfs", {L"Couldn't load VFS from damaged.vfs"}},
        {L"vfs-add a.txt", {L"+ a.txt", L"Added 1 files. Use vfs-save to save changes to disk."}},
        {L"vfs-save blocker/out.vfs", {L"Couldn't save VFS to blocker/out.vfs; the old file, if any, is unchanged."}},
        {L"vfs-extract blocker/out", {L"Extraction to blocker/out failed for some files."}},
        {L"vfs-extract out", {L"Files extracted successfully!"}},
    };
    // The rows share one archive: the failed loads come first, and a.txt, added afterwards, is
    // what the save and extract rows work with.
    for (const auto& c : cases)
        EXPECT_EQ(Joined(Run(c.line)), Joined(c.output)) << c.line;
    EXPECT_EQ(TestSupport::ReadFile("out/a.txt"), "a");
}

TEST_F(VFSCommandsTest, HostileMemberNamesAreRefusedAndListed)
{
    VFSReader* vfs = VFSReader::GetSingleton();
    // Put in through AddFile, since no walk over a directory would yield such names.
    // "a/../../up.txt" looks harmless at its start but goes one level down and two up, which ends
    // outside the target.
    for (const char* name : {"../escaped.txt", "/tmp/absolute-brannoc.txt", "fine/ok.txt", "a/../../up.txt"})
        ASSERT_TRUE(vfs->AddFile(name, "x", 1)) << name;
    EXPECT_EQ(Joined(Run(L"vfs-extract out")),
              Joined(Lines{L"Refused to extract ../escaped.txt: it would be written outside out",
                           L"Refused to extract a/../../up.txt: it would be written outside out",
                           L"Extraction to out failed for some files."}));
    // A refused name does not stop the extraction: fine/ok.txt comes after the first refused one
    // and is still written.
    EXPECT_EQ(TestSupport::ReadFile("out/fine/ok.txt"), "x");
    // An absolute name is read below the target, as every name is.
    EXPECT_EQ(TestSupport::ReadFile("out/tmp/absolute-brannoc.txt"), "x");
    EXPECT_FALSE(fs::exists("escaped.txt"));
    EXPECT_FALSE(fs::exists("../up.txt"));
    EXPECT_FALSE(fs::exists("/tmp/absolute-brannoc.txt"));
}

TEST_F(VFSCommandsTest, WideFileNamesAreWrittenAsUtf8AndANulNeverCutsAPath)
{
    TestSupport::WriteFile("\xc5\xbc\xc3\xb3\xc5\x82w.txt", "turtle");
    Run(L"vfs-add \u017c\u00f3\u0142w.txt");
    EXPECT_EQ(Member("\xc5\xbc\xc3\xb3\xc5\x82w.txt"), "turtle");
    EXPECT_EQ(Run(L"vfs-contains \u017c\u00f3\u0142w.txt"), Lines{L"VFS contains \u017c\u00f3\u0142w.txt"});

    // The zero is added as a character because a literal would end there. A path passed on as a C
    // string would be cut to out.vfs and written, so the next check makes sure that no such file
    // appeared.
    EXPECT_EQ(Joined(Run(std::wstring(L"vfs-save out.vfs") + L'\0' + L"x")),
              Joined(Lines{L"Bad file name: out.vfs - it holds a character no file name can hold"}));
    EXPECT_FALSE(fs::exists("out.vfs"));
    // A stray byte of undecoded text (a negative code) is no character either.
    EXPECT_NE(Joined(Run(std::wstring(L"vfs-save a") + wchar_t(-23))).find(L"Bad file name: a"), std::wstring::npos);
    EXPECT_FALSE(fs::exists("a"));
}

} // namespace
