#pragma once
// The audio singleton: owns the sound player (effects, Audio::CSoundPlayer) and the music player (songs and
// playlists, Audio::CMusicPlayer), and reports the audio library's state when it starts. CGame::Run builds it;
// every other user (options, console commands, interface, player controller, actors, effects, cutscenes) builds
// it on first use when it is missing and reaches both players through it. It also registers the console
// commands that drive the players.

#include "Audio/CMusicPlayer.h"
#include "Audio/CSoundPlayer.h"
#include "Utils/CSingleton.h"

namespace Audio {

class CAudioManager : public CSingleton<CAudioManager>
{
public:
    CAudioManager();
    ~CAudioManager() override;

    // At shutdown (the singleton clean-up, and again at exit for exits that skip it): silences both players. A
    // song still streaming when the program exits races the audio library's own teardown on its streaming
    // thread, and the library aborts.
    void Cleanup() override;

    // False when the audio library could open no device: both players then stay silent.
    bool IsDeviceAvailable() const { return mDeviceAvailable; }

    CSoundPlayer& GetSoundPlayer() { return mSoundPlayer; }
    CMusicPlayer& GetMusicPlayer() { return mMusicPlayer; }

    // Members go in reverse order: the music player is destroyed before the sound player.
    CSoundPlayer mSoundPlayer;
    CMusicPlayer mMusicPlayer;

private:
    bool mDeviceAvailable = true;
};

} // namespace Audio
