// The console commands of the audio players, in the game process and in the real game under Xvfb.

#include "Audio/CAudioManager.h"
#include "Commands/CCommands.h"
#include "Commands/LogicCommands.h"
#include "Console/CConsole.h"
#include "ResourceManager/CMusic.h"
#include "ResourceManager/CResourceManager.h"
#include "TestSupport.h"

#include <SFML/Audio/Sound.hpp>
#include <SFML/Audio/SoundBuffer.hpp>
#include <boost/filesystem.hpp>

namespace {

// These tests type console commands at the audio code and check two results: the lines printed and
// the state left in the music and sound players. The fixture sets up a headless game for each
// test, and Run sends one command through CCommands and hands back what the console then holds.
// The tests then look past the console into the manager's players and the SFML songs. The last
// test uses no fixture: it starts the game as its own process with a start-up script and searches
// its output.
class AudioCommandsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TestSupport::HeadlessGame();
        mAudio = Audio::CAudioManager::GetSingleton();
        CConsole::GetSingleton()->CleanScreen();
    }

    // The console lines one command printed.
    std::vector<std::wstring> Run(const std::wstring& line)
    {
        // Lines left by an earlier command would otherwise be in the result, and the tests compare
        // the whole list, so one extra line fails them.
        CConsole::GetSingleton()->CleanScreen();
        CCommands::GetSingleton()->ParseCommand(line);
        const auto& lines = CConsole::GetSingleton()->GetOutputLines();
        // Copied out of the console, so a result stays valid when the next Run cleans the screen.
        return {lines.begin(), lines.end()};
    }

    Audio::CAudioManager* mAudio = nullptr;
};

using Lines = std::vector<std::wstring>;

