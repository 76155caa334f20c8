#include "Audio/CMusicPlayer.h"

#include "Audio/CPlayList.h"
#include "Audio/CSongControl.h"
#include "Platform/IGameLoop.h"
#include "Platform/StepOrder.h"

#include <cstdio>
#include <numeric>
#include <string>
#include <utility>

namespace Audio {

CMusicPlayer::CMusicPlayer() : mControl(CSongControl::GetShared()), mShuffleRandom(std::random_device{}())
{
    if (!StepOrder::ByRoot())
        IGameLoop::Get().AddFrameListener(this, EStepPriority::Audio);
    fprintf(stderr, "CMusicPlayer::CMusicPlayer()\n");
}

CMusicPlayer::~CMusicPlayer()
{
    fprintf(stderr, "CMusicPlayer::~CMusicPlayer()\n");
}

void CMusicPlayer::SetSongControl(ISongControl* control)
{
    mControl = control ? control : CSongControl::GetShared();
}

void CMusicPlayer::SetPlayList(const CPlayList& list)
{
    std::vector<System::Resource::CMusic*> songs = list.mSongs;
    std::vector<std::string> names(songs.size());
    songs.resize(songs.size() + list.mNames.size(), nullptr);
    names.insert(names.end(), list.mNames.begin(), list.mNames.end());
    if (songs.empty())
        return;
    std::vector<unsigned> order(songs.size());
    std::iota(order.begin(), order.end(), 0u);
    if (list.mRandom)
        ShuffleOrder(order);
    // A list of songs not opened yet starts with the first of its order that opens. When none does, the music
    // stays as it was, as it does for a list that holds no song.
    unsigned first = 0;
    while (first < order.size() && !OpenSong(songs, names, list.mFile, order[first]))
        ++first;
    if (first == order.size()) {
        CPlayList::TellNoSong(list.mFile);
        return;
    }
    mSongs = std::move(songs);
    mNames = std::move(names);
    mListFile = list.mFile;
    mRandom = list.mRandom;
    mOrder = std::move(order);
    mPosition = first;
    Play(mSongs[mOrder[mPosition]]);
}

System::Resource::CMusic* CMusicPlayer::OpenSong(std::vector<System::Resource::CMusic*>& songs,
                                                 std::vector<std::string>& names, const std::string& file,
                                                 unsigned index)
{
    if (!songs[index] && !names[index].empty()) {
        songs[index] = CPlayList::OpenSong(names[index], file);
        // Asked once: a song that does not open stays skipped.
        names[index].clear();
    }
    return songs[index];
}

void CMusicPlayer::Play(System::Resource::CMusic* music)
{
    if (!music || !mEnabled)
        return;
    mCurrentSeenPlaying = false;
    mLastOffset = 0.f;
    if (music == mCurrent) {
        // Restarted, and the previous song too, so that the next switch stops it at once. While a fade runs it is
        // only restarted: as the previous song it would be stopped by the fade's end, and the song fading out would
        // lose its place and play on for ever.
        if (mFadeTime <= 0.f)
            mPrevious = mCurrent;
        mControl->Restart(music);
        return;
    }
    if (mPrevious)
        mControl->Stop(mPrevious);
    mPrevious = mCurrent;
    mCurrent = music;
    mControl->Restart(music);
    if (mPrevious) {
        mFadeTime = FADE_TIME;
        mControl->SetVolume(music, 0.f);
    } else {
        mFadeTime = 0.f;
        mControl->SetVolume(music, MAX_VOLUME * mVolume);
    }
}

void CMusicPlayer::SetMusicVolume(float volume)
{
    mVolume = volume;
    if (mCurrent)
        mControl->SetVolume(mCurrent, MAX_VOLUME * volume);
}

void CMusicPlayer::Shuffle()
{
    ShuffleOrder(mOrder);
}

void CMusicPlayer::ShuffleOrder(std::vector<unsigned>& order)
{
    for (size_t i = 1; i < order.size(); ++i)
        std::swap(order[i], order[size_t(mShuffleRandom()) % (i + 1)]);
}

void CMusicPlayer::StopAll()
{
    if (mPrevious)
        mControl->Stop(mPrevious);
    if (mCurrent)
        mControl->Stop(mCurrent);
    mFadeTime = 0.f;
}

bool CMusicPlayer::SwitchDue()
{
    const float duration = mControl->GetDuration(mCurrent);
    const float offset = mControl->GetOffset(mCurrent);
    if (duration > FADE_TIME)
        // A remaining time that is not a number never switches.
        return duration - offset <= FADE_TIME;

    // A song no longer than a fade would be due from its first step, and one of unknown length always: these hand
    // over once, when they end (stop, or jump back to their start when looping).
    const bool playing = mControl->IsPlaying(mCurrent);
    const bool ended = mCurrentSeenPlaying && (!playing || offset < mLastOffset);
    mCurrentSeenPlaying = mCurrentSeenPlaying || playing;
    mLastOffset = offset;
    return ended;
}

void CMusicPlayer::PlayNextInOrder()
{
    // A song that does not open when its turn comes is skipped. The current song opened, so two rounds of the
    // order (a reshuffle between them) find one.
    for (size_t tries = 0; tries < 2 * mOrder.size(); ++tries) {
        if (++mPosition >= mOrder.size()) {
            mPosition = 0;
            if (mRandom && mOrder.size() >= 2)
                Shuffle();
        }
        if (System::Resource::CMusic* song = OpenSong(mSongs, mNames, mListFile, mOrder[mPosition])) {
            Play(song);
            return;
        }
    }
}

void CMusicPlayer::FrameStarted(float step)
{
    if (mCurrent && !mOrder.empty() && SwitchDue())
        PlayNextInOrder();

    if (mFadeTime > 0.f) {
        mFadeTime -= step;
        if (mFadeTime <= 0.f) {
            mFadeTime = 0.f;
            mControl->SetVolume(mCurrent, MAX_VOLUME * mVolume);
            if (mPrevious)
                mControl->Stop(mPrevious);
        } else {
            const float left = mFadeTime / FADE_TIME;
            if (mPrevious)
                mControl->SetVolume(mPrevious, left * MAX_VOLUME * mVolume);
            mControl->SetVolume(mCurrent, (1.f - left) * MAX_VOLUME * mVolume);
        }
    }
}

} // namespace Audio
