// The music player's play order, switching and cross-fades, run against a scripted song clock instead of real
// streamed playback.

#include "Audio/CMusicPlayer.h"
#include "Audio/CPlayList.h"
#include "Audio/ISongControl.h"
#include "Console/CConsole.h"
#include "ResourceManager/CMusic.h"
#include "EngineTest.h"
#include "ResourceManager/CResourceManager.h"
#include "TestSupport.h"
#include "Utils/CRandomGenerator.h"
#include "Utils/StringUtils.h"

#include <SFML/Audio/SoundBuffer.hpp>
#include <boost/filesystem.hpp>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <map>
#include <random>

namespace {

using System::Resource::CMusic;

constexpr float STEP = 0.025f;

// Songs that play in step time: a playing song's offset grows with every Step; a song past its end stops.
class FakeSongs : public Audio::ISongControl
{
public:
    struct SSong
    {
        float mDuration = 60.f;
        float mOffset = 0.f;
        float mVolume = -1.f;
        bool mPlaying = false;
        bool mLoop = false;
        int mRestarts = 0;
        int mStops = 0;
    };

    void Restart(CMusic* song) override
    {
        mSongs[song].mOffset = 0.f;
        mSongs[song].mPlaying = true;
        ++mSongs[song].mRestarts;
    }
    void Stop(CMusic* song) override
    {
        mSongs[song].mOffset = 0.f;
        mSongs[song].mPlaying = false;
        ++mSongs[song].mStops;
    }
    void SetVolume(CMusic* song, float volume) override { mSongs[song].mVolume = volume; }
    float GetDuration(CMusic* song) override { return mSongs[song].mDuration; }
    float GetOffset(CMusic* song) override { return mSongs[song].mOffset; }
    bool IsPlaying(CMusic* song) override { return mSongs[song].mPlaying; }

    void Advance(float dt)
    {
        for (auto& [music, song] : mSongs) {
            if (!song.mPlaying)
                continue;
            song.mOffset += dt;
            // A length of 0 reads as unknown: such a song plays until it is stopped.
            if (song.mDuration > 0.f && song.mOffset >= song.mDuration) {
                if (song.mLoop)
                    song.mOffset -= song.mDuration;
                else
                    song.mPlaying = false, song.mOffset = 0.f;
            }
        }
    }

    std::map<CMusic*, SSong> mSongs;
};

class MusicPlayerTest : public TestSupport::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        mPlayer = new Audio::CMusicPlayer;
        mPlayer->SetSongControl(&mFake);
        for (auto& song : mMusic)
            song = new CMusic;
    }

    // The player (a frame listener, taken off the loop first), then the songs, while the audio device still
    // exists: the audio library complains about a song released after its device.
    void TearDown() override
    {
        mLoop->RemoveFrameListener(mPlayer);
        delete mPlayer;
        for (CMusic* song : mMusic)
            delete song;
        EngineTest::TearDown();
    }

    // Gives the song a length when one is given.
    CMusic* Song(int i, float duration = -1.f)
    {
        if (duration >= 0.f)
            mFake.mSongs[mMusic[i]].mDuration = duration;
        return mMusic[i];
    }
    FakeSongs::SSong& State(int i) { return mFake.mSongs[mMusic[i]]; }

    // Runs frame steps for the given time, the songs playing on in the same time.
    void Run(float seconds)
    {
        for (int steps = int(seconds / STEP + 0.5f); steps > 0; --steps) {
            mFake.Advance(STEP);
            mPlayer->FrameStarted(STEP);
        }
    }

    // Runs until the current song changes (or the time runs out); the seconds it took.
    float RunUntilSwitch(float limit)
    {
        CMusic* before = mPlayer->mCurrent;
        float t = 0.f;
        while (mPlayer->mCurrent == before && t < limit) {
            Run(STEP);
            t += STEP;
        }
        return t;
    }

    Audio::CPlayList List(std::initializer_list<CMusic*> songs, bool random)
    {
        Audio::CPlayList list;
        for (CMusic* song : songs)
            list.AddSong(song);
        list.mRandom = random;
        return list;
    }

    FakeSongs mFake;
    Audio::CMusicPlayer* mPlayer = nullptr;
    CMusic* mMusic[4] = {};
};

