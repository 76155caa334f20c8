/*
 * Plays sound effects under limits on how many of a group may sound at once. The description file
 * is read once at construction into groups and per-path descriptions; Play looks a sound up there,
 * checks its groups and counts it in them. FrameStarted later frees ended sounds and takes them
 * off the same counts, so without its steps full groups would stay full.
 */
#include "Audio/CSoundPlayer.h"

#include "Platform/IGameLoop.h"
#include "Platform/IEngineSettings.h"
#include "Rendering/CCamera.h"
#include "ResourceManager/CSound.h"
#include "Utils/CXml.h"
#include "Utils/StringUtils.h"
#include "Platform/StepOrder.h"

#include <SFML/Audio/Sound.hpp>
#include <cmath>
#include <cstdio>

namespace Audio {

CSoundPlayer::CSoundPlayer() : CSoundPlayer(DESCRIPTION_FILE) {}

CSoundPlayer::CSoundPlayer(const std::string& descriptionFile)
{
    fprintf(stderr, "CSoundPlayer::CSoundPlayer()\n");
    if (!StepOrder::ByRoot())
        IGameLoop::Get().AddFrameListener(this, EStepPriority::Audio);
    // Must be the first group: GetSoundGroupId gives 0 for a name it does not find, so sounds
    // naming an unknown group share this one's limit.
    mGroups.push_back(SSoundGroup{EMPTY_GROUP, 0, EMPTY_GROUP_LIMIT});
    LoadDescriptions(descriptionFile);
}

CSoundPlayer::~CSoundPlayer()
{
    fprintf(stderr, "~CSoundPlayer::CSoundPlayer()\n");
    for (SSoundSource& source : mSources)
        delete source.mSound;
}

void CSoundPlayer::LoadDescriptions(const std::string& path)
{
    CXml xml(path, "root");
    if (!xml.GetRootNode())
        return;

    // Every group first, so that a sound may name a group defined further down.
    for (CXml::Node* node = xml.GetChild(nullptr, "group"); node; node = xml.GetSibl(node, "group"))
        mGroups.push_back(SSoundGroup{xml.GetString(node, "name"), 0, xml.GetInt(node, "playedSoundsLimit", 0)});

    std::vector<std::string> names;
    for (CXml::Node* node = xml.GetChild(nullptr, "sound"); node; node = xml.GetSibl(node, "sound")) {
        SSoundDesc desc;
        desc.mPath = xml.GetString(node, "path");
        StringUtils::Exclude(xml.GetString(node, "groups"), ' ', names);
        for (std::string& name : names) {
            // Exclude keeps the second of two adjacent spaces on the next name; it separates, it does not name.
            name.erase(0, name.find_first_not_of(' '));
            if (!name.empty())
                desc.mGroupIds.push_back(GetSoundGroupId(name));
        }
        mDescs[desc.mPath] = desc;
    }
}

int CSoundPlayer::GetSoundGroupId(const std::string& name) const
{
    for (size_t i = 0; i < mGroups.size(); ++i)
        if (mGroups[i].mName == name)
            return int(i);
    return 0;
}

void CSoundPlayer::Play(System::Resource::CSound* sound, Vector2<float> position)
{
    if (!sound || !mEnabled)
        return;
    auto found = mDescs.find(sound->mSoundName);
    if (found == mDescs.end())
        return;
    SSoundDesc* desc = &found->second;
    // One full group is enough to refuse the sound, and nothing is counted until all have passed.
    // With a limit of 2 the third sound is dropped; a limit of 0, also the default when the file
    // gives none, silences the group.
    for (int group : desc->mGroupIds)
        if (mGroups[group].mPlaying >= mGroups[group].mLimit)
            return;

    const bool stereo = IEngineSettings::Get().IsStereo();
    const Vector2<float> offset = position - CCamera::GetSingleton()->GetPositionInGame();

    auto* played = new sf::Sound(sound->mBuffer);
    played->setPitch(1.f);
    if (stereo) {
        played->setVolume(MAX_VOLUME * mVolume);
        played->setPosition(offset.x * STEREO_SCALE, offset.y * STEREO_SCALE, 0.f);
    } else {
        const Vector2<float> d = offset * DISTANCE_SCALE;
        // The added 1 avoids dividing by zero at the camera's position: scaled distance 0 gives
        // full volume, 3 gives a quarter.
        played->setVolume(MAX_VOLUME * mVolume / (std::sqrt(d.x * d.x + d.y * d.y) + 1.f));
    }
    played->play();
    sound->mLastPlayed = mTime;

    mSources.push_back(SSoundSource{played, desc});
    for (int group : desc->mGroupIds)
        ++mGroups[group].mPlaying;
}

void CSoundPlayer::StopAll()
{
    // Sources and group counts stay as they are; the next FrameStarted finds the sounds stopped
    // and clears both.
    for (SSoundSource& source : mSources)
        source.mSound->stop();
}

void CSoundPlayer::FrameStarted(float step)
{
    mTime += step;
    for (size_t i = 0; i < mSources.size();) {
        SSoundSource& source = mSources[i];
        if (source.mSound->getStatus() == sf::SoundSource::Playing) {
            ++i;
            continue;
        }
        for (int group : source.mDesc->mGroupIds)
            --mGroups[group].mPlaying;
        delete source.mSound;
        // The last source fills the gap and i stays put, so the moved one is examined next.
        source = mSources.back();
        mSources.pop_back();
    }
}

} // namespace Audio
