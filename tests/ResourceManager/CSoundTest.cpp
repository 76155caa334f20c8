#include "ResourceManager/CResourceManager.h"
#include "ResourceManager/CSound.h"
#include "ResourceManager/ResourceTestSupport.h"

using namespace System::Resource;
using ResourceTestSupport::CWorkDir;
using ResourceTestSupport::WriteWav;
using TestSupport::WriteFile;

TEST(CSoundTest, LoadsSamplesWithNameAndPeriod)
{
    CWorkDir dir;
    WriteWav("data/sounds/hit.wav", 22050);
    CResourceManager* resources = CResourceManager::GetSingleton();
    CSound* sound = resources->GetSound("data/sounds/hit.wav");
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->GetType(), "sf::Sound");
    EXPECT_EQ(sound->mSoundName, "data/sounds/hit.wav");
    EXPECT_EQ(sound->mBuffer.getSampleRate(), 22050u);
    EXPECT_EQ(sound->mBuffer.getSampleCount(), 2205u);
    EXPECT_FLOAT_EQ(sound->mPeriod, 0.5f);
    EXPECT_FLOAT_EQ(sound->mLastPlayed, -6000.f);

    std::map<std::string, std::string> params{{"name", "data/sounds/hit2.wav"}, {"period", "1.25"}};
    WriteWav("data/sounds/hit2.wav");
    ASSERT_NE(resources->LoadSound(params, 0), 0u);
    EXPECT_FLOAT_EQ(resources->GetSound("data/sounds/hit2.wav")->mPeriod, 1.25f);
}

TEST(CSoundTest, MissingOrBrokenSoundsFail)
{
    CWorkDir dir;
    WriteFile("data/sounds/noise.wav", "RIFF but not really");
    CResourceManager* resources = CResourceManager::GetSingleton();
    testing::internal::CaptureStderr();
    EXPECT_EQ(resources->GetSound("data/sounds/none.wav"), nullptr);
    EXPECT_EQ(resources->GetSound("data/sounds/noise.wav"), nullptr);
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(resources->mResources.empty());
}