TEST_F(MusicPlayerTest, FirstSongStartsAtFullLevelWithoutAFade)
{
    mPlayer->SetMusicVolume(0.5f);
    mPlayer->Play(Song(0));
    EXPECT_EQ(mPlayer->mCurrent, Song(0));
    EXPECT_EQ(mPlayer->mPrevious, nullptr);
    EXPECT_FLOAT_EQ(mPlayer->mFadeTime, 0.f);
    EXPECT_FLOAT_EQ(State(0).mVolume, 50.f);
    EXPECT_TRUE(State(0).mPlaying);
}

TEST_F(MusicPlayerTest, CrossFadeMovesBothVolumesLinearlyOverThreeSeconds)
{
    mPlayer->SetMusicVolume(0.5f);
    mPlayer->Play(Song(0));
    Run(10.f);
    mPlayer->Play(Song(1));
    EXPECT_FLOAT_EQ(State(1).mVolume, 0.f);
    EXPECT_FLOAT_EQ(mPlayer->mFadeTime, 3.f);

    const struct
    {
        float mAt;
        float mPrevious;
        float mCurrent;
    } cases[] = {{0.75f, 37.5f, 12.5f}, {1.5f, 25.f, 25.f}, {2.25f, 12.5f, 37.5f}};
    float t = 0.f;
    for (const auto& c : cases) {
        Run(c.mAt - t);
        t = c.mAt;
        EXPECT_NEAR(State(0).mVolume, c.mPrevious, 0.05f) << "at " << c.mAt;
        EXPECT_NEAR(State(1).mVolume, c.mCurrent, 0.05f) << "at " << c.mAt;
        EXPECT_TRUE(State(0).mPlaying);
    }
    Run(3.f - t);
    EXPECT_FALSE(State(0).mPlaying);
    EXPECT_FLOAT_EQ(State(1).mVolume, 50.f);
    EXPECT_FLOAT_EQ(mPlayer->mFadeTime, 0.f);
}

TEST_F(MusicPlayerTest, NewSongDuringAFadeCutsTheFadingSongAndFadesOutTheOneThatCameIn)
{
    mPlayer->Play(Song(0));
    mPlayer->Play(Song(1));
    Run(2.f);
    mPlayer->Play(Song(2));
    EXPECT_FALSE(State(0).mPlaying);
    EXPECT_EQ(mPlayer->mPrevious, Song(1));
    EXPECT_EQ(mPlayer->mCurrent, Song(2));
    Run(STEP);
    EXPECT_NEAR(State(1).mVolume, 100.f * (3.f - STEP) / 3.f, 0.01f);
    EXPECT_TRUE(State(1).mPlaying);
}

TEST_F(MusicPlayerTest, NullSongChangesNothing)
{
    mPlayer->Play(nullptr);
    EXPECT_EQ(mPlayer->mCurrent, nullptr);
    mPlayer->Play(Song(0));
    mPlayer->Play(nullptr);
    EXPECT_EQ(mPlayer->mCurrent, Song(0));
    EXPECT_EQ(State(0).mRestarts, 1);
}

