// The files beside a saved game as hostile input: a thumbnail that is a named pipe, a device or a huge sparse file
// is refused with a message while the save itself loads; a load scheduled from the load screen reads its save once,
// behind the loading screen, and writes the chosen difficulty into it; a window larger than any picture the game
// reads back gives a smaller thumbnail, not none.

#include "Commands/CCommands.h"
#include "Commands/LogicCommands.h"
#include "CGame.h"
#include "Console/CConsole.h"
#include "GUI/CSaveScreen.h"
#include "Logic/CLogic.h"
#include "Logic/CPlayerManager.h"
#include "Platform/CScreenImage.h"
#include "Platform/PictureSize.h"
#include "TestSupport.h"
#include "Utils/FileUtils.h"
#include "Utils/StringUtils.h"

#include <SFML/Graphics/Image.hpp>
#include <boost/filesystem.hpp>
#include <functional>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The most memory the process has held so far, in bytes.
long PeakBytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss * 1024L;
}

class SaveFilesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mGame = TestSupport::HeadlessGame();
        CConsole::GetSingleton();
        RegisterLogicCommands();
        mLogic = CLogic::GetSingleton();
        TestSupport::HostWorld();
        mDir = TestSupport::MakeTempDir();
    }
    void TearDown() override { boost::filesystem::remove_all(mDir); }

    std::wstring Run(const std::wstring& line) { return TestSupport::RunLine(line); }
    std::wstring Printed() const { return TestSupport::Joined(CConsole::GetSingleton()->GetOutputLines()); }

    // A game with the score given saved under the name, with a thumbnail of a window of that size.
    std::string Save(const std::string& name, unsigned score, unsigned width = 64, unsigned height = 48)
    {
        Run(L"start-new-game");
        mLogic->SetScore(score);
        mLogic->SetGameThumbnail(Platform::CScreenImage::Filled(width, height, 0x336699));
        const std::string path = mDir + "/" + name;
        EXPECT_TRUE(mLogic->TrySaveGame(path, true, true));
        EXPECT_TRUE(boost::filesystem::exists(CLogic::GetThumbnailPath(path)));
        return path;
    }

    CGame* mGame = nullptr;
    CLogic* mLogic = nullptr;
    std::string mDir;
};

// Whatever stands in the thumbnail's place, the load answers at once and leaves it unread (the picture is the load
// screen's to show), and the game the save holds is the one that plays; memory stays where it was.
TEST_F(SaveFilesTest, AThumbnailThatIsNoPictureFileLeavesTheSaveLoadable)
{
    const struct
    {
        const char* kind;
        std::function<void(const std::string&)> make;
    } thumbnails[] = {
        {"pipe", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }},
        {"device", [](const std::string& p) { ASSERT_EQ(symlink("/dev/zero", p.c_str()), 0); }},
        {"sparse 1000 MB",
         [](const std::string& p) {
             TestSupport::WriteFile(p, "");
             ASSERT_EQ(truncate(p.c_str(), 1000LL << 20), 0);
         }},
        {"folder", [](const std::string& p) { boost::filesystem::create_directory(p); }},
    };
    const long before = PeakBytes();
    unsigned score = 100;
    for (const auto& thumbnail : thumbnails) {
        const std::string path = Save("game1.save", ++score);
        const std::string picture = CLogic::GetThumbnailPath(path);
        boost::filesystem::remove(picture);
        thumbnail.make(picture);
        Run(L"start-new-game");
        mLogic->SetScore(0);
        CConsole::GetSingleton()->CleanScreen();
        EXPECT_TRUE(mLogic->LoadGame(path)) << thumbnail.kind;
        EXPECT_EQ(mLogic->GetScore(), score) << thumbnail.kind;
        EXPECT_EQ(mLogic->GetState(), L"playing") << thumbnail.kind;
        EXPECT_EQ(Printed().find(L"thumbnail"), std::wstring::npos) << thumbnail.kind << ": " << Printed();
        // The slot still lists the save, and its header reads without waiting.
        EXPECT_TRUE(mLogic->CanLoadGame(path)) << thumbnail.kind;
        EXPECT_NE(mLogic->GetGameInfo(path).find(L"."), std::wstring::npos) << thumbnail.kind;
        boost::filesystem::remove_all(picture);
    }
    EXPECT_LT(PeakBytes() - before, long(FileUtils::MAX_THUMBNAIL_BYTES));

    // A save that is itself a pipe or a device is no save: not listed, no header waited for, nothing loaded.
    const std::string pipe = mDir + "/game2.save";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const std::string zero = mDir + "/game3.save";
    ASSERT_EQ(symlink("/dev/zero", zero.c_str()), 0);
    for (const std::string& path : {pipe, zero}) {
        EXPECT_FALSE(mLogic->CanLoadGame(path)) << path;
        EXPECT_EQ(mLogic->GetGameInfo(path), StringUtils::WidenBytes(path));
        EXPECT_FALSE(mLogic->LoadGame(path)) << path;
    }
}

