// What the engine prints before there is a console and once one is installed: a line meant for the player goes to
// the error stream, a line whose cause the error stream holds already is dropped, and nothing is shown over the
// game; an installed console gets both and answers whether it is shown, until it is taken out again.

#include "Platform/IConsoleOutput.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct SConsole : IConsoleOutput
{
    void Print(const std::wstring& text) override { mLines.push_back(L"print " + text); }
    void Show(const std::wstring& text) override { mLines.push_back(L"show " + text); }
    bool GetVisible() const override { return true; }
    std::vector<std::wstring> mLines;
};

} // namespace

TEST(ConsoleOutputTest, TheErrorStreamStandsInUntilAConsoleIsInstalled)
{
    // The test program's own stand-in for a console made on first use (TestSupport.cpp) is taken out first.
    IConsoleOutput* const tests = IConsoleOutput::Install(nullptr);
    IConsoleOutput& before = IConsoleOutput::Get();
    EXPECT_FALSE(before.GetVisible());
    testing::internal::CaptureStderr();
    before.Print(L"a missing song");
    before.Show(L"a playlist that cannot be read");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "a missing song\n");

    SConsole console;
    EXPECT_EQ(IConsoleOutput::Install(&console), nullptr) << "no console was installed before";
    EXPECT_EQ(&IConsoleOutput::Get(), &console);
    EXPECT_TRUE(IConsoleOutput::Get().GetVisible());
    testing::internal::CaptureStderr();
    IConsoleOutput::Get().Print(L"one");
    IConsoleOutput::Get().Show(L"two");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(console.mLines, (std::vector<std::wstring>{L"print one", L"show two"}));

    EXPECT_EQ(IConsoleOutput::Install(nullptr), &console);
    EXPECT_EQ(&IConsoleOutput::Get(), &before);
    IConsoleOutput::Install(tests);
}
