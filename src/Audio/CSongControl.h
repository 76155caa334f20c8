#pragma once
// The music player's song operations over the audio library's streamed music (sf::Music of each music
// resource). Stateless; the music player uses one shared instance unless a test hands it a stand-in.

#include "Audio/ISongControl.h"

namespace Audio {

class CSongControl : public ISongControl
{
public:
    static CSongControl* GetShared();

    void Restart(System::Resource::CMusic* song) override;
    void Stop(System::Resource::CMusic* song) override;
    void SetVolume(System::Resource::CMusic* song, float volume) override;
    float GetDuration(System::Resource::CMusic* song) override;
    float GetOffset(System::Resource::CMusic* song) override;
    bool IsPlaying(System::Resource::CMusic* song) override;
};

} // namespace Audio
