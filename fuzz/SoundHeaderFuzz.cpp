// Fuzz target of the sound header check: the bytes are a sound file (WAV, Ogg Vorbis or FLAC), decoded as the game
// decodes a sound resource. A header that lies about its length, rate or channels must be refused before the
// audio library makes room for the samples it claims (the fuzzer's allocation limit catches one that is not), and
// what does decode stays within the bounds the check sets.
//
// The audio device stays open for the whole run (FuzzSupport::KeepAudioDeviceOpen), as for the game's own sounds:
// opened and closed with the buffer of each input, it cost far more than the decoding fuzzed.

#include "FuzzSupport.h"
#include "Platform/SoundSize.h"

#include <SFML/Audio/SoundBuffer.hpp>
#include <SFML/System/Err.hpp>

#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static std::streambuf* const quiet = sf::err().rdbuf(nullptr);
    (void)quiet;
    FuzzSupport::KeepAudioDeviceOpen();
    sf::SoundBuffer buffer;
    std::string refused;
    if (!Platform::DecodeSound(data, size, buffer, refused))
        return 0;
    if (buffer.getSampleCount() > Platform::MAX_SOUND_SAMPLES || buffer.getChannelCount() == 0 ||
        buffer.getChannelCount() > Platform::MAX_SOUND_CHANNELS || buffer.getSampleRate() > Platform::MAX_SOUND_RATE) {
        fprintf(stderr, "fuzz: a sound of %llu samples, %u channels at %u decoded\n",
                static_cast<unsigned long long>(buffer.getSampleCount()), buffer.getChannelCount(),
                buffer.getSampleRate());
        abort();
    }
    return 0;
}