// The load screen's load runs in the loop's next passes, not inside the click: the file is read there, the chosen
// level goes onto its difficulty line (every other byte kept), and the level the save already holds changes nothing.
TEST_F(SaveFilesTest, AScheduledLoadWritesTheChosenDifficultyAndRunsTheSave)
{
    mLogic->SetDifficultyFactor(1.5f);
    const std::string path = Save("game0.save", 77);
    const std::string saved = TestSupport::ReadFile(path);
    ASSERT_NE(saved.find("set-difficulty-factor 1.5\n"), std::string::npos);
    Run(L"start-new-game");
    mLogic->SetScore(5);

    // Level 2 is the save's own 1.5: the file stays as it was.
    mLogic->ScheduleLoadGame(path, 2);
    EXPECT_EQ(mLogic->GetScore(), 5u) << "nothing is read or run inside the click";
    ASSERT_TRUE(mGame->RunScheduledLoadingNow());
    EXPECT_EQ(mLogic->GetScore(), 77u);
    EXPECT_EQ(TestSupport::ReadFile(path), saved);

    mLogic->ScheduleLoadGame(path, 4);
    ASSERT_TRUE(mGame->RunScheduledLoadingNow());
    EXPECT_EQ(TestSupport::ReadFile(path), GUI::CSaveScreen::ReplaceDifficulty(saved, 3.f));
    EXPECT_FLOAT_EQ(mLogic->GetDifficultyFactor(), 3.f);

    // A save that is gone by the time the loop reaches it fails the routine, and the game that ran goes on.
    mLogic->SetScore(9);
    boost::filesystem::remove(path);
    mLogic->ScheduleLoadGame(path, -1);
    EXPECT_FALSE(mGame->RunScheduledLoadingNow());
    EXPECT_EQ(mLogic->GetScore(), 9u);
    EXPECT_EQ(mLogic->GetState(), L"playing");

    // What the load compares is the factor: a factor set from the console (1.7) loaded at the last level gets that
    // level's 3; an unreadable number is replaced; a save without the line is left as it is.
    const struct
    {
        const char* bytes;
        int level;
        const char* after;
    } lines[] = {
        {"# t\nset-difficulty-factor 1.7\n", 4, "# t\nset-difficulty-factor 3\n"},
        {"# t\nset-difficulty-factor 3\n", 4, "# t\nset-difficulty-factor 3\n"},
        {"# t\nset-difficulty-factor what\n", 0, "# t\nset-difficulty-factor 1\n"},
        {"# t\nno difficulty here\n", 0, "# t\nno difficulty here\n"},
    };
    for (const auto& c : lines) {
        SCOPED_TRACE(c.bytes);
        TestSupport::WriteFile(path, c.bytes);
        mLogic->ScheduleLoadGame(path, c.level);
        mGame->RunScheduledLoadingNow();
        EXPECT_EQ(TestSupport::ReadFile(path), c.after);
    }
}

// A window above the picture bound gives a thumbnail made smaller to fit it, in the window's proportions, which
// the load screen can read back; a window within the bound keeps its size.
TEST_F(SaveFilesTest, AThumbnailOfAWindowAboveThePictureBoundIsMadeSmaller)
{
    const struct
    {
        unsigned width, height;
    } windows[] = {{5000, 4000}, {20000, 100}, {4096, 4096}, {800, 600}};
    for (const auto& window : windows) {
        const std::string path = Save("game0.save", 1, window.width, window.height);
        sf::Image read;
        ASSERT_TRUE(read.loadFromFile(CLogic::GetThumbnailPath(path))) << window.width;
        const unsigned w = read.getSize().x;
        const unsigned h = read.getSize().y;
        EXPECT_LE(std::uint64_t(w) * h, Platform::MAX_PICTURE_PIXELS) << window.width;
        EXPECT_LE(std::max(w, h), Platform::MAX_PICTURE_SIDE) << window.width;
        if (std::uint64_t(window.width) * window.height <= Platform::MAX_PICTURE_PIXELS &&
            window.width <= Platform::MAX_PICTURE_SIDE) {
            EXPECT_EQ(w, window.width);
            EXPECT_EQ(h, window.height);
        } else {
            EXPECT_NEAR(h, double(w) * window.height / window.width, 1.0) << window.width;
        }
        // The colour survives the averaging (JPEG moves it a little).
        const sf::Color middle = read.getPixel(w / 2, h / 2);
        EXPECT_NEAR(middle.r, 0x33, 6);
        EXPECT_NEAR(middle.b, 0x99, 6);
    }
}

} // namespace
