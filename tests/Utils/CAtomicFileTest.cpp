#include "Utils/CAtomicFile.h"

#include "TestSupport.h"

#include <algorithm>
#include <boost/filesystem.hpp>
#include <csignal>
#include <ctime>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The names in a directory: what a writer left behind.
std::vector<std::string> Entries(const std::string& dir)
{
    std::vector<std::string> names;
    for (const auto& entry : boost::filesystem::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A file-size limit makes every write past it fail as a full disk does (the signal it would raise is ignored,
// so the write reports EFBIG instead).
void LimitFileSize(rlim_t bytes)
{
    signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
    limit.rlim_cur = bytes;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
}

} // namespace

TEST(CAtomicFileTest, ReplacesTheFileWholeAndLeavesNoTemporaryFile)
{
    const std::string dir = TestSupport::MakeTempDir();
    const std::string path = dir + "/file.txt";
    TestSupport::WriteFile(path, "old");
    CAtomicFile file;
    ASSERT_TRUE(file.Open(path));
    EXPECT_TRUE(file.Write("new header ") && file.Write(std::string(200000, 'x')));
    EXPECT_TRUE(file.Seek(0) && file.Write("NEW"));
    EXPECT_EQ(TestSupport::ReadFile(path), "old") << "nothing is replaced before the commit";
    ASSERT_TRUE(file.Commit()) << file.GetError();
    EXPECT_EQ(TestSupport::ReadFile(path), "NEW header " + std::string(200000, 'x'));
    EXPECT_EQ(Entries(dir), std::vector<std::string>{"file.txt"});
}

TEST(CAtomicFileTest, FailuresKeepTheOldFileRemoveTheTemporaryOneAndSayWhy)
{
    struct Case
    {
        const char* name;
        bool (*write)(const std::string& path, std::string* error);
        const char* reason;
    };
    const Case cases[] = {
        {"write past the disk's end",
         [](const std::string& path, std::string* error) {
             return CAtomicFile::WriteWholeFile(path, std::string(100000, 'y'), error);
         },
         "File too large"},
        // A short text stays in the buffer until the commit: the failure must still be seen there.
        {"short write failing at the commit",
         [](const std::string& path, std::string* error) { return CAtomicFile::WriteWholeFile(path, "z", error); },
         "File too large"},
        {"given up",
         [](const std::string& path, std::string*) {
             CAtomicFile file;
             return !(file.Open(path) && file.Write("partial")) && false;
         },
         ""},
    };
    const std::string dir = TestSupport::MakeTempDir();
    const std::string path = dir + "/file.txt";
    TestSupport::WriteFile(path, "old");
    LimitFileSize(0);
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(c.write(path, &error)) << c.name;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
        EXPECT_EQ(TestSupport::ReadFile(path), "old") << c.name;
        EXPECT_EQ(Entries(dir), std::vector<std::string>{"file.txt"}) << c.name;
    }
}

TEST(CAtomicFileTest, AWriteCutShortByTheProgramEndingLeavesNothingBehind)
{
    const std::string dir = TestSupport::MakeTempDir();
    const std::string path = dir + "/file.txt";
    TestSupport::WriteFile(path, "old");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Killed in the middle of the write: no destructor runs.
        CAtomicFile file;
        if (file.Open(path) && file.Write(std::string(200000, 'x')))
            raise(SIGKILL);
        _exit(1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child should have been killed while writing";
    EXPECT_EQ(TestSupport::ReadFile(path), "old");
    EXPECT_EQ(Entries(dir), std::vector<std::string>{"file.txt"});
}

TEST(CAtomicFileTest, AMissingDirectoryIsReported)
{
    std::string error;
    EXPECT_FALSE(CAtomicFile::WriteWholeFile(TestSupport::MakeTempDir() + "/no/such/file", "x", &error));
    EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;
}

// A temporary file is hidden and carries its writer's process id; the files of writes cut short are told from the
// player's own by that name alone, and removed once their writer is gone or no write could still own them. A name
// of the shape earlier versions used ("game0.save.18122-3") is also a player's dated copy, and stays.
TEST(CAtomicFileTest, TemporariesOfWritersGoneAreRemovedAndOthersKept)
{
    const struct
    {
        const char* leaf;
        bool temporary;
        long pid;
        bool earlier;
    } names[] = {
        {".game0.save.tmp-18122-3", true, 18122, false},
        {".big.xml.tmp-2388-Ab9xZq", true, 2388, false},
        {"game0.save.18122-3", false, 0, true},
        {"big.xml.2388-1", false, 0, true},
        {"first_game.77-0", false, 0, true},
        {"config.xml.2024-01", false, 0, true},
        {"game0.save", false, 0, false},
        {".tmp-1-2", false, 0, false},
        {".game0.save.tmp-x-3", false, 0, false},
        {"notes.txt.12-3", false, 0, false},
        {"big.xml.2388-", false, 0, false},
        {"screenshot20250101.jpg", false, 0, false},
    };
    for (const auto& n : names) {
        long pid = 0;
        EXPECT_EQ(CAtomicFile::IsTemporaryName(n.leaf, &pid), n.temporary) << n.leaf;
        EXPECT_EQ(pid, n.pid) << n.leaf;
        EXPECT_EQ(CAtomicFile::IsEarlierTemporaryName(n.leaf), n.earlier) << n.leaf;
    }

    // A process that has ended owns nothing any more.
    const std::string gone = std::to_string(TestSupport::EndedProcessId());
    const std::string alive = std::to_string(getpid());
    const std::string dir = TestSupport::MakeTempDir();
    // The player's dated copies, made long ago by hand: whatever their names look like, they are no leftovers.
    const std::vector<std::string> backups = {"config.xml.2024-01",         "game0.save.2023-12",
                                              "game1.jpg.2025-06",          "last_commands.console.2024-12",
                                              "data/maps/mine.xml.2024-11", "game0.save." + gone + "-1"};
    for (const std::string& name :
         std::vector<std::string>{".game0.save.tmp-" + gone + "-3", "data/maps/.big.xml.tmp-" + gone + "-1",
                                  ".config.xml.tmp-" + alive + "-1", ".old.xml.tmp-" + alive + "-2",
                                  "notes.txt." + gone + "-1", "game1.save"})
        TestSupport::WriteFile(dir + "/" + name, "x");
    // Older than any write lasts: left over, whoever has that process id now.
    const std::time_t old = std::time(nullptr) - CAtomicFile::STALE_SECONDS - 60;
    boost::filesystem::last_write_time(dir + "/.old.xml.tmp-" + alive + "-2", old);
    for (const std::string& name : backups) {
        TestSupport::WriteFile(dir + "/" + name, "x");
        boost::filesystem::last_write_time(dir + "/" + name, old);
    }
    boost::filesystem::create_symlink(dir + "/game1.save", dir + "/.game1.save.tmp-" + gone + "-1");

    std::vector<std::string> removed = CAtomicFile::RemoveStaleTemporaries(dir, false);
    std::sort(removed.begin(), removed.end());
    EXPECT_EQ(removed, (std::vector<std::string>{dir + "/.game0.save.tmp-" + gone + "-3",
                                                 dir + "/.old.xml.tmp-" + alive + "-2"}));
    EXPECT_EQ(CAtomicFile::RemoveStaleTemporaries(dir, true),
              std::vector<std::string>{dir + "/data/maps/.big.xml.tmp-" + gone + "-1"});
    std::vector<std::string> kept = {".config.xml.tmp-" + alive + "-1", ".game1.save.tmp-" + gone + "-1", "data",
                                     "game1.save", "notes.txt." + gone + "-1"};
    for (const std::string& name : backups)
        if (name.find('/') == std::string::npos)
            kept.push_back(name);
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(Entries(dir), kept);
    EXPECT_EQ(Entries(dir + "/data/maps"), std::vector<std::string>{"mine.xml.2024-11"});
    boost::filesystem::remove_all(dir);
}
