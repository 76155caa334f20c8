/*
 * Each call goes straight to the song's own streamed music and keeps nothing here; the song is
 * used without a null check, so callers must pass a real one.
 */
#include "Audio/CSongControl.h"

#include "ResourceManager/CMusic.h"

namespace Audio {

CSongControl* CSongControl::GetShared()
{
    static CSongControl shared;
    return &shared;
}

void CSongControl::Restart(System::Resource::CMusic* song)
{
    // Stopping also rewinds, so a paused song starts from its beginning instead of resuming there.
    song->mMusic.stop();
    song->mMusic.play();
}

void CSongControl::Stop(System::Resource::CMusic* song)
{
    song->mMusic.stop();
}

void CSongControl::SetVolume(System::Resource::CMusic* song, float volume)
{
    song->mMusic.setVolume(volume);
}

float CSongControl::GetDuration(System::Resource::CMusic* song)
{
    return song->mMusic.getDuration().asSeconds();
}

float CSongControl::GetOffset(System::Resource::CMusic* song)
{
    return song->mMusic.getPlayingOffset().asSeconds();
}

bool CSongControl::IsPlaying(System::Resource::CMusic* song)
{
    return song->mMusic.getStatus() == sf::SoundSource::Playing;
}

} // namespace Audio
