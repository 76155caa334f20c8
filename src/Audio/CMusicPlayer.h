#pragma once
// The one player of background music. It plays one song at a time, cross-fades over 3 seconds from the song it
// replaces, and follows a playlist: 3 seconds before the current song ends, the next song of the play order
// starts; a random list is reshuffled each time it has been played through. The songs belong to the resource
// registry; the player only starts, stops and sets the volume of them, through an ISongControl.
//
// Owned by value by Audio::CAudioManager; the console ("play-music", "load-playlist"), the main menu, boss fights
// and the options (volume) reach it there. A frame listener that steps in every pause, so music goes on and
// fades while the game is paused.
//
// The play order is drawn from the player's own generator, never from the world's (CRandomGenerator::Shared): a
// song ends by the wall clock, so a reshuffle drawing from the world's generator would make a fight's outcome
// under a fixed seed hang on how fast the machine ran it.

#include "Platform/IFrameListener.h"

#include <random>
#include <string>
#include <vector>

namespace System::Resource {
class CMusic;
}

namespace Audio {

class CPlayList;
class ISongControl;

class CMusicPlayer : public IFrameListener
{
public:
    // Seconds of a cross-fade, and how long before its end a song hands over to the next.
    static constexpr float FADE_TIME = 3.f;
    // Full level on the audio library's scale.
    static constexpr float MAX_VOLUME = 100.f;

    CMusicPlayer();
    ~CMusicPlayer() override;

    CMusicPlayer(const CMusicPlayer&) = delete;
    CMusicPlayer& operator=(const CMusicPlayer&) = delete;

    // Takes over the list's songs and random flag and starts the first song of the new order. Songs the list
    // names without having opened them are opened when their turn comes; one that does not open is skipped.
    void SetPlayList(const CPlayList& list);
    // Switches to the song with a cross-fade; the song already playing starts again from its beginning (and, unless
    // a fade runs, is the previous song too: the next switch stops it at once).
    void Play(System::Resource::CMusic* music);
    // 0 to 1.
    void SetMusicVolume(float volume);
    // A new play order from the player's own generator.
    void Shuffle();
    // Seeds that generator (seeded from the system's entropy when the player is made).
    void SeedShuffle(unsigned seed) { mShuffleRandom.seed(seed); }
    // Stops the current and the fading song at once; the play order stays.
    void StopAll();

    void FrameStarted(float step) override;
    bool FramesDuringPause(EPauseVariant) override { return true; }

    // A disabled player starts no song (no audio device).
    void SetEnabled(bool enabled) { mEnabled = enabled; }

    // Null puts back the audio library's own control. The player does not own it.
    void SetSongControl(ISongControl* control);

    // Index into mOrder of the song playing from the playlist.
    unsigned mPosition = 0;
    // Seconds of cross-fade still to run; 0: none.
    float mFadeTime = 0.f;
    // Null for a song not opened yet (its name in mNames) or one that did not open (its name cleared).
    std::vector<System::Resource::CMusic*> mSongs;
    std::vector<std::string> mNames;
    // The playlist file the songs came from, for the messages of a song that does not open.
    std::string mListFile;
    bool mRandom = true;
    float mVolume = 1.f;
    // Fading in, or playing.
    System::Resource::CMusic* mCurrent = nullptr;
    // Fading out.
    System::Resource::CMusic* mPrevious = nullptr;
    // A permutation of the indexes of mSongs.
    std::vector<unsigned> mOrder;

private:
    // Whether the current song has reached the point where the next one takes over.
    bool SwitchDue();
    void PlayNextInOrder();
    void ShuffleOrder(std::vector<unsigned>& order);
    // The song at the index, opened the first time it is asked for.
    static System::Resource::CMusic* OpenSong(std::vector<System::Resource::CMusic*>& songs,
                                              std::vector<std::string>& names, const std::string& file, unsigned index);

    ISongControl* mControl;
    std::minstd_rand mShuffleRandom;
    bool mEnabled = true;
    // For songs no longer than a fade, or of unknown length, which hand over when they end: whether the current
    // song was seen playing since it started, and where it was at the last step (a looping song jumps back).
    bool mCurrentSeenPlaying = false;
    float mLastOffset = 0.f;
};

} // namespace Audio
