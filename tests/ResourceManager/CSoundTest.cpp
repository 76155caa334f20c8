#include "ResourceManager/CResourceManager.h"
#include "ResourceManager/CSound.h"
#include "ResourceManager/ResourceTestSupport.h"
#include "VFS/MemoryBudget.h"

#include <SFML/Audio/OutputSoundFile.hpp>

using namespace System::Resource;
using ResourceTestSupport::CWorkDir;
using ResourceTestSupport::LyingWav;
using ResourceTestSupport::WavWithoutFormat;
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

// A header is checked before any room is made for the samples it claims: each of these would cost gigabytes or
// abort the game at start (the last one with an arithmetic fault). The test passing under the address sanitizer, with
// its allocation limits, is the check that nothing of the claimed size is allocated.
TEST(CSoundTest, SoundsWhoseHeadersLieAreRefusedBeforeDecoding)
{
    CWorkDir dir;
    const struct
    {
        const char* file;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"billion.wav", LyingWav(1, 44100, 16, 1u << 31),
         "it is 1073741824 samples long; a sound may be 2880000 at most"},
        {"all.wav", LyingWav(1, 44100, 8, 0xFFFFFFF0u),
         "it is 4294967280 samples long; a sound may be 2880000 at most"},
        {"rate.wav", LyingWav(1, 0xFFFFFFFFu, 16, 64),
         "its rate is 4294967295 samples a second; a sound may have 1 to 384000"},
        {"channels.wav", LyingWav(300, 44100, 16, 1u << 20), "it has 300 channels; a sound may have 1 to 8"},
        {"mute.wav", LyingWav(0, 44100, 16, 1u << 31), "it has 0 channels; a sound may have 1 to 8"},
        {"short.wav", LyingWav(1, 44100, 16, 2000000), "its header claims 1000000 samples in a file of 108 bytes"},
        // The library's reader would divide by a sample size of zero.
        {"formatless.wav", WavWithoutFormat(), "its samples come before their format"},
    };
    CResourceManager* resources = CResourceManager::GetSingleton();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string name = std::string("data/sounds/") + c.file;
        ASSERT_EQ(c.bytes.size(), 108u);
        WriteFile(name, c.bytes);
        testing::internal::CaptureStderr();
        EXPECT_EQ(resources->GetSound(name), nullptr);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("ERROR: the sound " + name + " is not loaded: " + c.reason), std::string::npos) << err;
    }
    EXPECT_TRUE(resources->mResources.empty());
}

// Every format the game takes passes the check and decodes to what was saved.
TEST(CSoundTest, HonestSoundsOfEveryFormatPassTheCheck)
{
    CWorkDir dir;
    std::vector<sf::Int16> samples(1600);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = sf::Int16((i * 37) % 2000) - 1000;
    sf::SoundBuffer saved;
    ASSERT_TRUE(saved.loadFromSamples(samples.data(), samples.size(), 2, 16000));
    CResourceManager* resources = CResourceManager::GetSingleton();
    for (const char* file : {"data/sounds/a.wav", "data/sounds/a.ogg", "data/sounds/a.flac"}) {
        SCOPED_TRACE(file);
        boost::filesystem::create_directories("data/sounds");
        ASSERT_TRUE(saved.saveToFile(file));
        CSound* sound = resources->GetSound(file);
        ASSERT_NE(sound, nullptr);
        EXPECT_EQ(sound->mBuffer.getChannelCount(), 2u);
        EXPECT_EQ(sound->mBuffer.getSampleRate(), 16000u);
        EXPECT_EQ(sound->mBuffer.getSampleCount(), samples.size());
    }
}

// A sound effect lasts a second or two: a sound of five minutes (a silent Ogg of a few kilobytes) is refused
// before its samples are decoded, and what the sounds hold together is bounded, given back as they are dropped.
TEST(CSoundTest, SoundsAreHeldToASoundEffectsLengthAndToTheirBudgetTogether)
{
    using System::IO::CMemoryBudget;
    CWorkDir dir;
    boost::filesystem::create_directories("data/sounds");
    {
        sf::OutputSoundFile file;
        ASSERT_TRUE(file.openFromFile("data/sounds/long.ogg", 44100, 2));
        const std::vector<sf::Int16> silence(44100 * 2);
        for (int second = 0; second < 300; ++second)
            file.write(silence.data(), silence.size());
    }
    CResourceManager* resources = CResourceManager::GetSingleton();
    testing::internal::CaptureStderr();
    EXPECT_EQ(resources->GetSound("data/sounds/long.ogg"), nullptr);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("ERROR: the sound data/sounds/long.ogg is not loaded: it is 26460000 samples long; a sound "
                       "may be 2880000 at most"),
              std::string::npos)
        << err;

    // Each of these holds 2205 samples of four bytes: two fit the lowered bound, a third does not until one goes.
    CMemoryBudget& budget = CMemoryBudget::Get();
    const uint64_t heldBefore = budget.Held(CMemoryBudget::SOUNDS);
    budget.SetBound(CMemoryBudget::SOUNDS, heldBefore + 2 * 2205 * 4);
    for (const char* file : {"data/sounds/a.wav", "data/sounds/b.wav", "data/sounds/c.wav"})
        WriteWav(file);
    EXPECT_NE(resources->GetSound("data/sounds/a.wav"), nullptr);
    EXPECT_NE(resources->GetSound("data/sounds/b.wav"), nullptr);
    testing::internal::CaptureStderr();
    EXPECT_EQ(resources->GetSound("data/sounds/c.wav"), nullptr);
    err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("ERROR: the sound data/sounds/c.wav is not loaded: sounds held together may take"),
              std::string::npos)
        << err;
    resources->DropResource("data/sounds/a.wav");
    EXPECT_NE(resources->GetSound("data/sounds/c.wav"), nullptr);
    resources->Clear();
    EXPECT_EQ(budget.Held(CMemoryBudget::SOUNDS), heldBefore);
    budget.SetBound(CMemoryBudget::SOUNDS, CMemoryBudget::SOUNDS_BOUND);
}
