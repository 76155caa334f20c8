// The screen, resource, video-mode and particle commands without a window.

#include "TestSupport.h"

#include "CGameOptions.h"
#include "Commands/CCommands.h"
#include "Commands/MediaCommands.h"
#include "Console/CConsole.h"
#include "Platform/CScreenImage.h"
#include "ResourceManager/CResourceManager.h"
#include "ResourceManager/CSound.h"
#include "Utils/StringUtils.h"

#include <boost/filesystem.hpp>

namespace {

namespace fs = boost::filesystem;
using Lines = std::vector<std::wstring>;

using System::Resource::CResourceManager;
using TestSupport::Joined;

// Runs media commands through the real parser in a headless game and checks their messages
// together with what they leave behind: registered sounds, the video options, files on disk. SetUp
// fetches the parser and the console, and every test sends its lines through Run, which returns
// just the output of that line. Several cases are refusals, where the point is that nothing was
// changed or written. Messages longer than the console's width arrive in pieces, so those tests
// put them together with Joined before comparing.
class MediaCommandsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TestSupport::HeadlessGame();
        mCommands = CCommands::GetSingleton();
        mConsole = CConsole::GetSingleton();
    }

    // The console is emptied first so that output of earlier lines does not mix in. The result is
    // a copy, because the next call clears the console again.
    Lines Run(const std::wstring& line)
    {
        mConsole->CleanScreen();
        mCommands->ParseCommand(line);
        const auto& lines = mConsole->GetOutputLines();
        return {lines.begin(), lines.end()};
    }

    CCommands* mCommands = nullptr;
    CConsole* mConsole = nullptr;
};

TEST_F(MediaCommandsTest, LoadResourceTakesATypeANameAndWholePairs)
{
    // This text is exactly 70 characters, the width at which the console wraps, so it still
    // arrives as one line.
    const std::wstring usage = L"usage: load-resource <type> <name> <key1> <value1> <key2> <value2> ...";
    // In turn: no type, no name, a first key without its value, and a second key without its
    // value.
    for (const wchar_t* line :
         {L"load-resource", L"load-resource sound", L"load-resource sound a key", L"load-resource sound a k1 v1 k2"})
        EXPECT_EQ(Run(line), Lines{usage}) << line;
    EXPECT_EQ(Run(L"load-resource texture data/sounds/click.ogg"), Lines{L"Unknown resource type: texture"});

    CResourceManager* resources = CResourceManager::GetSingleton();
    // Sounds are looked up by the hash of their name, not by the name itself.
    const uint64_t id = StringUtils::GetStringHash("data/sounds/click.ogg");
    // The sound must be absent beforehand, or finding it after the command would prove nothing.
    EXPECT_EQ(resources->GetSound(id), nullptr);
    // The pair with the key "name" replaces the name.
    EXPECT_EQ(Run(L"load-resource sound nothing-here.ogg name data/sounds/click.ogg period 0.5"), Lines{});
    EXPECT_NE(resources->GetSound(id), nullptr);
    EXPECT_EQ(resources->GetSound(StringUtils::GetStringHash("nothing-here.ogg")), nullptr);
    // Loading a registered name again changes nothing.
    System::Resource::CSound* first = resources->GetSound(id);
    EXPECT_EQ(Run(L"load-resource sound data/sounds/click.ogg"), Lines{});
    // The same pointer means that the sound was kept, not replaced by a second copy.
    EXPECT_EQ(resources->GetSound(id), first);
}

