#include "ResourceManager/CMusic.h"
#include "ResourceManager/CResourceManager.h"
#include "ResourceManager/ResourceTestSupport.h"

#include <SFML/System/Sleep.hpp>
#include <sys/stat.h>

using namespace System::Resource;
using ResourceTestSupport::CWorkDir;
using ResourceTestSupport::LyingWav;
using ResourceTestSupport::WavWithoutFormat;
using ResourceTestSupport::WriteWav;

TEST(CMusicTest, VolumeAndLoopFromParameters)
{
    CWorkDir dir;
    WriteWav("data/music/song.wav");
    struct Case
    {
        const char* volume; // null: no "volume" key
        const char* loop;
        float expectedVolume;
        bool loops;
    };
    const Case cases[] = {
        {"0.5", "true", 50.f, true},
        {"0.25", "True", 25.f, false},
        {nullptr, nullptr, 100.f, false},
        {"loud", "yes", 100.f, false},
    };
    CResourceManager* resources = CResourceManager::GetSingleton();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.volume ? c.volume : "no volume");
        resources->Clear();
        std::map<std::string, std::string> params{{"name", "data/music/song.wav"}};
        if (c.volume)
            params["volume"] = c.volume;
        if (c.loop)
            params["loop"] = c.loop;
        ASSERT_NE(resources->LoadMusic(params, 0), 0u);
        CMusic* music = resources->GetMusic("data/music/song.wav");
        ASSERT_NE(music, nullptr);
        EXPECT_EQ(music->GetType(), "sf::Music");
        EXPECT_FLOAT_EQ(music->mMusic.getVolume(), c.expectedVolume);
        EXPECT_EQ(music->mMusic.getLoop(), c.loops);
    }
}

TEST(CMusicTest, StreamsFromDiskAndPlaysToTheEnd)
{
    CWorkDir dir;
    WriteWav("data/music/song.wav");
    CResourceManager* resources = CResourceManager::GetSingleton();
    CMusic* music = resources->GetMusic("data/music/song.wav");
    ASSERT_NE(music, nullptr);
    EXPECT_NEAR(music->mMusic.getDuration().asSeconds(), 0.1f, 0.01f);
    music->mMusic.play();
    for (int i = 0; i < 200 && music->mMusic.getStatus() == sf::SoundSource::Playing; ++i)
        sf::sleep(sf::milliseconds(10));
    EXPECT_EQ(music->mMusic.getStatus(), sf::SoundSource::Stopped);
    EXPECT_EQ(resources->GetMusic("data/music/none.ogg"), nullptr);
}

// A song is opened from one open file; whatever the file holds, it opens (or fails, with the library's message
// naming it) exactly as the library's own opening by name does.
TEST(CMusicTest, SongOpensFromItsFileAsByItsName)
{
    CWorkDir dir;
    boost::filesystem::create_directories("data/music");
    boost::filesystem::copy_file(BRANNOC_SOURCE_DIR "/data/music/menu-dawn.ogg", "data/music/song.ogg");
    WriteWav("data/music/tone.wav");
    TestSupport::WriteFile("data/music/mark-only.ogg", "OggS");
    TestSupport::WriteFile("data/music/broken.ogg", std::string("OggS") + std::string(5000, '\x11'));
    TestSupport::WriteFile("data/music/text.ogg", "not a song at all");
    TestSupport::WriteFile("data/music/empty.ogg", "");
    CResourceManager* resources = CResourceManager::GetSingleton();
    for (const char* name : {"data/music/song.ogg", "data/music/tone.wav", "data/music/mark-only.ogg",
                             "data/music/broken.ogg", "data/music/text.ogg", "data/music/empty.ogg"}) {
        SCOPED_TRACE(name);
        sf::Music byName;
        testing::internal::CaptureStderr();
        const bool expected = byName.openFromFile(name);
        const std::string expectedMessages = testing::internal::GetCapturedStderr();
        testing::internal::CaptureStderr();
        CMusic* music = resources->GetMusic(name);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), expectedMessages);
        ASSERT_EQ(music != nullptr, expected);
        if (!music)
            continue;
        EXPECT_EQ(music->mMusic.getDuration(), byName.getDuration());
        EXPECT_EQ(music->mMusic.getChannelCount(), byName.getChannelCount());
        EXPECT_EQ(music->mMusic.getSampleRate(), byName.getSampleRate());
        // It streams from that file: playing moves on through the song.
        music->mMusic.play();
        for (int i = 0; i < 300 && music->mMusic.getPlayingOffset() == sf::Time::Zero; ++i)
            sf::sleep(sf::milliseconds(10));
        EXPECT_GT(music->mMusic.getPlayingOffset(), sf::Time::Zero);
        music->mMusic.stop();
    }
}

// What is not a regular file is passed over, as before: a directory in the mod's place gives way to the plain
// path, and a named pipe is refused at once rather than waited on.
TEST(CMusicTest, SongIsReadOnlyFromARegularFile)
{
    CWorkDir dir;
    WriteWav("data/music/tone.wav");
    const std::string mod = dir.Path() + "/mod/";
    boost::filesystem::create_directories(mod + "data/music/tone.wav");
    CGameOptions::mModDir = mod;
    CResourceManager* resources = CResourceManager::GetSingleton();
    CMusic* music = resources->GetMusic("data/music/tone.wav");
    ASSERT_NE(music, nullptr);
    EXPECT_NEAR(music->mMusic.getDuration().asSeconds(), 0.1f, 0.01f);
    ASSERT_EQ(mkfifo("data/music/pipe.ogg", 0600), 0);
    EXPECT_EQ(resources->GetMusic("data/music/pipe.ogg"), nullptr);
    CGameOptions::mModDir.clear();
}

// A song is streamed, so its length may be anything; but the library makes room for a second of it at once, which a
// lying rate or channel count makes gigabytes; and a WAV without a format before its samples makes the library's
// reader divide by zero. Such a song is refused with a message.
TEST(CMusicTest, SongsWithAbsurdRatesOrChannelsAreRefused)
{
    CWorkDir dir;
    const struct
    {
        const char* file;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"data/music/rate.wav", LyingWav(2, 0xFFFFFFFFu, 16, 1u << 30),
         "its rate is 4294967295 samples a second; a sound may have 1 to 384000"},
        {"data/music/channels.wav", LyingWav(65535, 384000, 8, 1u << 30),
         "it has 65535 channels; a sound may have 1 to 8"},
        {"data/music/formatless.wav", WavWithoutFormat(), "its samples come before their format"},
    };
    CResourceManager* resources = CResourceManager::GetSingleton();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        TestSupport::WriteFile(c.file, c.bytes);
        testing::internal::CaptureStderr();
        std::map<std::string, std::string> params{{"name", c.file}};
        EXPECT_EQ(resources->LoadMusic(params, 0), 0u);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find(std::string("ERROR: the music ") + c.file + " is not loaded: " + c.reason),
                  std::string::npos)
            << err;
    }
    // A long song of a sane rate is streamed as before.
    WriteWav("data/music/fine.wav");
    std::map<std::string, std::string> params{{"name", "data/music/fine.wav"}};
    EXPECT_NE(resources->LoadMusic(params, 0), 0u);
}
