#pragma once
// A sound resource: the decoded samples of one sound effect, read through the archive reader (mod directory,
// plain file, then "data.vfs"). The registry owns it; the sound player plays it from mBuffer and finds its
// description in "data/sounds/sounds-desc.xml" by mSoundName.

#include "ResourceManager/IResource.h"
#include "VFS/MemoryBudget.h"

#include <SFML/Audio/SoundBuffer.hpp>

namespace System::Resource {

class CSound : public IResource
{
public:
    std::string GetType() override { return "sf::Sound"; }
    bool Load(std::map<std::string, std::string>& params) override;
    void Drop() override { delete this; }

    sf::SoundBuffer mBuffer;
    // The sound player's clock when it last started this sound.
    float mLastPlayed = -6000.f;
    float mPeriod = 0.5f;
    std::string mSoundName;
    // The samples' part of the sounds' memory budget.
    IO::CBudgetShare mShare;
};

} // namespace System::Resource
