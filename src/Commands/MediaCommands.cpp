#include "Commands/MediaCommands.h"

#include "Audio/CAudioManager.h"
#include "Audio/CPlayList.h"
#include "Console/CConsole.h"
#include "ResourceManager/CMusic.h"
#include "ResourceManager/CResourceManager.h"
#include "ResourceManager/CSound.h"
#include "Utils/StringUtils.h"

const CCommands::SCommandPair MediaCommands[] = {
    {L"play-music", "$MAN_PLAY_MUSIC", CommandPlayMusic},
    {L"stop-music", "$MAN_STOP_MUSIC", CommandStopMusic},
    {L"play-sound", "$MAN_PLAY_SOUND", CommandPlaySound},
    {L"load-playlist", "$MAN_LOAD_PLAYLIST", CommandLoadPlaylist},
    {nullptr, nullptr, nullptr},
};

namespace {

bool HasArgument(unsigned long count, const std::vector<std::wstring>& words)
{
    return count >= 2 && words.size() >= 2;
}

} // namespace

void CommandPlayMusic(unsigned long count, const std::vector<std::wstring>& words)
{
    if (!HasArgument(count, words)) {
        CConsole::GetSingleton()->Printf(L"usage: music-play <name>");
        return;
    }
    System::Resource::CMusic* music =
        System::Resource::CResourceManager::GetSingleton()->GetMusic(StringUtils::ConvertToString(words[1]));
    if (!music) {
        CConsole::GetSingleton()->Printf(L"failed to play music - %ls not found (is this resource loaded?)",
                                         words[1].c_str());
        return;
    }
    Audio::CAudioManager::GetSingleton()->GetMusicPlayer().Play(music);
}

void CommandStopMusic(unsigned long count, const std::vector<std::wstring>& words)
{
    if (!HasArgument(count, words)) {
        CConsole::GetSingleton()->Printf(L"usage: music-stop <name>");
        return;
    }
    System::Resource::CMusic* music =
        System::Resource::CResourceManager::GetSingleton()->GetMusic(StringUtils::ConvertToString(words[1]));
    if (!music) {
        CConsole::GetSingleton()->Printf(L"failed to stop music - %ls not found", words[1].c_str());
        return;
    }
    // The music player is not told: a playlist takes the stopped song up again only at its next switch.
    music->mMusic.stop();
}

void CommandPlaySound(unsigned long count, const std::vector<std::wstring>& words)
{
    if (!HasArgument(count, words)) {
        CConsole::GetSingleton()->Printf(L"usage: play-sound <filename>");
        return;
    }
    System::Resource::CSound* sound =
        System::Resource::CResourceManager::GetSingleton()->GetSound(StringUtils::ConvertToString(words[1]));
    if (!sound) {
        CConsole::GetSingleton()->Printf(L"failed to play sound - %ls not found", words[1].c_str());
        return;
    }
    Audio::CAudioManager::GetSingleton()->GetSoundPlayer().Play(sound, Vector2<float>(0.f, 0.f));
}

void CommandLoadPlaylist(unsigned long count, const std::vector<std::wstring>& words)
{
    if (!HasArgument(count, words)) {
        CConsole::GetSingleton()->Printf(L"usage: <filename>");
        return;
    }
    Audio::CPlayList list;
    if (list.Load(words[1]))
        Audio::CAudioManager::GetSingleton()->GetMusicPlayer().SetPlayList(list);
}