TEST_F(MediaCommandsTest, ARefusedVideoModeChangesNothing)
{
    CGameOptions* options = CGameOptions::GetSingleton();
    // A known starting point that differs from the modes asked for below, in size and in the
    // fullscreen flag, so that a partly applied change would show.
    options->SetVideoMode(800, 600, 32, false);
    const std::string config = options->GetUserDir() + "/config.xml";
    // Removes a file left from earlier, so that its absence at the end means that the commands
    // wrote none. A missing file is no error here.
    fs::remove(config);
    EXPECT_EQ(Run(L"set-video-mode 800 600 1"), Lines{L"usage: set-video-mode <width> <height> <fullscreen> <bpp>"});
    EXPECT_EQ(Joined(Run(L"set-video-mode 12345 77 1 32")),
              (L"Video mode 12345x77, 32 bits per pixel, is not supported by the display; nothing changed"));
    // Words that are not numbers read as 0, so this becomes a request for 0x0 and is refused like
    // any other unsupported mode.
    EXPECT_EQ(Joined(Run(L"set-video-mode wide tall 1 32")),
              (L"Video mode 0x0, 32 bits per pixel, is not supported by the display; nothing changed"));
    EXPECT_EQ(options->GetScreenWidth(), 800u);
    EXPECT_EQ(options->GetScreenHeight(), 600u);
    EXPECT_FALSE(options->IsFullscreen());
    EXPECT_EQ(options->GetBitsPerPixel(), 32u);
    EXPECT_FALSE(fs::exists(config)) << "the options are not written";
}

TEST_F(MediaCommandsTest, ParticlesInfoOnAFreshStartPrintsFourZeros)
{
    // The parentheses around the list are needed: without them the preprocessor would take its
    // comma for one between macro arguments.
    EXPECT_EQ(Run(L"particles-info"), (Lines{L"Ilość cząsteczek: obecnie - 0, maksymalnie - 0",
                                             L"ilosc wywolan create - 0, ilosc wywołan release- 0"}));
}

TEST_F(MediaCommandsTest, AScreenshotOntoASymbolicLinkIsRefusedAndTheLinkKept)
{
    const std::string dir = TestSupport::MakeTempDir();
    // The content is plain text, so an image written through the link would be noticed.
    TestSupport::WriteFile(dir + "/target.png", "kept");
    fs::create_symlink(dir + "/target.png", dir + "/link.png");
    EXPECT_EQ(Joined(Run(L"print-screen " + StringUtils::WidenBytes(dir) + L"/link.png")),
              L"Unable to save screenshot: " + StringUtils::WidenBytes(dir) +
                  L"/link.png (it is a symbolic link, which the game never replaces)");
    // Both halves matter: the link could be replaced by a new file, or the file it points to could
    // be overwritten.
    EXPECT_TRUE(fs::is_symlink(dir + "/link.png"));
    EXPECT_EQ(TestSupport::ReadFile(dir + "/target.png"), "kept");
    fs::remove_all(dir);
}

TEST_F(MediaCommandsTest, ScreenshotsWithoutAWindowFailAndSayWhere)
{
    const std::string dir = TestSupport::MakeTempDir();
    EXPECT_EQ(Run(L"print-screen " + StringUtils::WidenBytes(dir) + L"/shot.png"),
              Lines{L"Unable to save screenshot: " + StringUtils::WidenBytes(dir) + L"/shot.png"});
    // A failed shot must not leave an empty or partial file behind.
    EXPECT_FALSE(fs::exists(dir + "/shot.png"));
    // "capture-screen" keeps the previous thumbnail when there is nothing to capture.
    EXPECT_EQ(Run(L"capture-screen"), Lines{});
    EXPECT_TRUE(GetGameThumbnail().IsEmpty());

    // Shots of the same second are numbered instead of replacing each other.
    EXPECT_EQ(NextScreenshotName(dir, "20261214193000"), dir + "/screenshot20261214193000.jpg");
    // An empty file is enough, since only the name being taken counts. The function picks a name
    // without creating the file, so the test writes each one itself; the second shot gets "-2",
    // not "-1".
    TestSupport::WriteFile(dir + "/screenshot20261214193000.jpg", "");
    EXPECT_EQ(NextScreenshotName(dir, "20261214193000"), dir + "/screenshot20261214193000-2.jpg");
    TestSupport::WriteFile(dir + "/screenshot20261214193000-2.jpg", "");
    EXPECT_EQ(NextScreenshotName(dir, "20261214193000"), dir + "/screenshot20261214193000-3.jpg");
    fs::remove_all(dir);
}

} // namespace
