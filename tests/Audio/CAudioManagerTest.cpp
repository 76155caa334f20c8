// The audio manager: what it reports at start, and the options' volumes reaching its two players.

#include "Audio/CAudioManager.h"
#include "CGameOptions.h"
#include "Commands/CCommands.h"
#include "ResourceManager/CMusic.h"
#include "EngineTest.h"
#include "TestSupport.h"

#include <SFML/Audio/Sound.hpp>

#include <algorithm>

namespace {

using AudioManagerTest = TestSupport::EngineTest;

// The capture has to begin before GetSingleton, because the constructors write their lines while
// that call creates the manager.
TEST_F(AudioManagerTest, ReportsTheAudioLibraryAndRegistersItsCommands)
{
    testing::internal::CaptureStderr();
    Audio::CAudioManager::GetSingleton();
    const std::string err = testing::internal::GetCapturedStderr();
    const size_t sound = err.find("CSoundPlayer::CSoundPlayer()\n");
    const size_t music = err.find("CMusicPlayer::CMusicPlayer()\n");
    const size_t manager = err.find("CAudioManager::CAudioManager()\n");
    const size_t openal = err.find("OpenAL initialize: No Error\n");
    // One check for presence is enough. A line that is not found has the position npos, the
    // largest size_t, so it would fail the comparison with the line that should follow it.
    ASSERT_NE(openal, std::string::npos) << err;
    // C++ builds members before the constructor body of their owner runs, so both players report
    // ahead of the manager.
    EXPECT_LT(sound, music);
    EXPECT_LT(music, manager);
    EXPECT_LT(manager, openal);

    const auto& commands = CCommands::GetSingleton()->mCommands;
    // Exactly one entry for each name, so a command registered twice fails as well as a missing
    // one. The names are compared as text, not as pointers.
    for (const wchar_t* name : {L"play-music", L"stop-music", L"play-sound", L"load-playlist"})
        EXPECT_EQ(std::count_if(commands.begin(), commands.end(),
                                [name](const CCommands::SCommandPair& c) { return std::wstring(c.mName) == name; }),
                  1)
            << name;
}

TEST_F(AudioManagerTest, OptionsVolumesReachThePlayers)
{
    CGameOptions* options = CGameOptions::GetSingleton();
    // Set before the manager is created, so the players must pick the values up from the options.
    // The two volumes differ, so a mix-up between the players would show.
    options->SetSoundVolume(0.25f);
    options->SetMusicVolume(0.75f);
    Audio::CAudioManager* audio = Audio::CAudioManager::GetSingleton();
    EXPECT_FLOAT_EQ(audio->mSoundPlayer.GetVolume(), 0.25f);
    EXPECT_FLOAT_EQ(audio->mMusicPlayer.mVolume, 0.75f);
}

TEST_F(AudioManagerTest, CleanupSilencesTheMusicAndTheSounds)
{
    Audio::CAudioManager* audio = Audio::CAudioManager::GetSingleton();
    CCommands::GetSingleton()->ParseCommand(L"play-music data/music/menu-dawn.ogg");
    // A second song right after the first starts a cross-fade, which leaves both playing. Cleanup
    // then has a previous song to stop as well as the current one.
    CCommands::GetSingleton()->ParseCommand(L"play-music data/music/menu-ember.ogg");
    CCommands::GetSingleton()->ParseCommand(L"play-sound data/sounds/click.ogg");
    ASSERT_NE(audio->mMusicPlayer.mPrevious, nullptr);
    ASSERT_EQ(audio->mSoundPlayer.mSources.size(), 1u);
    audio->Cleanup();
    EXPECT_EQ(audio->mMusicPlayer.mCurrent->mMusic.getStatus(), sf::SoundSource::Stopped);
    EXPECT_EQ(audio->mMusicPlayer.mPrevious->mMusic.getStatus(), sf::SoundSource::Stopped);
    EXPECT_EQ(audio->mSoundPlayer.mSources[0].mSound->getStatus(), sf::SoundSource::Stopped);
}

} // namespace
