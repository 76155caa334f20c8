// tools/regen over a small repository of its own: one generator whose output is committed. The check passes and
// records the tree while the output is what the generator writes, and fails naming the file once it is not;
// "--changed" tells whether the generator or its output moved since the record.

#include "TestSupport.h"

#include <boost/filesystem.hpp>

namespace {

namespace fs = boost::filesystem;

class RegenTest : public testing::Test
{
protected:
    void SetUp() override
    {
        mRepo = TestSupport::MakeTempDir();
        fs::create_directories(mRepo + "/tools");
        fs::copy_file(BRANNOC_SOURCE_DIR "/tools/regen", mRepo + "/tools/regen");
        WriteGenerator("ember");
        TestSupport::WriteFile(mRepo + "/data/colour.txt", "ember\n");
        ASSERT_EQ(Run("git init -q && git add -A && git -c user.name=t -c user.email=t@t commit -qm start").status, 0);
    }
    void TearDown() override { fs::remove_all(mRepo); }

    void WriteGenerator(const std::string& colour)
    {
        TestSupport::WriteFile(mRepo + "/tools/make-colour.py",
                               "import os\nos.makedirs('data', exist_ok=True)\nopen('data/colour.txt', 'w').write('" +
                                   colour + "\\n')\n");
    }
    TestSupport::RunResult Run(const std::string& command)
    {
        return TestSupport::RunCommand("cd '" + mRepo + "' && " + command);
    }

    std::string mRepo;
};

TEST_F(RegenTest, TheCheckFailsOnAnOutputItsGeneratorNoLongerWrites)
{
    // No record yet: the generators count as changed.
    EXPECT_EQ(Run("tools/regen --changed").status, 0);
    TestSupport::RunResult check = Run("tools/regen --check");
    ASSERT_EQ(check.status, 0) << check.output;
    EXPECT_NE(TestSupport::ReadFile(mRepo + "/tools/regen.sums").find("  data/colour.txt\n"), std::string::npos);
    EXPECT_EQ(Run("tools/regen --changed").status, 1);

    // A hand edit of the output: the record sees it, and the check names the file.
    TestSupport::WriteFile(mRepo + "/data/colour.txt", "ash\n");
    EXPECT_EQ(Run("tools/regen --changed").status, 0);
    check = Run("tools/regen --check");
    EXPECT_EQ(check.status, 1);
    EXPECT_NE(check.output.find("differs from what its generator writes: data/colour.txt"), std::string::npos)
        << check.output;

    // A generator that writes a file the tree lacks fails too.
    TestSupport::WriteFile(mRepo + "/data/colour.txt", "ember\n");
    TestSupport::WriteFile(mRepo + "/tools/make-extra.py", "open('data/extra.txt', 'w').write('x')\n");
    ASSERT_EQ(Run("git add -A").status, 0);
    EXPECT_EQ(Run("tools/regen --changed").status, 0);
    check = Run("tools/regen --check");
    EXPECT_EQ(check.status, 1);
    EXPECT_NE(check.output.find("written by a generator but not in the tree: data/extra.txt"), std::string::npos)
        << check.output;
    EXPECT_FALSE(fs::exists(mRepo + "/data/extra.txt")) << "the check writes into its scratch copy only";

    // Regenerating in place brings the tree and the record in step.
    WriteGenerator("ash");
    const TestSupport::RunResult regen = Run("tools/regen");
    ASSERT_EQ(regen.status, 0) << regen.output;
    EXPECT_EQ(TestSupport::ReadFile(mRepo + "/data/colour.txt"), "ash\n");
    ASSERT_EQ(Run("git add -A").status, 0);
    EXPECT_EQ(Run("tools/regen --changed").status, 1);
    check = Run("tools/regen --check");
    EXPECT_EQ(check.status, 0) << check.output;
}

} // namespace
