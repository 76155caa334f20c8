// Fuzz target of the playlist reader ("load-playlist", the main menu's and the boss fights' lists): the bytes are
// a playlist file, read by CPlayList::Load and, when it gives songs, handed to the music player as the console
// command does, which then steps through its cross-fades. A song "song.wav" lies in the working directory for
// lists to name.

#include "Audio/CAudioManager.h"
#include "Audio/CPlayList.h"
#include "FuzzSupport.h"

#include <SFML/Audio/SoundBuffer.hpp>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr float STEP = 0.025f;
constexpr int STEPS = 8;

void WriteSong()
{
    static bool written = false;
    if (written)
        return;
    written = true;
    const std::vector<sf::Int16> samples(800, 0);
    sf::SoundBuffer buffer;
    if (!buffer.loadFromSamples(samples.data(), samples.size(), 1, 8000) ||
        !buffer.saveToFile(FuzzSupport::WorkDir() + "/song.wav")) {
        fprintf(stderr, "fuzz: cannot write the song\n");
        abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::HeadlessGame();
    WriteSong();
    const std::string path = FuzzSupport::WriteInput("list.xml", data, size);
    Audio::CPlayList list;
    if (!list.Load(FuzzSupport::Widen(path)))
        return 0;
    Audio::CMusicPlayer& player = Audio::CAudioManager::GetSingleton()->GetMusicPlayer();
    player.SetPlayList(list);
    for (int step = 0; step < STEPS; ++step)
        player.FrameStarted(STEP);
    player.StopAll();
    return 0;
}
