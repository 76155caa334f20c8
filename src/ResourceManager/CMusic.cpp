#include "ResourceManager/CMusic.h"

#include "Utils/DataPaths.h"

#include <algorithm>
#include <cstdlib>

namespace System::Resource {

namespace {

// The audio library's volume scale.
constexpr float MAX_VOLUME = 100.f;

} // namespace

bool CMusic::Load(std::map<std::string, std::string>& params)
{
    const std::string name = params["name"];
    bool opened = false;
    for (const std::string& path : DataPaths::Candidates(name))
        if ((opened = mMusic.openFromFile(path)))
            break;
    if (!opened)
        return false;

    if (params.find("volume") == params.end())
        params["volume"] = "100";
    const std::string& volume = params["volume"];
    char* end = nullptr;
    const float value = strtof(volume.c_str(), &end);
    // The library takes 0 to 100; the music player sets the real volume whenever it starts a song.
    if (end != volume.c_str())
        mMusic.setVolume(std::clamp(value * MAX_VOLUME, 0.f, MAX_VOLUME));

    mMusic.setLoop(params["loop"] == "true");
    return true;
}

} // namespace System::Resource