TEST_F(MusicPlayerTest, ReplayingTheCurrentSongKeepsARunningFadeAndOtherwiseMakesItThePreviousSong)
{
    mPlayer->Play(Song(0));
    mPlayer->Play(Song(1));
    Run(1.f);
    mPlayer->Play(Song(1));
    EXPECT_EQ(State(1).mRestarts, 2);
    EXPECT_FLOAT_EQ(State(1).mOffset, 0.f);
    EXPECT_EQ(mPlayer->mPrevious, Song(0));
    Run(3.f);
    EXPECT_TRUE(State(1).mPlaying);
    EXPECT_FLOAT_EQ(State(1).mVolume, 100.f);
    EXPECT_FALSE(State(0).mPlaying);

    // Replayed with no fade running, it is the previous song as well: the next switch stops it at once, and the
    // new song fades in from silence.
    mPlayer->Play(Song(1));
    EXPECT_EQ(mPlayer->mPrevious, Song(1));
    EXPECT_EQ(State(1).mRestarts, 3);
    mPlayer->Play(Song(2));
    EXPECT_FALSE(State(1).mPlaying);
    EXPECT_EQ(mPlayer->mPrevious, Song(1));
    EXPECT_EQ(mPlayer->mCurrent, Song(2));
    Run(3.f);
    EXPECT_FALSE(State(1).mPlaying);
    EXPECT_FLOAT_EQ(State(2).mVolume, 100.f);
}

TEST_F(MusicPlayerTest, PlaylistInFileOrderHandsOverThreeSecondsBeforeTheEnd)
{
    mPlayer->SetPlayList(List({Song(0, 10.f), Song(1, 8.f)}, false));
    ASSERT_EQ(mPlayer->mCurrent, Song(0));
    EXPECT_NEAR(RunUntilSwitch(20.f), 7.f, 2 * STEP);
    EXPECT_EQ(mPlayer->mCurrent, Song(1));
    EXPECT_NEAR(State(0).mOffset, 7.f, 2 * STEP);
    EXPECT_NEAR(RunUntilSwitch(20.f), 5.f, 2 * STEP);
    EXPECT_EQ(mPlayer->mCurrent, Song(0));
    EXPECT_EQ(mPlayer->mPosition, 0u);
    EXPECT_NEAR(RunUntilSwitch(20.f), 7.f, 2 * STEP);
    EXPECT_EQ(mPlayer->mCurrent, Song(1));
}

TEST_F(MusicPlayerTest, OneSongPlaylistRestartsItsSongWithoutAFade)
{
    mPlayer->SetPlayList(List({Song(0, 10.f)}, true));
    Run(7.5f);
    EXPECT_EQ(State(0).mRestarts, 2);
    EXPECT_FLOAT_EQ(mPlayer->mFadeTime, 0.f);
    EXPECT_FLOAT_EQ(State(0).mVolume, 100.f);
    EXPECT_TRUE(State(0).mPlaying);
    Run(7.f);
    EXPECT_EQ(State(0).mRestarts, 3);
}

TEST_F(MusicPlayerTest, RandomListStartsWithItsShuffledOrderAndReshufflesWhenPlayedThrough)
{
    // The order comes from the player's own generator: replayed here from the same seed. The shared generator,
    // which the world draws from, is left where its seed put it, however the songs run.
    std::minstd_rand replay(11);
    auto shuffled = [&replay](std::vector<unsigned> order) {
        for (size_t i = 1; i < order.size(); ++i)
            std::swap(order[i], order[size_t(replay()) % (i + 1)]);
        return order;
    };
    CRandomGenerator& shared = CRandomGenerator::Shared();
    shared.Seed(3);
    const int firstDraw = shared.Draw();
    shared.Seed(3);
    mPlayer->SeedShuffle(11);
    mPlayer->SetPlayList(List({Song(0, 10.f), Song(1, 10.f), Song(2, 10.f)}, true));
    std::vector<unsigned> expected = shuffled({0, 1, 2});
    ASSERT_EQ(mPlayer->mOrder, expected);
    EXPECT_EQ(mPlayer->mCurrent, mPlayer->mSongs[expected[0]]);

    RunUntilSwitch(20.f);
    EXPECT_EQ(mPlayer->mCurrent, mPlayer->mSongs[expected[1]]);
    RunUntilSwitch(20.f);
    EXPECT_EQ(mPlayer->mCurrent, mPlayer->mSongs[expected[2]]);
    // The third switch reshuffles and plays the new first entry.
    RunUntilSwitch(20.f);
    expected = shuffled(expected);
    EXPECT_EQ(mPlayer->mOrder, expected);
    EXPECT_EQ(mPlayer->mPosition, 0u);
    EXPECT_EQ(mPlayer->mCurrent, mPlayer->mSongs[expected[0]]);
    EXPECT_EQ(shared.Draw(), firstDraw);
}

