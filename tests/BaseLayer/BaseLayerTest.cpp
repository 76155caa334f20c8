// The base layer on its own: this program links brannoc_base and GoogleTest and nothing else, so building it shows
// that the base needs neither SFML nor any game code, and its tests run the settings the game hands down.

#include "Utils/CSingletonCleaner.h"
#include "Utils/CXml.h"
#include "Utils/DataPaths.h"
#include "Utils/KeyStrings.h"
#include "VFS/VFSReader.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace {

// A fresh working directory, entered for the test and removed after it.
class BaseLayerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "brannoc-base-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        mDir = pattern;
        mPrevious = std::filesystem::current_path();
        std::filesystem::current_path(mDir);
    }
    void TearDown() override
    {
        DataPaths::modDirectory.clear();
        DataPaths::userDirectory.clear();
        std::filesystem::current_path(mPrevious);
        std::filesystem::remove_all(mDir);
    }
    static void Write(const std::string& path, const std::string& text)
    {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path) << text;
    }

    std::filesystem::path mDir, mPrevious;
};

TEST_F(BaseLayerTest, NoEngineLibraryIsLoaded)
{
    std::ifstream maps("/proc/self/maps");
    const std::string mapped((std::istreambuf_iterator<char>(maps)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(mapped.empty());
    for (const char* library : {"libsfml", "libGL", "libopenal"})
        EXPECT_EQ(mapped.find(library), std::string::npos) << library;
}

TEST_F(BaseLayerTest, TheHandedModDirectoryShadowsThePlainPath)
{
    Write("data/a.xml", "<a name=\"plain\"/>");
    Write("data/b.xml", "<a name=\"plain\"/>");
    Write("mods/m/data/a.xml", "<a name=\"mod\"/>");
    EXPECT_EQ(CXml("data/a.xml", "a").GetString(nullptr, "name"), "plain");

    DataPaths::modDirectory = "mods/m/";
    EXPECT_EQ(CXml("data/a.xml", "a").GetString(nullptr, "name"), "mod");
    EXPECT_EQ(CXml("data/b.xml", "a").GetString(nullptr, "name"), "plain");
    EXPECT_EQ(DataPaths::Candidates("data/a.xml"), (std::vector<std::string>{"mods/m/data/a.xml", "data/a.xml"}));
    EXPECT_EQ(DataPaths::FindOnDisk("data/missing.xml"), "");
    EXPECT_EQ(DataPaths::FindOnDisk(""), "");

    // The archive reader resolves through the same order before it looks into an archive.
    CSingletonCleaner cleaner;
    System::IO::VFSFile file = System::IO::VFSReader::GetSingleton()->GetFile("data/a.xml");
    ASSERT_NE(file.mData, nullptr);
    EXPECT_EQ(std::string(file.mData, file.mLength), "<a name=\"mod\"/>");
    delete[] file.mData;
}

// What the game wrote under the user directory, because its data directory could not take it, is found there
// after the mod and the plain path, and only for game data paths: it never shadows the game's own files.
TEST_F(BaseLayerTest, TheUserDirectoryHoldsWhatTheDataDirectoryLacks)
{
    Write("data/maps/shipped.xml", "<a name=\"plain\"/>");
    Write("user/data/maps/shipped.xml", "<a name=\"user\"/>");
    Write("user/data/maps/made.xml", "<a name=\"user\"/>");
    Write("user/elsewhere.xml", "<a name=\"user\"/>");
    DataPaths::userDirectory = "user/";
    EXPECT_EQ(DataPaths::Candidates("data/maps/shipped.xml"),
              (std::vector<std::string>{"data/maps/shipped.xml", "user/data/maps/shipped.xml"}));
    EXPECT_EQ(CXml("data/maps/shipped.xml", "a").GetString(nullptr, "name"), "plain");
    EXPECT_EQ(CXml("data/maps/made.xml", "a").GetString(nullptr, "name"), "user");
    EXPECT_EQ(DataPaths::FindOnDisk("elsewhere.xml"), "");
    EXPECT_EQ(DataPaths::FindOnDisk("data/../elsewhere.xml"), "");

    CSingletonCleaner cleaner;
    System::IO::VFSFile file = System::IO::VFSReader::GetSingleton()->GetFile("data/maps/made.xml");
    ASSERT_NE(file.mData, nullptr);
    EXPECT_EQ(std::string(file.mData, file.mLength), "<a name=\"user\"/>");
    delete[] file.mData;
}

// A data file is read whole from the first place that holds it as a regular file: a directory in the mod's place
// gives way to the plain path, for the XML reader and the archive reader alike.
TEST_F(BaseLayerTest, ADataFileIsReadFromTheFirstPlaceThatHoldsIt)
{
    const std::string text = "<a name=\"plain\"/>";
    Write("data/c.xml", text);
    std::filesystem::create_directories("mods/m/data/c.xml");
    DataPaths::modDirectory = "mods/m/";
    std::vector<char> bytes;
    std::string place;
    ASSERT_TRUE(DataPaths::ReadFirst("data/c.xml", 1000, &bytes, &place));
    EXPECT_EQ(place, "data/c.xml");
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), text);
    EXPECT_EQ(CXml("data/c.xml", "a").GetString(nullptr, "name"), "plain");
    CSingletonCleaner cleaner;
    System::IO::VFSFile file = System::IO::VFSReader::GetSingleton()->GetFile("data/c.xml");
    ASSERT_NE(file.mData, nullptr);
    EXPECT_EQ(std::string(file.mData, file.mLength), text);
    EXPECT_EQ(file.mData[file.mLength], '\0');
    delete[] file.mData;

    // Nowhere, or larger than the caller takes: nothing read.
    for (const auto& [name, limit] :
         {std::pair<const char*, int>{"data/missing.xml", 1000}, {"data/c.xml", 4}, {"", 10}}) {
        EXPECT_FALSE(DataPaths::ReadFirst(name, limit, &bytes)) << name;
        EXPECT_TRUE(bytes.empty()) << name;
    }
}

