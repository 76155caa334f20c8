#pragma once
// The audio singleton: owns the sound player (effects, Audio::CSoundPlayer) and the music player (songs and
// playlists, Audio::CMusicPlayer), and reports the audio library's state when it starts. CGame::Run builds it;
// every other user (options, console commands, interface, player controller, actors, effects, cutscenes) builds
// it on first use when it is missing and reaches both players through it. The console commands that drive
// the players stand in the interpreter's MiscCommands table.

#include "Audio/CMusicPlayer.h"
#include "Audio/CSoundPlayer.h"
#include "Utils/CSingleton.h"

#include <SFML/Audio/SoundBuffer.hpp>
#include <memory>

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

    // Starts opening the audio device on a thread of its own, so that it opens while the main thread starts the
    // graphics (each takes tens of milliseconds at start-up). The manager, when made, waits for it and keeps that
    // device; it is the device the manager would have opened itself. Nothing happens once the manager exists.
    static void OpenDeviceAhead();
    // Waits until an opening started ahead has ended; at once when none was started.
    static void FinishOpeningAhead();

    CSoundPlayer& GetSoundPlayer() { return mSoundPlayer; }
    CMusicPlayer& GetMusicPlayer() { return mMusicPlayer; }

    // The audio library opens its device with its first resource and closes it with its last: this one, made
    // first and released at shutdown, keeps the device open from start to end, so it is opened once (a 40 ms
    // affair) rather than again by every sound after a moment without any.
    std::unique_ptr<sf::SoundBuffer> mDeviceHolder = std::make_unique<sf::SoundBuffer>();
    // Members go in reverse order: the music player is destroyed before the sound player.
    CSoundPlayer mSoundPlayer;
    CMusicPlayer mMusicPlayer;

private:
    bool mDeviceAvailable = true;
};

} // namespace Audio