TEST_F(MusicPlayerTest, ShuffleKeepsAPermutationAndLeavesShortOrdersAlone)
{
    mPlayer->mOrder = {0};
    mPlayer->Shuffle();
    EXPECT_EQ(mPlayer->mOrder, std::vector<unsigned>{0});
    mPlayer->mOrder = {0, 1, 2, 3, 4, 5, 6, 7};
    mPlayer->Shuffle();
    std::vector<unsigned> sorted = mPlayer->mOrder;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<unsigned>{0, 1, 2, 3, 4, 5, 6, 7}));
}

TEST_F(MusicPlayerTest, SongsNoLongerThanAFadeOrOfUnknownLengthHandOverOnceWhenTheyEnd)
{
    const struct
    {
        float mDuration;
        bool mLoop;
        float mPlaysFor;
    } cases[] = {{2.f, false, 2.f}, {3.f, false, 3.f}, {0.f, false, 0.f}, {2.f, true, 2.f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mDuration);
        mFake.mSongs.clear();
        mPlayer->mCurrent = mPlayer->mPrevious = nullptr;
        CMusic* shortSong = Song(0, c.mDuration);
        State(0).mLoop = c.mLoop;
        mPlayer->SetPlayList(List({shortSong, Song(1, 30.f)}, false));
        if (c.mDuration == 0.f) {
            Run(5.f);
            EXPECT_EQ(mPlayer->mCurrent, shortSong);
            // The library says it has ended.
            State(0).mPlaying = false;
            Run(STEP);
        } else {
            EXPECT_NEAR(RunUntilSwitch(10.f), c.mPlaysFor, 2 * STEP);
        }
        EXPECT_EQ(mPlayer->mCurrent, Song(1));
        EXPECT_EQ(State(1).mRestarts, 1);
        Run(1.f);
        EXPECT_EQ(mPlayer->mCurrent, Song(1));
    }
}

TEST_F(MusicPlayerTest, ShortSongAloneInItsListPlaysOncePerStart)
{
    mPlayer->SetPlayList(List({Song(0, 2.f)}, false));
    Run(1.f);
    EXPECT_EQ(State(0).mRestarts, 1);
    Run(5.f);
    // Restarted at each end, not at every step.
    EXPECT_GE(State(0).mRestarts, 3);
    EXPECT_LE(State(0).mRestarts, 4);
}

TEST_F(MusicPlayerTest, UnknownRemainingTimeDoesNotSwitch)
{
    mPlayer->SetPlayList(List({Song(0, 10.f), Song(1)}, false));
    State(0).mOffset = std::numeric_limits<float>::quiet_NaN();
    State(0).mPlaying = false;
    mPlayer->FrameStarted(STEP);
    EXPECT_EQ(mPlayer->mCurrent, Song(0));
}

TEST_F(MusicPlayerTest, VolumeChangeReachesTheCurrentSongAtOnce)
{
    mPlayer->Play(Song(0));
    mPlayer->SetMusicVolume(0.f);
    EXPECT_FLOAT_EQ(State(0).mVolume, 0.f);
    mPlayer->SetMusicVolume(0.8f);
    EXPECT_FLOAT_EQ(State(0).mVolume, 80.f);
}

TEST_F(MusicPlayerTest, EmptyListAndSongsOutsideAListChangeNothingAfterwards)
{
    mPlayer->SetPlayList(Audio::CPlayList());
    EXPECT_EQ(mPlayer->mCurrent, nullptr);
    mPlayer->Play(Song(0, 5.f));
    Run(10.f);
    // No play order: nothing follows the song.
    EXPECT_EQ(State(0).mRestarts, 1);
    EXPECT_EQ(mPlayer->mCurrent, Song(0));
}

