#pragma once
// The one player of sound effects. A caller hands it a sound resource and the world position the sound comes
// from; the player checks the sound against "data/sounds/sounds-desc.xml" (a sound not listed there never plays,
// and each sound group caps how many of its sounds play at once), starts it placed in stereo or attenuated by its
// distance from the camera, and frees it at the first frame step after it has ended.
//
// Owned by value by Audio::CAudioManager and reached through it by the console, the interface, the player
// controller, actors, the effect manager and the cutscene player. A frame listener that steps in every pause.

#include "Platform/IFrameListener.h"
#include "Utils/Vector2.h"

#include <map>
#include <string>
#include <vector>

namespace sf {
class Sound;
}
namespace System::Resource {
class CSound;
}

namespace Audio {

struct SSoundGroup
{
    std::string mName;
    // Sounds of the group playing now.
    int mPlaying = 0;
    // The most that may play at once ("playedSoundsLimit").
    int mLimit = 0;
};

struct SSoundDesc
{
    // The name the sound resource was loaded under.
    std::string mPath;
    // Indexes into the player's groups; a group listed twice counts twice.
    std::vector<int> mGroupIds;
};

struct SSoundSource
{
    // Owned by the player.
    sf::Sound* mSound = nullptr;
    // Points into the player's descriptions, which never change after construction.
    SSoundDesc* mDesc = nullptr;
};

class CSoundPlayer : public IFrameListener
{
public:
    static constexpr const char* DESCRIPTION_FILE = "data/sounds/sounds-desc.xml";
    // The built-in group 0, for sounds whose group names no group defines.
    static constexpr const char* EMPTY_GROUP = "empty";
    static constexpr int EMPTY_GROUP_LIMIT = 10;
    // Full level on the audio library's scale.
    static constexpr float MAX_VOLUME = 100.f;
    // Tiles to audio-library units when placing a sound in stereo.
    static constexpr float STEREO_SCALE = 0.2f;
    // Tiles to attenuation distance without stereo: 1000 tiles halve the volume.
    static constexpr float DISTANCE_SCALE = 0.001f;

    CSoundPlayer();
    // Reads another description file (tests).
    explicit CSoundPlayer(const std::string& descriptionFile);
    ~CSoundPlayer() override;

    CSoundPlayer(const CSoundPlayer&) = delete;
    CSoundPlayer& operator=(const CSoundPlayer&) = delete;

    // Position in tiles, the unit of the camera position.
    void Play(System::Resource::CSound* sound, Vector2<float> position);
    int GetSoundGroupId(const std::string& name) const;
    // Stops every started sound; the next frame step collects them.
    void StopAll();

    // 0 to 1; the options set it.
    void SetVolume(float volume) { mVolume = volume; }
    float GetVolume() const { return mVolume; }
    // A disabled player plays nothing (no audio device).
    void SetEnabled(bool enabled) { mEnabled = enabled; }

    void FrameStarted(float step) override;
    bool FramesDuringPause(EPauseVariant) override { return true; }

    float mTime = 0.f;
    float mVolume = 1.f;
    std::vector<SSoundGroup> mGroups;
    std::vector<SSoundSource> mSources;
    std::map<std::string, SSoundDesc> mDescs;

private:
    void LoadDescriptions(const std::string& path);

    bool mEnabled = true;
};

} // namespace Audio
