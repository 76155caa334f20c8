#include "ResourceManager/CMusic.h"

#include "Platform/IConsoleOutput.h"
#include "Platform/SoundSize.h"
#include "Utils/DataPaths.h"
#include "Utils/StringUtils.h"

#include <SFML/Audio/InputSoundFile.hpp>
#include <SFML/System/Err.hpp>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace System::Resource {

namespace {

// The audio library's volume scale.
constexpr float MAX_VOLUME = 100.f;

} // namespace

CSongStream::~CSongStream()
{
    if (mFile)
        std::fclose(mFile);
}

bool CSongStream::Open(const std::string& path)
{
    // Without waiting: a named pipe where a song is expected must not hang the game on open.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st;
    std::FILE* file = nullptr;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || fcntl(fd, F_SETFL, 0) != 0 || !(file = fdopen(fd, "rb"))) {
        close(fd);
        return false;
    }
    mFile = file;
    mSize = static_cast<sf::Int64>(st.st_size);
    char mark[OGG_MARK_SIZE] = {};
    mOgg = std::fread(mark, 1, sizeof(mark), mFile) == sizeof(mark) && std::memcmp(mark, "OggS", sizeof(mark)) == 0;
    std::rewind(mFile);
    return true;
}

sf::Int64 CSongStream::read(void* data, sf::Int64 size)
{
    // The library asks its readers in turn whether they take the file, the FLAC reader first, each after going
    // back to the start. Given an Ogg file, that reader searches all of it for a frame before it refuses it: a
    // whole decoding pass over the song. An Ogg file cannot be a FLAC one, so to that first look the file ends
    // after its Ogg mark, and its size says so too: that reader takes an empty read for the end only at the end,
    // and would ask again forever. (Were the readers asked in another order, the Ogg reader would refuse the
    // short file and the song would be opened again by its name.)
    if (Shortened())
        size = std::max<sf::Int64>(0, std::min<sf::Int64>(size, OGG_MARK_SIZE - tell()));
    if (size <= 0)
        return 0;
    return static_cast<sf::Int64>(std::fread(data, 1, static_cast<size_t>(size), mFile));
}

sf::Int64 CSongStream::seek(sf::Int64 position)
{
    if (mProbing && position == 0)
        ++mRewinds;
    if (std::fseek(mFile, static_cast<long>(position), SEEK_SET) != 0)
        return -1;
    return tell();
}

sf::Int64 CSongStream::tell()
{
    return static_cast<sf::Int64>(std::ftell(mFile));
}

bool CMusic::Load(std::map<std::string, std::string>& params)
{
    const std::string name = params["name"];
    bool opened = false;
    const std::string places[2] = {DataPaths::modDirectory.empty() ? std::string() : DataPaths::modDirectory + name,
                                   name};
    for (const std::string& path : places) {
        if (name.empty() || path.empty())
            continue;
        auto stream = std::make_unique<CSongStream>();
        if (!stream->Open(path))
            continue;
        // The song's rate and channels are checked before the library makes room for a second of it, through a
        // file of their own, so that the library's choice of a reader below goes as it always did.
        std::string refused;
        if (CSongStream header; header.Open(path)) {
            refused = Platform::RefusedSoundLayout(header);
            header.Restart();
            sf::InputSoundFile probe;
            std::streambuf* const messages = sf::err().rdbuf(nullptr);
            if (refused.empty() && probe.openFromStream(header))
                refused = Platform::RefusedSound(probe, false);
            sf::err().rdbuf(messages);
        }
        if (!refused.empty()) {
            IConsoleOutput::Get().Print(L"ERROR: the music " + StringUtils::WidenBytes(name) + L" is not loaded: " +
                                        StringUtils::WidenBytes(refused));
            return false;
        }
        CSongStream& file = *stream;
        mStreams.push_back(std::move(stream));
        // Quietly: a file the library refuses is opened once more by its name, so that the library's message
        // names it as it always did.
        std::streambuf* const messages = sf::err().rdbuf(nullptr);
        opened = mMusic.openFromStream(file);
        sf::err().rdbuf(messages);
        file.EndProbe();
        if (opened || (opened = mMusic.openFromFile(path)))
            break;
    }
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