// A playlist set as the game starts (the menu's) plays its first song at once, at the level it was given; a stop
// leaves nothing playing.
TEST_F(MusicPlayerTest, APlaylistSetAtTheStartPlaysAtOnceAndAStopSilencesIt)
{
    mPlayer->SetMusicVolume(0.5f);
    mPlayer->SetPlayList(List({Song(0, 60.f), Song(1, 60.f)}, false));
    EXPECT_EQ(mPlayer->mCurrent, Song(0));
    EXPECT_TRUE(State(0).mPlaying);
    EXPECT_EQ(State(0).mRestarts, 1);
    EXPECT_FLOAT_EQ(State(0).mVolume, 50.f);
    Run(1.f);
    EXPECT_EQ(State(0).mRestarts, 1);

    mPlayer->Play(Song(1));
    mPlayer->StopAll();
    EXPECT_FALSE(State(0).mPlaying);
    EXPECT_FALSE(State(1).mPlaying);
}

// A list read by its songs' names opens a song only when its turn comes: the first of the order that opens plays,
// one that does not open is skipped with a word on the console, and a list of which no song opens leaves the music
// as it was.
TEST_F(MusicPlayerTest, SongsNamedByAListOpenWhenTheirTurnComes)
{
    auto* resources = System::Resource::CResourceManager::GetSingleton();
    const std::string dir = TestSupport::MakeTempDir();
    auto path = [&](const char* file) { return dir + "/" + file; };
    auto opened = [&](const char* file) {
        return resources->mResources.count(StringUtils::GetStringHash(path(file))) > 0;
    };
    const std::vector<sf::Int16> samples(8000, 0);
    sf::SoundBuffer buffer;
    ASSERT_TRUE(buffer.loadFromSamples(samples.data(), samples.size(), 1, 8000));
    for (const char* file : {"a.wav", "b.wav"})
        ASSERT_TRUE(buffer.saveToFile(path(file)));
    auto write = [&](const char* file, std::initializer_list<const char*> songs) {
        std::string text = "<root type=\"playlist\" random=\"false\">";
        for (const char* song : songs)
            text += "<song name=\"" + path(song) + "\"/>";
        TestSupport::WriteFile(path(file), text + "</root>");
        return StringUtils::WidenBytes(path(file));
    };
    CConsole* console = CConsole::GetSingleton();
    auto told = [&](const std::string& words) {
        const std::wstring printed = TestSupport::Joined(console->GetOutputLines());
        return printed.find(StringUtils::WidenBytes(words)) != std::wstring::npos;
    };

    // The first song does not open: the second plays and the third stays closed.
    Audio::CPlayList list;
    ASSERT_TRUE(list.LoadNames(write("list.xml", {"gone.ogg", "a.wav", "b.wav"})));
    EXPECT_TRUE(list.mSongs.empty());
    mPlayer->SetPlayList(list);
    ASSERT_TRUE(opened("a.wav"));
    EXPECT_FALSE(opened("b.wav"));
    EXPECT_EQ(mPlayer->mCurrent, resources->GetMusic(path("a.wav")));
    EXPECT_TRUE(told("song " + path("gone.ogg") + " of playlist " + path("list.xml") + " is missing or empty"));

    // Its turn come, the third opens; after it the missing one is passed over and the second plays again.
    RunUntilSwitch(120.f);
    EXPECT_EQ(mPlayer->mCurrent, resources->GetMusic(path("b.wav")));
    RunUntilSwitch(120.f);
    EXPECT_EQ(mPlayer->mCurrent, resources->GetMusic(path("a.wav")));

    Audio::CPlayList silent;
    ASSERT_TRUE(silent.LoadNames(write("silent.xml", {"gone.ogg", "lost.ogg"})));
    mPlayer->SetPlayList(silent);
    EXPECT_EQ(mPlayer->mCurrent, resources->GetMusic(path("a.wav")));
    EXPECT_EQ(mPlayer->mSongs.size(), 3u);
    EXPECT_TRUE(told("playlist " + path("silent.xml") + " has no song to play"));
    boost::filesystem::remove_all(dir);
}

} // namespace
