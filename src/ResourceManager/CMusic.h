#pragma once
// A music resource: a song opened for streaming from disk (mod directory first, then the plain path). The
// registry owns it; the music player starts, stops and sets the volume of mMusic, which the audio library
// streams on its own thread while it plays.

#include "ResourceManager/IResource.h"

#include <SFML/Audio/Music.hpp>

namespace System::Resource {

class CMusic : public IResource
{
public:
    std::string GetType() override { return "sf::Music"; }
    bool Load(std::map<std::string, std::string>& params) override;
    void Drop() override { delete this; }

    sf::Music mMusic;
};

} // namespace System::Resource
