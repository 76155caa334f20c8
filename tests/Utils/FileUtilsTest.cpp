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
