// The sound player: which sounds may play (descriptions and group limits), how they are placed or attenuated
// relative to the camera, and when finished sounds are collected. Sounds play for real on OpenAL's null device;
// a test ends one by stopping it.

#include "Audio/CSoundPlayer.h"
#include "CGameOptions.h"
#include "Rendering/CCamera.h"
#include "ResourceManager/CSound.h"
#include "EngineTest.h"
#include "TestSupport.h"

#include <SFML/Audio/Sound.hpp>
#include <map>
#include <vector>

namespace {

using System::Resource::CSound;

class SoundPlayerTest : public TestSupport::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        mPlayer = new Audio::CSoundPlayer(BRANNOC_FIXTURES "/audio/sounds-desc.xml");
    }

    // The player (a frame listener, taken off the loop first) and then the sounds it played.
    void TearDown() override
    {
        mLoop->RemoveFrameListener(mPlayer);
        delete mPlayer;
        for (auto& [name, sound] : mSounds)
            delete sound;
        EngineTest::TearDown();
    }

    // A sound resource of ten seconds of silence under the name, kept until the test ends.
    CSound* Sound(const std::string& name)
    {
        CSound*& sound = mSounds[name];
        if (!sound) {
            sound = new CSound;
            const std::vector<sf::Int16> samples(SAMPLE_RATE * 10, 0);
            EXPECT_TRUE(sound->mBuffer.loadFromSamples(samples.data(), samples.size(), 1, SAMPLE_RATE));
            sound->mSoundName = name;
        }
        return sound;
    }

    int PlayTimes(const std::string& name, int times)
    {
        const size_t before = mPlayer->mSources.size();
        for (int i = 0; i < times; ++i)
            mPlayer->Play(Sound(name), Vector2<float>(0.f, 0.f));
        return int(mPlayer->mSources.size() - before);
    }

    void StopAllAndCollect()
    {
        for (Audio::SSoundSource& source : mPlayer->mSources)
            source.mSound->stop();
        mPlayer->FrameStarted(STEP);
    }

    // Every group's count equals the started sounds that list it.
    void ExpectCountsMatchSources()
    {
        std::vector<int> counted(mPlayer->mGroups.size(), 0);
        for (const Audio::SSoundSource& source : mPlayer->mSources)
            for (int group : source.mDesc->mGroupIds)
                ++counted[group];
        for (size_t g = 0; g < counted.size(); ++g)
            EXPECT_EQ(mPlayer->mGroups[g].mPlaying, counted[g]) << mPlayer->mGroups[g].mName;
    }

    static constexpr unsigned SAMPLE_RATE = 8000;
    static constexpr float STEP = 0.025f;
    Audio::CSoundPlayer* mPlayer = nullptr;
    std::map<std::string, CSound*> mSounds;
};

using SoundPlayerFileTest = TestSupport::EngineTest;

TEST_F(SoundPlayerTest, GroupsComeInFileOrderAfterTheBuiltInEmptyGroup)
{
    const struct
    {
        const char* mName;
        int mId;
        int mLimit;
    } cases[] = {{"empty", 0, 10}, {"pair", 1, 2}, {"closed", 2, 0},        {"unlimited-by-mistake", 3, 0},
                 {"wide", 4, 50},  {"late", 5, 1}, {"no-such-group", 0, 10}};
    ASSERT_EQ(mPlayer->mGroups.size(), 6u);
    for (const auto& c : cases) {
        EXPECT_EQ(mPlayer->GetSoundGroupId(c.mName), c.mId) << c.mName;
        EXPECT_EQ(mPlayer->mGroups[size_t(mPlayer->GetSoundGroupId(c.mName))].mLimit, c.mLimit) << c.mName;
    }
}

TEST_F(SoundPlayerTest, GroupLimitsCapHowManyPlayAtOnce)
{
    const struct
    {
        const char* mSound;
        int mAttempts;
        int mStarted;
    } cases[] = {
        {"pair.wav", 3, 2},
        // Counts against its own group and, for the unknown name, against "empty" (limit 10).
        {"mixed.wav", 12, 10},
        // No groups: no limit.
        {"free.wav", 15, 15},
        {"closed.wav", 1, 0},
        // A group without a limit never plays.
        {"no-limit.wav", 1, 0},
        // The last entry of a path wins: "pair".
        {"twice.wav", 3, 2},
        {"spaced.wav", 3, 2},
        // Groups defined after the sound still count.
        {"early.wav", 2, 1},
        // Not described, or asked for under another name than its path.
        {"undescribed.wav", 1, 0},
        {"./pair.wav", 1, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PlayTimes(c.mSound, c.mAttempts), c.mStarted) << c.mSound;
        ExpectCountsMatchSources();
        StopAllAndCollect();
        EXPECT_TRUE(mPlayer->mSources.empty());
    }
    for (const Audio::SSoundGroup& group : mPlayer->mGroups)
        EXPECT_EQ(group.mPlaying, 0) << group.mName;
}

