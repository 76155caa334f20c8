/*
 * Console command handlers for music, sounds, screenshots, resource loading, the video mode and
 * particle counters. Each one checks its words first, then passes the work to a singleton such as
 * the resource manager, the audio manager or the game options. Handlers return nothing, so a usage
 * error or a failed lookup is told only as a console line. Playing and stopping look the resource
 * up by name and load nothing themselves. The one state kept here is the last captured thumbnail,
 * written by CommandCaptureScreen and read through GetGameThumbnail.
 */
#include "Commands/MediaCommands.h"

#include "Audio/CAudioManager.h"
#include "Audio/CPlayList.h"
#include "CGame.h"
#include "CGameOptions.h"
#include "Commands/VFSCommands.h"
#include "Console/CConsole.h"
#include "Logic/CLogic.h"
#include "Platform/CScreenImage.h"
#include "Platform/GameWindow.h"
#include "Rendering/Particles/CParticlePool.h"
#include "ResourceManager/CMusic.h"
#include "ResourceManager/CResourceManager.h"
#include "ResourceManager/CSound.h"
#include "Utils/CClock.h"
#include "Utils/FileUtils.h"
#include "Utils/StringUtils.h"

namespace {

const wchar_t* const LOAD_RESOURCE_USAGE = L"usage: load-resource <type> <name> <key1> <value1> <key2> <value2> ...";
const wchar_t* const SET_VIDEO_MODE_USAGE = L"usage: set-video-mode <width> <height> <fullscreen> <bpp>";
// Screenshots of one second numbered from here on; beyond the last one the last name is replaced.
constexpr int MAX_SCREENSHOTS_PER_SECOND = 1000;

using System::Resource::CResourceManager;
using ResourceLoader = uint64_t (CResourceManager::*)(CResourceManager::Params&, int);

// The kinds "load-resource" loads, by type word.
const struct
{
    const wchar_t* mType;
    // Called through a member pointer, so a loader added to the table must have exactly this
    // signature.
    ResourceLoader mLoad;
} RESOURCE_KINDS[] = {
    {L"image", &CResourceManager::LoadImage}, {L"map", &CResourceManager::LoadMap},
    {L"font", &CResourceManager::LoadFont},   {L"sound", &CResourceManager::LoadSound},
    {L"music", &CResourceManager::LoadMusic}, {L"atlas", &CResourceManager::LoadAtlas},
};

Platform::CScreenImage& Thumbnail()
{
    // Created at the first call and never deleted, so the reference handed out stays valid until
    // the process ends, even while other statics are being destroyed.
    static Platform::CScreenImage* thumbnail = new Platform::CScreenImage;
    return *thumbnail;
}

// The command word counts too: "music-play theme" has count 2 and the name at index 1. Both the
// count and the vector are tested because callers read words[1] straight afterwards; further words
// are ignored.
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
    // The command takes no position, so the sound is always played at (0, 0).
    Audio::CAudioManager::GetSingleton()->GetSoundPlayer().Play(sound, Vector2<float>(0.f, 0.f));
}

void CommandLoadPlaylist(unsigned long count, const std::vector<std::wstring>& words)
{
    if (!HasArgument(count, words)) {
        CConsole::GetSingleton()->Printf(L"usage: <filename>");
        return;
    }
    Audio::CPlayList list;
    // The player gets the list only when its names were loaded; otherwise its current playlist is
    // left alone.
    if (list.LoadNames(words[1]))
        Audio::CAudioManager::GetSingleton()->GetMusicPlayer().SetPlayList(list);
}

// Returns a reference to the shared image, not a copy: a later successful capture changes what the
// caller sees. Before the first capture it is a default-constructed image.
const Platform::CScreenImage& GetGameThumbnail()
{
    return Thumbnail();
}

// The first name has no number and the next ones count from 2: with "screenshotT.jpg" and
// "screenshotT-2.jpg" on disk the result is "screenshotT-3.jpg". The name ending in "-1000" is
// returned without testing whether it exists, which bounds the search.
std::string NextScreenshotName(const std::string& userDir, const std::string& timestamp)
{
    const std::string stem = userDir + "/screenshot" + timestamp;
    std::string name = stem + ".jpg";
    for (int n = 2; n <= MAX_SCREENSHOTS_PER_SECOND && FileUtils::IsFileExists(name); ++n)
        name = stem + "-" + std::to_string(n) + ".jpg";
    return name;
}

