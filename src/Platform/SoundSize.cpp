/*
 * Vets a sound held in memory and decodes it into a buffer, with the checks ordered so that
 * nothing large is allocated early. DecodeSound walks the raw chunks before the library opens the
 * file, has RefusedSound judge the opened header, takes the budget share if one is given, and then
 * makes room for the samples. A refusal at one of these stages leaves its reason in refused; false
 * with refused empty means missing data or a failed read.
 */
#include "Platform/SoundSize.h"

#include "VFS/MemoryBudget.h"

#include <SFML/Audio/InputSoundFile.hpp>
#include <SFML/Audio/SoundBuffer.hpp>
#include <SFML/System/MemoryInputStream.hpp>

#include <cstring>
#include <vector>

namespace Platform {

// Walks the chunks of a WAV as the library's reader does (no padding between them) up to the first of its format
// and its samples.
std::string RefusedSoundLayout(sf::InputStream& stream)
{
    unsigned char bytes[12];
    if (stream.seek(0) != 0 || stream.read(bytes, 12) != 12 || std::memcmp(bytes, "RIFF", 4) != 0 ||
        std::memcmp(bytes + 8, "WAVE", 4) != 0)
        return std::string();
    for (;;) {
        if (stream.read(bytes, 8) != 8)
            return std::string();
        // The chunk's size counts from here, just past its eight-byte header.
        const sf::Int64 start = stream.tell();
        if (start < 0 || std::memcmp(bytes, "fmt ", 4) == 0)
            return std::string();
        if (std::memcmp(bytes, "data", 4) == 0)
            return "its samples come before their format";
        // Little-endian: bytes 16, 1, 0, 0 give 16 + 256 = 272. Widening to unsigned first keeps a
        // top byte of 128 or more from making the size negative.
        const std::uint32_t size = std::uint32_t(bytes[4]) | (std::uint32_t(bytes[5]) << 8) |
                                   (std::uint32_t(bytes[6]) << 16) | (std::uint32_t(bytes[7]) << 24);
        // The sum is made in 64 bits, so a size near 4 GB cannot wrap round to an earlier chunk.
        // An empty chunk still advances the walk by its header.
        if (stream.seek(start + size) < 0)
            return std::string();
    }
}

std::string RefusedSound(sf::InputSoundFile& file, bool whole)
{
    const unsigned channels = file.getChannelCount();
    if (channels == 0 || channels > MAX_SOUND_CHANNELS)
        return "it has " + std::to_string(channels) + " channels; a sound may have 1 to " +
               std::to_string(MAX_SOUND_CHANNELS);
    const unsigned rate = file.getSampleRate();
    if (rate == 0 || rate > MAX_SOUND_RATE)
        return "its rate is " + std::to_string(rate) + " samples a second; a sound may have 1 to " +
               std::to_string(MAX_SOUND_RATE);
    // A streamed sound passes here whatever its length.
    if (!whole)
        return std::string();
    const std::uint64_t samples = file.getSampleCount();
    if (samples > MAX_SOUND_SAMPLES)
        return "it is " + std::to_string(samples) + " samples long; a sound may be " +
               std::to_string(MAX_SOUND_SAMPLES) + " at most";
    return std::string();
}

bool DecodeSound(const void* data, std::size_t size, sf::SoundBuffer& buffer, std::string& refused,
                 System::IO::CBudgetShare* share)
{
    refused.clear();
    if (!data || size == 0)
        return false;
    sf::MemoryInputStream bytes;
    bytes.open(data, size);
    refused = RefusedSoundLayout(bytes);
    if (!refused.empty())
        return false;
    sf::InputSoundFile file;
    if (!file.openFromMemory(data, size))
        return false;
    refused = RefusedSound(file, true);
    // Uncompressed samples take a byte each at least: a WAV claiming more than its file holds is lying.
    const bool wav = size >= 12 && std::memcmp(data, "RIFF", 4) == 0 &&
                     std::memcmp(static_cast<const char*>(data) + 8, "WAVE", 4) == 0;
    if (refused.empty() && wav && file.getSampleCount() > size)
        refused = "its header claims " + std::to_string(file.getSampleCount()) + " samples in a file of " +
                  std::to_string(size) + " bytes";
    if (!refused.empty())
        return false;
    const std::uint64_t count = file.getSampleCount();
    // The count is at most MAX_SOUND_SAMPLES by now, so the product cannot overflow: 2,880,000
    // samples ask for 11,520,000 bytes.
    if (share && !share->Take(System::IO::CMemoryBudget::SOUNDS, count * HELD_SOUND_SAMPLE_BYTES)) {
        refused = System::IO::CMemoryBudget::Get().Refusal(System::IO::CMemoryBudget::SOUNDS,
                                                           count * HELD_SOUND_SAMPLE_BYTES);
        return false;
    }
    // The library's own way for a sound without samples, whatever it makes of one.
    if (count == 0)
        return buffer.loadFromMemory(data, size);
    std::vector<sf::Int16> samples(static_cast<std::size_t>(count));
    // A short read fails the whole sound before buffer is touched, so no partly filled samples
    // reach it.
    if (file.read(samples.data(), count) != count)
        return false;
    return buffer.loadFromSamples(samples.data(), count, file.getChannelCount(), file.getSampleRate());
}

} // namespace Platform
