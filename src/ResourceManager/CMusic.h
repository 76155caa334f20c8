#pragma once
// A music resource: a song opened for streaming from disk (mod directory first, then the plain path). The
// registry owns it; the music player starts, stops and sets the volume of mMusic, which the audio library
// streams on its own thread while it plays.

#include "ResourceManager/IResource.h"

#include <SFML/Audio/Music.hpp>
#include <SFML/System/InputStream.hpp>

#include <cstdio>
#include <memory>
#include <vector>

namespace System::Resource {

// A song file opened once: the audio library reads it to choose its reader and then streams it from the same
// open file.
class CSongStream : public sf::InputStream
{
public:
    CSongStream() = default;
    CSongStream(const CSongStream&) = delete;
    CSongStream& operator=(const CSongStream&) = delete;
    ~CSongStream() override;

    // Opens a regular file that can be read; false (and nothing open) otherwise.
    bool Open(const std::string& path);
    // The library has chosen its reader: from now on the whole file is read every time.
    void EndProbe() { mProbing = false; }
    // Back to the start, for the library to choose its reader as if the file had just been opened.
    void Restart()
    {
        std::rewind(mFile);
        mProbing = true;
        mRewinds = 0;
    }

    sf::Int64 read(void* data, sf::Int64 size) override;
    sf::Int64 seek(sf::Int64 position) override;
    sf::Int64 tell() override;
    sf::Int64 getSize() override { return Shortened() ? OGG_MARK_SIZE : mSize; }

    // The length of the Ogg mark that opens an Ogg file.
    static constexpr sf::Int64 OGG_MARK_SIZE = 4;

private:
    // While the first reader looks at an Ogg file, the file seems to end after its mark.
    bool Shortened() const { return mProbing && mOgg && mRewinds == 1; }

    std::FILE* mFile = nullptr;
    sf::Int64 mSize = 0;
    bool mOgg = false;
    bool mProbing = true;
    // How many times the library went back to the start while choosing its reader.
    int mRewinds = 0;
};

class CMusic : public IResource
{
public:
    std::string GetType() override { return "sf::Music"; }
    bool Load(std::map<std::string, std::string>& params) override;
    void Drop() override { delete this; }

private:
    // Every file the song was opened from: the library's reader may keep a file it failed to open and reads it
    // again when the song is stopped, so each lives as long as the song (and so is declared before it).
    std::vector<std::unique_ptr<CSongStream>> mStreams;

public:
    sf::Music mMusic;
};

} // namespace System::Resource
