#include "Audio/CMusicPlayer.h"

#include "Audio/CPlayList.h"
#include "Audio/CSongControl.h"
#include "Platform/IGameLoop.h"

#include <cstdio>
#include <numeric>
#include <utility>

namespace Audio {

CMusicPlayer::CMusicPlayer() : mControl(CSongControl::GetShared()), mShuffleRandom(std::random_device{}())
{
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
    if (list.mSongs.empty())
        return;
    mSongs = list.mSongs;
    mRandom = list.mRandom;
    mOrder.resize(mSongs.size());
    std::iota(mOrder.begin(), mOrder.end(), 0u);
    if (mRandom)
        Shuffle();
    mPosition = 0;
    Play(mSongs[mOrder[0]]);
}

void CMusicPlayer::Play(System::Resource::CMusic* music)
{
    if (!music || !mEnabled)
        return;
    mCurrentSeenPlaying = false;
    mLastOffset = 0.f;
    if (music == mCurrent) {
        // Only restarted: made the previous song too, it would be stopped by the end of a running fade (or at
        // once by the next switch) and the music would fall silent.
        Start(music);
        return;
    }
    if (mPrevious)
        mControl->Stop(mPrevious);
    mPrevious = mCurrent;
    mCurrent = music;
    Start(music);
    if (mPrevious) {
        mFadeTime = FADE_TIME;
        mControl->SetVolume(music, 0.f);
    } else {
        mFadeTime = 0.f;
        mControl->SetVolume(music, MAX_VOLUME * mVolume);
    }
}

void CMusicPlayer::Start(System::Resource::CMusic* music)
{
    mStartHeld = mHeld;
    if (!mHeld)
        mControl->Restart(music);
}

void CMusicPlayer::Release()
{
    if (!mHeld)
        return;
    mHeld = false;
    if (mStartHeld && mCurrent && mEnabled)
        mControl->Restart(mCurrent);
    mStartHeld = false;
}

void CMusicPlayer::SetMusicVolume(float volume)
{
    mVolume = volume;
    if (mCurrent)
        mControl->SetVolume(mCurrent, MAX_VOLUME * volume);
}

void CMusicPlayer::Shuffle()
{
    for (size_t i = 1; i < mOrder.size(); ++i)
        std::swap(mOrder[i], mOrder[size_t(mShuffleRandom()) % (i + 1)]);
}

void CMusicPlayer::StopAll()
{
    if (mPrevious)
        mControl->Stop(mPrevious);
    if (mCurrent)
        mControl->Stop(mCurrent);
    mFadeTime = 0.f;
    mStartHeld = false;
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
    if (++mPosition >= mOrder.size()) {
        mPosition = 0;
        if (mRandom && mOrder.size() >= 2)
            Shuffle();
    }
    Play(mSongs[mOrder[mPosition]]);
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
