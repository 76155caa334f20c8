#include "Audio/CAudioManager.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <SFML/Audio/SoundBuffer.hpp>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace Audio {

namespace {

// Also for exits that do not pass the singleton clean-up (tests, exit()): handlers registered now run before
// the audio library tears itself down.
void SilenceAtExit()
{
    if (CAudioManager::msSingleton)
        CAudioManager::msSingleton->Cleanup();
}

// The opening started ahead of the manager, and the resource that holds the device it opened.
std::thread gOpeningAhead;
std::unique_ptr<sf::SoundBuffer> gHeldAhead;

} // namespace

void CAudioManager::OpenDeviceAhead()
{
    if (msSingleton || gOpeningAhead.joinable() || gHeldAhead)
        return;
    // The audio library makes its device under a lock of its own: a resource made on the main thread meanwhile
    // waits for this one, and then shares the device.
    gOpeningAhead = std::thread([] { gHeldAhead = std::make_unique<sf::SoundBuffer>(); });
}

void CAudioManager::FinishOpeningAhead()
{
    if (gOpeningAhead.joinable())
        gOpeningAhead.join();
}

CAudioManager::CAudioManager()
{
    FinishOpeningAhead();
    if (gHeldAhead)
        mDeviceHolder = std::move(gHeldAhead);
    fprintf(stderr, "CAudioManager::CAudioManager()\n");
    const ALchar* state = alGetString(alGetError());
    fprintf(stderr, "OpenAL initialize: %s\n", state ? state : "(unknown)");
    mDeviceAvailable = alcGetCurrentContext() != nullptr;
    if (!mDeviceAvailable) {
        // Without a device every playing sound or song makes the audio library report failed calls on each
        // poll, many thousand times a second: the game runs silent instead.
        fprintf(stderr, "WARNING: no audio device could be opened; the game runs without sound\n");
        mSoundPlayer.SetEnabled(false);
        mMusicPlayer.SetEnabled(false);
    }
    std::atexit(SilenceAtExit);
}

CAudioManager::~CAudioManager() = default;

void CAudioManager::Cleanup()
{
    mMusicPlayer.StopAll();
    mSoundPlayer.StopAll();
    mDeviceHolder.reset();
}

} // namespace Audio