void CommandPrintScreen(unsigned long count, const std::vector<std::wstring>& words)
{
    CConsole* console = CConsole::GetSingleton();
    std::string name;
    // A name given by the user is used as it is, so an existing picture of that name is not
    // avoided; only the generated name looks for a free one.
    if (count >= 2 && words.size() >= 2) {
        if (!FileNameFromWord(words[1], name))
            return;
    } else {
        CClock::GetSingleton();
        name = NextScreenshotName(CGameOptions::GetSingleton()->GetUserDir(), CClock::GenerateTimestamp());
    }
    // A symbolic link named as the target would be replaced by the picture, as a map writer never does.
    const std::string refused = FileUtils::RefusedWriteTarget(name);
    if (!refused.empty()) {
        console->Printf(L"Unable to save screenshot: %ls (%ls)", StringUtils::ReinterpretFromUTF8(name).c_str(),
                        StringUtils::WidenBytes(refused).c_str());
        return;
    }
    Platform::CScreenImage image;
    // The short circuit matters: when the capture fails there is no picture, and SaveToFile must
    // not run. Both failures give the same message.
    if (!CGame::GetSingleton()->CaptureScreen(image) || !image.SaveToFile(name))
        console->Printf(L"Unable to save screenshot: %ls", StringUtils::ReinterpretFromUTF8(name).c_str());
}

void CommandCaptureScreen(unsigned long, const std::vector<std::wstring>&)
{
    Platform::CScreenImage image;
    // Without a window there is nothing to show; the previous thumbnail stays.
    if (CGame::GetSingleton()->CaptureScreen(image)) {
        // The image goes to two places, the copy behind GetGameThumbnail and the game logic; both
        // are set only after a successful capture, so they change together.
        Thumbnail() = image;
        // The next save's thumbnail.
        CLogic::GetSingleton()->SetGameThumbnail(image);
    }
}

void CommandLoadResource(unsigned long count, const std::vector<std::wstring>& words)
{
    CConsole* console = CConsole::GetSingleton();
    // The command, type and name make three words and each option adds two, so a valid count is
    // odd: 3, 5, 7 and so on. An even count means a key without its value. The size test covers
    // every index below.
    if (count < 3 || count % 2 == 0 || words.size() < count) {
        console->Printf(L"%ls", LOAD_RESOURCE_USAGE);
        return;
    }
    CResourceManager::Params params;
    std::string name;
    if (!FileNameFromWord(words[2], name))
        return;
    params["name"] = name;
    // With count 5 the loop runs once, for words 3 and 4. A repeated key keeps its last value, and
    // a key "name" replaces the name set above.
    for (unsigned long i = 3; i + 1 < count; i += 2) {
        std::string key, value;
        if (!FileNameFromWord(words[i], key) || !FileNameFromWord(words[i + 1], value))
            return;
        params[key] = value;
    }
    // The type is compared exactly, including case, and only after all words have been converted,
    // so a word that cannot be converted ends the command before an unknown type is reported.
    for (const auto& kind : RESOURCE_KINDS) {
        if (words[1] == kind.mType) {
            (CResourceManager::GetSingleton()->*kind.mLoad)(params, 0);
            return;
        }
    }
    console->Printf(L"Unknown resource type: %ls", words[1].c_str());
}

void CommandForceLoadAll(unsigned long, const std::vector<std::wstring>&)
{
    CResourceManager::GetSingleton()->ForceLoadAll(true);
}

void CommandSetVideoMode(unsigned long count, const std::vector<std::wstring>& words)
{
    CConsole* console = CConsole::GetSingleton();
    if (count < 5 || words.size() < 5) {
        console->Printf(L"%ls", SET_VIDEO_MODE_USAGE);
        return;
    }
    // A word that is not a number reads as 0, which no display offers, so the mode is refused.
    const unsigned width = StringUtils::Parse<unsigned>(words[1]);
    const unsigned height = StringUtils::Parse<unsigned>(words[2]);
    // Any number but 0 means fullscreen; a word that is no number gives a window.
    const bool fullscreen = StringUtils::Parse<int>(words[3]) != 0;
    const unsigned bpp = StringUtils::Parse<unsigned>(words[4]);
    // The options change only with the window: a refused mode stored there would be written by the next save
    // of the options and tried at every later start.
    if (!Platform::IsVideoModeSupported(width, height, bpp)) {
        console->Printf(L"Video mode %ux%u, %u bits per pixel, is not supported by the display; nothing changed", width,
                        height, bpp);
        return;
    }
    CGameOptions* options = CGameOptions::GetSingleton();
    // The order counts: the options must hold the new mode before the window is updated from them,
    // and saving comes last. The support test above ignores the fullscreen flag, so a windowed
    // size must also be a mode the display offers.
    options->SetVideoMode(width, height, bpp, fullscreen);
    options->UpdateWindow();
    options->SaveOptions();
}

void CommandParticlesInfo(unsigned long, const std::vector<std::wstring>&)
{
    const part::CParticlePool* pool = part::CParticlePool::GetSingleton();
    CConsole::GetSingleton()->Printf(
        L"Ilość cząsteczek: obecnie - %u, maksymalnie - %u\nilosc wywolan create - %u, ilosc wywołan release- %u",
        pool->mCurrent, pool->mPeak, pool->mCreated, pool->mReleased);
}
