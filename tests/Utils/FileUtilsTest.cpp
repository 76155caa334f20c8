#include "TestSupport.h"
#include "Utils/FileUtils.h"

#include <boost/filesystem.hpp>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

TEST(FileUtilsTest, ExistsOnlyForReadableRegularFiles)
{
    const std::string dir = TestSupport::MakeTempDir();
    TestSupport::WriteFile(dir + "/file.xml", "<root/>");
    boost::filesystem::create_directories(dir + "/folder.xml");
    ASSERT_EQ(mkfifo((dir + "/pipe.xml").c_str(), 0600), 0);

    EXPECT_TRUE(FileUtils::IsFileExists(dir + "/file.xml"));
    // A directory opens for reading on Linux, yet it is no data file; nor is a named pipe (which must not block).
    EXPECT_FALSE(FileUtils::IsFileExists(dir + "/folder.xml"));
    EXPECT_FALSE(FileUtils::IsFileExists(dir + "/pipe.xml"));
    EXPECT_FALSE(FileUtils::IsFileExists(dir + "/missing.xml"));
    EXPECT_FALSE(FileUtils::IsFileExists(""));
    EXPECT_FALSE(boost::filesystem::exists(dir + "/missing.xml"));
    boost::filesystem::remove_all(dir);
}

TEST(FileUtilsTest, SizeOfFiles)
{
    const std::string dir = TestSupport::MakeTempDir();
    TestSupport::WriteFile(dir + "/empty", "");
    TestSupport::WriteFile(dir + "/ten", "0123456789");
    boost::filesystem::create_directories(dir + "/folder");
    EXPECT_EQ(FileUtils::GetFileSize(dir + "/empty"), 0);
    EXPECT_EQ(FileUtils::GetFileSize(dir + "/ten"), 10);
    EXPECT_EQ(FileUtils::GetFileSize(dir + "/missing"), 0);
    EXPECT_EQ(FileUtils::GetFileSize(dir + "/folder"), 0);
    boost::filesystem::remove_all(dir);
}

TEST(FileUtilsTest, SizeBeyondTwoGibibytes)
{
    const std::string dir = TestSupport::MakeTempDir();
    const std::string path = dir + "/big";
    TestSupport::WriteFile(path, "");
    // A sparse file: no disk space is used.
    const std::int64_t size = 5LL * 1024 * 1024 * 1024 + 3;
    ASSERT_EQ(truncate(path.c_str(), size), 0);
    EXPECT_EQ(FileUtils::GetFileSize(path), size);
    boost::filesystem::remove_all(dir);
}

// What a data or user file may turn out to be: each is answered at once, without waiting and without reading more
// than the cap, and the reason says why.
TEST(FileUtilsTest, ReadingRefusesWhatIsNoRegularFileOrTooLarge)
{
    const std::string dir = TestSupport::MakeTempDir();
    TestSupport::WriteFile(dir + "/ten", "0123456789");
    TestSupport::WriteFile(dir + "/empty", "");
    TestSupport::WriteFile(dir + "/sparse", "");
    ASSERT_EQ(truncate((dir + "/sparse").c_str(), 1900LL << 20), 0);
    boost::filesystem::create_directories(dir + "/folder");
    ASSERT_EQ(mkfifo((dir + "/pipe").c_str(), 0600), 0);
    ASSERT_EQ(symlink("/dev/zero", (dir + "/zero").c_str()), 0);
    const struct
    {
        const char* name;
        std::int64_t cap;
        const char* bytes; // null: refused
        const char* reason;
    } cases[] = {
        {"ten", 10, "0123456789", ""},
        {"ten", 9, nullptr, "is larger than 9 bytes"},
        {"empty", 0, "", ""},
        {"sparse", FileUtils::MAX_DATA_FILE_BYTES, nullptr, "is larger than"},
        {"folder", 100, nullptr, "is a directory"},
        {"pipe", 100, nullptr, "is not a regular file"},
        {"zero", 100, nullptr, "is not a regular file"},
        {"missing", 100, nullptr, ""},
    };
    for (const auto& c : cases) {
        const std::string path = dir + "/" + c.name;
        std::string text = "old";
        std::string why;
        EXPECT_EQ(FileUtils::ReadRegularFile(path, c.cap, &text, &why), c.bytes != nullptr) << c.name;
        EXPECT_EQ(text, c.bytes ? c.bytes : "") << c.name;
        if (!c.bytes) {
            EXPECT_NE(why.find(c.reason), std::string::npos) << c.name << ": " << why;
            EXPECT_EQ(FileUtils::IsMissingReason(why), std::string(c.name) == "missing") << c.name;
            EXPECT_EQ(FileUtils::IsTooLargeReason(why), why.rfind("is larger than", 0) == 0) << c.name;
        }
        // The buffer handed out whole: the bytes, then a zero byte.
        size_t length = 99;
        char* handed = FileUtils::ReadRegularFileTerminated(path, c.cap, &length, nullptr);
        EXPECT_EQ(handed != nullptr, c.bytes != nullptr) << c.name;
        if (handed) {
            EXPECT_EQ(std::string(handed, length), c.bytes) << c.name;
            EXPECT_EQ(handed[length], '\0') << c.name;
        } else {
            EXPECT_EQ(length, 0u) << c.name;
        }
        delete[] handed;
    }
    // The head of a file longer than asked for is no failure; a pipe's still is.
    std::string head;
    EXPECT_TRUE(FileUtils::ReadRegularFileStart(dir + "/ten", 4, &head));
    EXPECT_EQ(head, "0123");
    EXPECT_TRUE(FileUtils::ReadRegularFileStart(dir + "/sparse", 3, &head));
    EXPECT_EQ(head, std::string(3, '\0'));
    EXPECT_FALSE(FileUtils::ReadRegularFileStart(dir + "/pipe", 4, &head));
    EXPECT_FALSE(FileUtils::ReadRegularFileStart(dir + "/zero", 4, &head));
    boost::filesystem::remove_all(dir);
}
