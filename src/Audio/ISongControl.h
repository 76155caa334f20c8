#pragma once
// What the music player does to a song: start it from the beginning, stop it, set its volume and read how far it
// has played. The music player holds one of these and calls nothing else of a song, so its play order and
// cross-fades can be run against a stand-in (the tests' scripted clock) instead of real streamed playback.
// CSongControl is the real one, over the audio library's streamed music; the player owns neither.

namespace System::Resource {
class CMusic;
}

namespace Audio {

class ISongControl
{
public:
    virtual ~ISongControl() = default;

    // Starts the song from its beginning, stopping it first when it plays.
    virtual void Restart(System::Resource::CMusic* song) = 0;
    virtual void Stop(System::Resource::CMusic* song) = 0;
    // On the audio library's scale, 0 to 100.
    virtual void SetVolume(System::Resource::CMusic* song, float volume) = 0;
    // Seconds; 0 when the length is unknown.
    virtual float GetDuration(System::Resource::CMusic* song) = 0;
    virtual float GetOffset(System::Resource::CMusic* song) = 0;
    virtual bool IsPlaying(System::Resource::CMusic* song) = 0;
};

} // namespace Audio