TEST_F(SoundPlayerTest, EndedSoundsFreeTheirGroupAtTheNextFrameStep)
{
    ASSERT_EQ(PlayTimes("pair.wav", 2), 2);
    EXPECT_EQ(PlayTimes("twice.wav", 1), 0);
    mPlayer->mSources[0].mSound->stop();
    // Not before the frame step.
    EXPECT_EQ(PlayTimes("pair.wav", 1), 0);
    mPlayer->FrameStarted(STEP);
    EXPECT_EQ(mPlayer->mSources.size(), 1u);
    EXPECT_EQ(mPlayer->mGroups[1].mPlaying, 1);
    EXPECT_EQ(PlayTimes("pair.wav", 1), 1);
    // A paused sound counts as ended too.
    mPlayer->mSources[1].mSound->pause();
    mPlayer->FrameStarted(STEP);
    EXPECT_EQ(mPlayer->mSources.size(), 1u);
    ExpectCountsMatchSources();
}

TEST_F(SoundPlayerTest, NullSoundIsIgnored)
{
    mPlayer->Play(nullptr, Vector2<float>(0.f, 0.f));
    EXPECT_TRUE(mPlayer->mSources.empty());
}

TEST_F(SoundPlayerTest, WithoutStereoDistanceFromTheCameraLowersTheVolume)
{
    CGameOptions::GetSingleton()->SetStereo(false);
    mPlayer->SetVolume(0.8f);
    const Vector2<float> camera = CCamera::GetSingleton()->GetPositionInGame();
    const struct
    {
        Vector2<float> mOffset;
        float mVolume;
    } cases[] = {{{0.f, 0.f}, 80.f}, {{1000.f, 0.f}, 40.f}, {{0.f, -3000.f}, 20.f}, {{600.f, 800.f}, 40.f}};
    for (const auto& c : cases) {
        mPlayer->Play(Sound("free.wav"), camera + c.mOffset);
        const sf::Sound* sound = mPlayer->mSources.back().mSound;
        EXPECT_NEAR(sound->getVolume(), c.mVolume, 0.01f) << c.mOffset.x << ", " << c.mOffset.y;
        EXPECT_EQ(sound->getPosition(), sf::Vector3f(0.f, 0.f, 0.f));
        EXPECT_FLOAT_EQ(sound->getPitch(), 1.f);
    }
}

TEST_F(SoundPlayerTest, InStereoSoundsArePlacedAroundTheCameraAtFullVolume)
{
    CGameOptions::GetSingleton()->SetStereo(true);
    mPlayer->SetVolume(0.5f);
    const Vector2<float> camera = CCamera::GetSingleton()->GetPositionInGame();
    const struct
    {
        Vector2<float> mOffset;
        sf::Vector3f mPlaced;
    } cases[] = {{{10.f, 0.f}, {2.f, 0.f, 0.f}}, {{-5.f, 5.f}, {-1.f, 1.f, 0.f}}, {{0.f, 0.f}, {0.f, 0.f, 0.f}}};
    for (const auto& c : cases) {
        mPlayer->Play(Sound("free.wav"), camera + c.mOffset);
        const sf::Sound* sound = mPlayer->mSources.back().mSound;
        EXPECT_NEAR(sound->getPosition().x, c.mPlaced.x, 1e-4f);
        EXPECT_NEAR(sound->getPosition().y, c.mPlaced.y, 1e-4f);
        EXPECT_FLOAT_EQ(sound->getPosition().z, 0.f);
        EXPECT_FLOAT_EQ(sound->getVolume(), 50.f);
    }
}

TEST_F(SoundPlayerTest, StartedSoundRemembersThePlayersClock)
{
    for (int i = 0; i < 40; ++i)
        mPlayer->FrameStarted(STEP);
    mPlayer->Play(Sound("free.wav"), Vector2<float>(0.f, 0.f));
    EXPECT_NEAR(Sound("free.wav")->mLastPlayed, 1.f, 1e-4f);
    EXPECT_EQ(mPlayer->mSources.back().mSound->getStatus(), sf::Sound::Playing);
    // Refused sounds are not stamped.
    mPlayer->Play(Sound("closed.wav"), Vector2<float>(0.f, 0.f));
    EXPECT_FLOAT_EQ(Sound("closed.wav")->mLastPlayed, CSound().mLastPlayed);
}

TEST_F(SoundPlayerFileTest, MissingDescriptionFileLeavesOnlyTheEmptyGroupAndPlaysNothing)
{
    auto* player = new Audio::CSoundPlayer(BRANNOC_FIXTURES "/audio/no-such-file.xml");
    ASSERT_EQ(player->mGroups.size(), 1u);
    EXPECT_EQ(player->mGroups[0].mName, "empty");
    EXPECT_TRUE(player->mDescs.empty());
    CSound sound;
    sound.mSoundName = "data/sounds/click.ogg";
    player->Play(&sound, Vector2<float>(0.f, 0.f));
    EXPECT_TRUE(player->mSources.empty());
    mLoop->RemoveFrameListener(player);
    delete player;
}

TEST_F(SoundPlayerFileTest, GameDescriptionsNameSoundsThatExist)
{
    auto* player = new Audio::CSoundPlayer;
    EXPECT_GE(player->mDescs.size(), 5u);
    for (const auto& [path, desc] : player->mDescs) {
        sf::SoundBuffer buffer;
        EXPECT_TRUE(buffer.loadFromFile(path)) << path;
        // Only mono sounds can be placed.
        EXPECT_EQ(buffer.getChannelCount(), 1u) << path;
        for (int group : desc.mGroupIds)
            EXPECT_NE(group, 0) << path << " names a group that is not defined";
    }
    mLoop->RemoveFrameListener(player);
    delete player;
}

} // namespace
