#include "ResourceManager/CMusic.h"
#include "ResourceManager/CResourceManager.h"
#include "ResourceManager/ResourceTestSupport.h"

#include <SFML/System/Sleep.hpp>

using namespace System::Resource;
using ResourceTestSupport::CWorkDir;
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
