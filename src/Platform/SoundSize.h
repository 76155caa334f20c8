#pragma once
// The length, rate and channels a sound file declares, checked before its samples are decoded. A sound of a mod
// (or any file the game is given) is outside input: a WAV of 108 bytes may claim a billion samples, and the audio
// library makes room for all of them before it reads one. The sound resources decode through DecodeSound, and
// the songs, which are streamed and so never held whole, have their rate and channels checked by RefusedSound.
//
// The header is read by the audio library's own readers (WAV, Ogg Vorbis and FLAC), which only parse it, so the
// figures checked are exactly those the decoder then goes by.

#include <cstddef>
#include <cstdint>
#include <string>

namespace System::IO {
class CBudgetShare;
} // namespace System::IO

namespace sf {
class InputSoundFile;
class InputStream;
class SoundBuffer;
} // namespace sf

namespace Platform {

// The most channels a sound may have: the most the audio library can play.
constexpr unsigned MAX_SOUND_CHANNELS = 8;
// The highest rate, in samples a second per channel: twice the highest any recording uses.
constexpr unsigned MAX_SOUND_RATE = 384000;
// The most samples (of all channels together) a sound held whole may have: thirty seconds of stereo at 48 kHz,
// more than any sound effect needs (the game's longest lasts a second); it takes 11 MB held. What lasts longer is
// music, which is streamed.
constexpr std::uint64_t MAX_SOUND_SAMPLES = 48000ull * 2 * 30;
// What a sound held whole takes a sample: two bytes in its buffer and two more in the audio device's copy.
constexpr std::uint64_t HELD_SOUND_SAMPLE_BYTES = 4;

// Why a sound file may not even be opened by the audio library: a WAV whose samples come before their format
// makes the library's WAV reader divide by a sample size of zero. Empty when it may be opened (or is no WAV). Reads
// from the start of the stream and leaves it anywhere.
std::string RefusedSoundLayout(sf::InputStream& stream);

// Why a sound opened in file may not be decoded: channels or rate out of bounds, or, for a sound held whole, more
// samples than MAX_SOUND_SAMPLES. Empty when it may be.
std::string RefusedSound(sf::InputSoundFile& file, bool whole);

// Decodes the sound file held in data into buffer once its layout and header pass RefusedSoundLayout and
// RefusedSound, and, for a WAV, whose
// samples take a byte each at least, claims no more samples than the file has bytes. With a share, the sound's
// held bytes are taken from the sounds' memory budget first, before anything is decoded. False when it does not
// pass (why, in refused) or when the audio library cannot read it (refused empty: the library has said why).
bool DecodeSound(const void* data, std::size_t size, sf::SoundBuffer& buffer, std::string& refused,
                 System::IO::CBudgetShare* share = nullptr);

} // namespace Platform
