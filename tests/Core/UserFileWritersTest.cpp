// Every writer of a user file on a full disk: the old file stays whole, no temporary file is left behind, and
// the failure is reported.

#include "CGameOptions.h"
#include "Commands/LogicCommands.h"
#include "Logic/CLogic.h"
#include "TestSupport.h"

#include <boost/filesystem.hpp>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// Standard error caught in a pipe: the test's own capture goes through a file, which the size limit would cut.
class CPipeCapture
{
public:
    CPipeCapture()
    {
        fflush(stderr);
        EXPECT_EQ(pipe(mPipe), 0);
        mSaved = dup(2);
        dup2(mPipe[1], 2);
        close(mPipe[1]);
    }

    std::string Finish()
    {
        fflush(stderr);
        dup2(mSaved, 2);
        close(mSaved);
        std::string text;
        char buffer[4096];
        for (ssize_t n; (n = read(mPipe[0], buffer, sizeof buffer)) > 0;)
            text.append(buffer, static_cast<size_t>(n));
        close(mPipe[0]);
        return text;
    }

private:
    int mPipe[2] = {-1, -1};
    int mSaved = -1;
};

} // namespace

TEST(UserFileWritersTest, AFullDiskKeepsTheOldFileAndIsReported)
{
    struct Case
    {
        const char* file;
        std::function<void(const std::string& dir)> write;
        const char* message;
    };
    const Case cases[] = {
        {"game.save", [](const std::string& dir) { CLogic::GetSingleton()->SaveGame(dir + "/game.save", true, true); },
         "ERROR: CLogic::SaveGame: cannot save "},
        {"config.xml",
         [](const std::string& dir) {
             CGameOptions::GetSingleton()->SetUserDir(dir);
             EXPECT_FALSE(CGameOptions::GetSingleton()->SaveOptions());
         },
         "options not saved!"},
    };
    TestSupport::HeadlessGame();
    CLogic::GetSingleton();
    CGameOptions::GetSingleton();
    // Only a running game is saved.
    RegisterLogicCommands();
    TestSupport::RunLine(L"start-new-game");
    ASSERT_EQ(CLogic::GetSingleton()->GetState(), L"playing");
    const std::string old = "the old contents\n";
    std::vector<std::string> dirs;
    for (const Case& c : cases) {
        dirs.push_back(TestSupport::MakeTempDir());
        TestSupport::WriteFile(dirs.back() + "/" + c.file, old);
    }
    // A file-size limit fails every write as a full disk does; the signal it would raise is ignored.
    signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
    limit.rlim_cur = 0;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);

    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const std::string& dir = dirs[i];
        CPipeCapture capture;
        c.write(dir);
        const std::string output = capture.Finish();
        EXPECT_NE(output.find(c.message), std::string::npos) << c.file << ": " << output;
        EXPECT_NE(output.find("File too large"), std::string::npos) << c.file << ": " << output;
        EXPECT_EQ(TestSupport::ReadFile(dir + "/" + c.file), old) << c.file;
        int entries = 0;
        for (const auto& entry : boost::filesystem::directory_iterator(dir))
            entries += entry.path().filename() == c.file ? 1 : 100;
        EXPECT_EQ(entries, 1) << c.file << ": only the old file is left";
    }
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_FSIZE, &limit);
}