TEST_F(BaseLayerTest, KeyDescriptionsComeFromTheHandedTextSource)
{
    struct SKeysAsTexts final : KeyStrings::ITextSource
    {
        std::wstring LocalText(const std::string& key) override { return std::wstring(key.begin(), key.end()); }
    } keys;
    KeyStrings::ITextSource::Install(nullptr);
    EXPECT_EQ(KeyStrings::GetBindDesc("MoveUp"), L"");
    KeyStrings::ITextSource::Install(&keys);
    EXPECT_EQ(KeyStrings::GetBindDesc("MoveUp"), L"CTRL_MOVEUP_DESC");
    EXPECT_EQ(KeyStrings::GetBindDesc("Abi-0"), L"CTRL_ABI-0_DESC");
    KeyStrings::ITextSource::Install(nullptr);
}

// The game's data is found from the working directory first, then next to the program, then where the build
// installs it; "data/config.xml" marks a data tree, and a directory of that name does not.
TEST_F(BaseLayerTest, TheDataRootIsTheFirstTreeHoldingTheData)
{
    Write("work/data/config.xml", "<root/>");
    Write("prefix/bin/brannoc", "");
    Write("prefix/share/brannoc/data/config.xml", "<root/>");
    Write("usr/share/brannoc/data/config.xml", "<root/>");
    std::filesystem::create_directories("fake/data/config.xml");
    const std::string here = mDir.string() + "/";
    const std::string prefix = here + "prefix/share/brannoc", usr = here + "usr/share/brannoc";
    const struct
    {
        const char* work;
        const char* program;
        const char* installed;
        std::string expected;
    } cases[] = {
        {"work", "prefix/bin/brannoc", "usr/share/brannoc", ""},
        {"elsewhere", "prefix/bin/brannoc", "usr/share/brannoc", prefix},
        {"elsewhere", "prefix/bin/../bin/brannoc", "", prefix},
        {"fake", "build/brannoc", "usr/share/brannoc", usr},
        {"elsewhere", "", "usr/share/brannoc", usr},
        {"elsewhere", "build/brannoc", "nowhere", ""},
        {"elsewhere", "", "", ""},
    };
    for (const auto& c : cases) {
        const std::string installed = *c.installed ? here + c.installed : std::string();
        const std::string program = *c.program ? here + c.program : std::string();
        EXPECT_EQ(DataPaths::FindDataRoot(here + c.work, program, installed), c.expected)
            << c.work << " " << c.program << " " << c.installed;
    }
}

} // namespace