// Each case expects exactly one line. The texts are pinned as printed, so the usage line of
// play-music reads music-play although the command is typed the other way round.
TEST_F(AudioCommandsTest, MissingWordsAndResourcesPrintTheCommandsMessages)
{
    const struct
    {
        const wchar_t* mLine;
        const wchar_t* mMessage;
    } cases[] = {
        {L"play-music", L"usage: music-play <name>"},
        {L"play-music nope.ogg", L"failed to play music - nope.ogg not found (is this resource loaded?)"},
        {L"stop-music", L"usage: music-stop <name>"},
        {L"stop-music nope.ogg", L"failed to stop music - nope.ogg not found"},
        {L"play-sound", L"usage: play-sound <filename>"},
        {L"play-sound nope.wav", L"failed to play sound - nope.wav not found"},
        {L"load-playlist", L"usage: <filename>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Run(c.mLine), Lines{c.mMessage}) << c.mLine;
    // A placeholder never becomes a format.
    EXPECT_EQ(Run(L"play-sound %ls%n"), Lines{L"failed to play sound - %ls%n not found"});
    // A refused command must leave both players untouched: no current song and no sound source
    // created.
    EXPECT_EQ(mAudio->mMusicPlayer.mCurrent, nullptr);
    EXPECT_TRUE(mAudio->mSoundPlayer.mSources.empty());
}

TEST_F(AudioCommandsTest, PlayAndStopMusicReachTheMusicResource)
{
    EXPECT_EQ(Run(L"play-music data/music/menu-dawn.ogg"), Lines{});
    // Asking the resource manager for the same name gives the very song the player holds, so its
    // SFML state can be read directly.
    System::Resource::CMusic* song =
        System::Resource::CResourceManager::GetSingleton()->GetMusic("data/music/menu-dawn.ogg");
    ASSERT_NE(song, nullptr);
    EXPECT_EQ(mAudio->mMusicPlayer.mCurrent, song);
    EXPECT_EQ(song->mMusic.getStatus(), sf::SoundSource::Playing);
    // The player keeps its volume as a fraction and SFML counts to 100, so 0.5 would read as 50.
    // The full level is there at once because no song played before; a second song would start at
    // 0 and fade in.
    EXPECT_FLOAT_EQ(song->mMusic.getVolume(), 100.f * mAudio->mMusicPlayer.mVolume);

    EXPECT_EQ(Run(L"stop-music data/music/menu-dawn.ogg"), Lines{});
    EXPECT_EQ(song->mMusic.getStatus(), sf::SoundSource::Stopped);
    // The player is not told.
    EXPECT_EQ(mAudio->mMusicPlayer.mCurrent, song);
}

TEST_F(AudioCommandsTest, PlaySoundPlaysOnlyDescribedSoundsAtTheOrigin)
{
    EXPECT_EQ(Run(L"play-sound data/sounds/click.ogg"), Lines{});
    ASSERT_EQ(mAudio->mSoundPlayer.mSources.size(), 1u);
    EXPECT_EQ(mAudio->mSoundPlayer.mSources[0].mDesc->mPath, "data/sounds/click.ogg");

    // A sound file that loads but is not described plays nothing and says nothing.
    const std::string dir = TestSupport::MakeTempDir();
    // 800 samples in one channel at 8000 a second make a tenth of a second of silence, enough for
    // a valid sound file.
    const std::vector<sf::Int16> samples(800, 0);
    sf::SoundBuffer buffer;
    ASSERT_TRUE(buffer.loadFromSamples(samples.data(), samples.size(), 1, 8000));
    ASSERT_TRUE(buffer.saveToFile(dir + "/x.wav"));
    const std::string path = dir + "/x.wav";
    EXPECT_EQ(Run(L"play-sound " + std::wstring(path.begin(), path.end())), Lines{});
    // Still the one source that click.ogg made.
    EXPECT_EQ(mAudio->mSoundPlayer.mSources.size(), 1u);
    boost::filesystem::remove_all(dir);
}

TEST_F(AudioCommandsTest, LoadPlaylistStartsTheFirstSongOfItsOrder)
{
    EXPECT_EQ(Run(L"load-playlist data/music/main-menu.xml"), Lines{});
    Audio::CMusicPlayer& player = mAudio->mMusicPlayer;
    // Stops the test here on a wrong count, before the order and the songs are indexed below.
    ASSERT_EQ(player.mSongs.size(), 3u);
    EXPECT_TRUE(player.mRandom);
    // mOrder holds indices into mSongs. The list is random, so the first song played is found
    // through the order: with 2, 0, 1 it would be mSongs[2].
    EXPECT_EQ(player.mCurrent, player.mSongs[player.mOrder[0]]);
    EXPECT_EQ(player.mCurrent->mMusic.getStatus(), sf::SoundSource::Playing);

    // A list that does not load changes nothing.
    System::Resource::CMusic* playing = player.mCurrent;
    // Two ways to fail: a file that is no playlist, and a name with no file. Only the player's
    // state is checked afterwards, not what was printed.
    Run(L"load-playlist data/sounds/sounds-desc.xml");
    Run(L"load-playlist no-such-list.xml");
    EXPECT_EQ(player.mCurrent, playing);
    EXPECT_EQ(player.mSongs.size(), 3u);
}

TEST_F(AudioCommandsTest, StartupScriptStartsTheMainMenuMusic)
{
    // The script sets up the world's items too, with commands the game registers before it runs.
    RegisterLogicCommands();
    CCommands::GetSingleton()->ParseCommand(L"exec startup");
    Audio::CMusicPlayer& player = mAudio->mMusicPlayer;
    ASSERT_NE(player.mCurrent, nullptr);
    EXPECT_EQ(player.mSongs.size(), 3u);
    EXPECT_EQ(player.mCurrent->mMusic.getStatus(), sf::SoundSource::Playing);
}

TEST(AudioCommandsEndToEndTest, StartupMusicAndCommandMessagesInTheRealGame)
{
    const TestSupport::GameDir game;
    // The game's own start-up script first: it starts the menu music.
    TestSupport::WriteFile(game.mPath + "/data/console/startup.console",
                           "exec " BRANNOC_SOURCE_DIR "/data/console/startup.console\n"
                           "play-sound data/sounds/click.ogg\n"
                           "play-music data/music/menu-ember.ogg\n"
                           "play-music\n"
                           "stop-music no-such-song.ogg\n"
                           "play-sound\n"
                           "load-playlist\n"
                           "load-playlist data/no-such-list.xml\n"
                           "quit\n");
    // The script ends with quit, so the game closes by itself and the exit status can be checked.
    const TestSupport::RunResult result = TestSupport::RunBrannoc({}, "", game.mPath);
    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_NE(result.output.find("OpenAL initialize: No Error\n"), std::string::npos) << result.output;
    // Each search starts at the previous match, so the messages must come in the order of the
    // script's commands. After a miss the position stays put, and the remaining lines are still
    // looked for.
    size_t at = 0;
    for (const char* line :
         {"usage: music-play <name>\n", "failed to stop music - no-such-song.ogg not found\n",
          "usage: play-sound <filename>\n", "usage: <filename>\n",
          "ERROR: CPlayList::Load: cannot open playlist data/no-such-list.xml: No such file or directory\n"}) {
        const size_t found = result.output.find(line, at);
        EXPECT_NE(found, std::string::npos) << line << result.output;
        at = found == std::string::npos ? at : found;
    }
    // Covers the two commands that name real files, click.ogg and menu-ember.ogg. The expected
    // "failed to stop" message does not match these words.
    EXPECT_EQ(result.output.find("failed to play"), std::string::npos) << result.output;
    // Both searches give the first match, so they agree only if the earliest playlist error is the
    // one for no-such-list.xml. An error from the menu's list would come before it.
    EXPECT_EQ(result.output.find("CPlayList::Load"),
              result.output.find("CPlayList::Load: cannot open playlist data/no"))
        << "the menu playlist did not load: " << result.output;
}

} // namespace
