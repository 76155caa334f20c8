/*
 * Checks the self-tests' report twice: from stderr when called in this process, and from the
 * output and exit status of a separate run.
 */
#include "TestSupport.h"
#include "Utils/CTests.h"

#include <string>

TEST(CTestsTest, RunAllRunsMemoryThenAngleTests)
{
    testing::internal::CaptureStderr();
    CTests::RunAll();
    const std::string err = testing::internal::GetCapturedStderr();
    // Searching backwards from position 0 can match only there, making this a prefix check.
    ASSERT_EQ(err.rfind("Running all tests\nrunning PoolSingleObject...\npassed!\n", 0), 0u) << err;
    EXPECT_NE(err.find("running SafePtrOutlivesTarget...\npassed!\nrunning AngleBetweenTests...passed!"),
              std::string::npos)
        << err;
    const std::string tail = "running AngleBetweenTests...passed!";
    // The 54 characters asserted above keep this subtraction from wrapping, as the tail has 35.
    // Not even a newline may follow it.
    EXPECT_EQ(err.substr(err.size() - tail.size()), tail);
}

TEST(CTestsTest, TestsOnlySwitchRunsTheSelfTestsAndExits)
{
    const TestSupport::RunResult run = TestSupport::RunBrannoc({"--tests-only"});
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("Running all tests\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("running AngleBetweenTests...passed!"), std::string::npos) << run.output;
    // The game never starts.
    EXPECT_EQ(run.output.find("CGame::CGame()"), std::string::npos) << run.output;
}
