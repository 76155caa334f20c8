// Achievements: read, granted by name, written whole to the user's file (escaped, through a temporary file) and
// read back the same; a damaged user file is put aside instead of hiding the list.

#include "Logic/CAchievementManager.h"
#include "Logic/WorldFixture.h"
#include "TestSupport.h"
#include "Utils/FileUtils.h"

#include <gtest/gtest.h>

namespace {

class AchievementTest : public WorldFixture
{
protected:
    void SetUp() override
    {
        WorldFixture::SetUp();
        mDir = TestSupport::MakeTempDir();
        mDefault = mDir + "/default.xml";
        TestSupport::WriteFile(mDefault, R"(<root type="achievements">
	<achievement><name value="$ACH_A" /><desc value="Fish &amp; chips" /><image value="a.png" /><completed value="2" /></achievement>
	<achievement><name value="$ACH_B" /><desc value="b" /><image value="b.png" /></achievement>
</root>)");
    }

    std::string Grant(const std::vector<std::wstring>& words)
    {
        ClearPrinted();
        mManager.AddAchievement(words.size(), words);
        return Printed();
    }

    std::string mDir;
    std::string mDefault;
    CAchievementManager& mManager = (TestSupport::Cleaner(), *CAchievementManager::GetSingleton());
};

TEST_F(AchievementTest, GrantsAreWrittenToTheUserFileAndReadBack)
{
    mManager.LoadUserOrDefault(mDir, mDefault);
    ASSERT_EQ(mManager.mAchievements.size(), 2u);
    EXPECT_TRUE(mManager.mAchievements[0].completed);
    EXPECT_FALSE(mManager.mAchievements[1].completed);
    EXPECT_EQ(mManager.mAchievements[0].description, "Fish & chips");

    EXPECT_EQ(Grant({L"add-achievement", L"$ach_b"}), "Error: achievement \"$ach_b\" not found!");
    EXPECT_FALSE(FileUtils::IsFileExists(mDir + "/achievements.xml"));
    EXPECT_EQ(Grant({L"add-achievement"}), "usage: add-achievement achievement-name");
    EXPECT_EQ(Grant({L"add-achievement", L"$ACH_B", L"extra"}), "");
    const std::string written = TestSupport::ReadFile(mDir + "/achievements.xml");
    EXPECT_EQ(written, "<root type=\"achievements\">\n"
                       "\t<achievement>\n\t\t<name value=\"$ACH_A\" />\n\t\t<desc value=\"Fish &amp; chips\" />\n"
                       "\t\t<image value=\"a.png\" />\n\t\t<completed value=\"1\" />\n\t</achievement>\n"
                       "\t<achievement>\n\t\t<name value=\"$ACH_B\" />\n\t\t<desc value=\"b\" />\n"
                       "\t\t<image value=\"b.png\" />\n\t\t<completed value=\"1\" />\n\t</achievement>\n"
                       "</root>");

    // The next start reads the user's file, the same list.
    CAchievementManager& again = mManager;
    again.mAchievements.clear();
    again.LoadUserOrDefault(mDir, mDefault + ".missing");
    ASSERT_EQ(again.mAchievements.size(), 2u);
    EXPECT_EQ(again.mAchievements[0].description, "Fish & chips");
    EXPECT_TRUE(again.mAchievements[1].completed);
}

TEST_F(AchievementTest, ADamagedUserFileIsPutAside)
{
    TestSupport::WriteFile(mDir + "/achievements.xml", "<root type=\"achievements\"><achievement><name value=");
    mManager.LoadUserOrDefault(mDir, mDefault);
    EXPECT_EQ(mManager.mAchievements.size(), 2u);
    EXPECT_TRUE(FileUtils::IsFileExists(mDir + "/achievements.xml.broken"));
    EXPECT_FALSE(FileUtils::IsFileExists(mDir + "/achievements.xml"));
}

// A file that cannot be written (its folder missing, or no user directory at all, where the file would go to the
// root of the file system and is not written) keeps the grant in memory and says which file it could not write.
TEST_F(AchievementTest, AnUnwritableFileKeepsTheGrantInMemory)
{
    mManager.Load(mDefault);
    const struct
    {
        std::string userFile;
        std::string said;
    } cases[] = {
        {mDir + "/no/such/dir/achievements.xml",
         "ERROR saving achievements data: couldn't open file for writing: " + mDir + "/no/such/dir/achievements.xml\n"},
        {"", "ERROR saving achievements data: couldn't open file for writing: /achievements.xml\n"},
    };
    for (const auto& c : cases) {
        mManager.mUserFile = c.userFile;
        mManager.mAchievements[1].completed = false;
        testing::internal::CaptureStderr();
        EXPECT_EQ(Grant({L"add-achievement", L"$ACH_B"}), "");
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.said);
        EXPECT_TRUE(mManager.mAchievements[1].completed);
    }
    EXPECT_FALSE(FileUtils::IsFileExists("/achievements.xml"));
    testing::internal::CaptureStderr();
    EXPECT_FALSE(mManager.Save(mDir + "/no/such/dir/achievements.xml"));
    testing::internal::GetCapturedStderr();
    mManager.Clear();
    EXPECT_FALSE(mManager.mAchievements[0].completed);
}

} // namespace
