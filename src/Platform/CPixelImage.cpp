#include "Platform/CPixelImage.h"
#include "Platform/PictureSize.h"

#include "Utils/DataPaths.h"
#include "VFS/VFSReader.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/System/Err.hpp>

#include <algorithm>
#include <boost/filesystem.hpp>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <csignal>
#include <fcntl.h>
#include <sstream>
#include <unistd.h>

namespace Platform {

namespace {

// The start of the temporary name of an image being written: the prefix, the writer's process id, "-", a number,
// and the final extension. The dot hides it from the save slots and from a plain listing.
const char* const TEMPORARY_PREFIX = ".screen-";

// The extensions the image writer knows, in lower case.
const char* const KNOWN_EXTENSIONS[] = {".jpg", ".jpeg", ".png", ".bmp", ".tga"};

std::string LowerExtension(const std::string& path)
{
    const size_t slash = path.rfind('/');
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return std::string();
    std::string extension = path.substr(dot);
    for (char& c : extension)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return extension;
}

// Flushes a finished file to the disk; the writer closed it already.
bool SyncFile(const std::string& path)
{
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = fsync(fd) == 0;
    close(fd);
    return synced;
}

void SetError(std::string* error, const std::string& text)
{
    if (error)
        *error = text;
}

// Whether a name is exactly what SaveImageAtomically names its temporary file: the prefix, the writer's process
// id, "-", a number and a known extension in lower case. The process id goes to *pid. Any other name, however
// alike (".screen-shot.jpg", ".screen-1.jpg"), may be the player's.
bool IsImageTemporaryName(const std::string& name, long* pid)
{
    const size_t prefixLength = std::strlen(TEMPORARY_PREFIX);
    const size_t dot = name.rfind('.');
    if (name.compare(0, prefixLength, TEMPORARY_PREFIX) != 0 || dot == std::string::npos || dot < prefixLength ||
        std::find_if(std::begin(KNOWN_EXTENSIONS), std::end(KNOWN_EXTENSIONS), [&](const char* known) {
            return name.compare(dot, std::string::npos, known) == 0;
        }) == std::end(KNOWN_EXTENSIONS))
        return false;
    const std::string owner = name.substr(prefixLength, dot - prefixLength);
    const size_t dash = owner.find('-');
    const auto digits = [&](size_t from, size_t to) {
        return to > from && std::all_of(owner.begin() + static_cast<long>(from), owner.begin() + static_cast<long>(to),
                                        [](char c) { return c >= '0' && c <= '9'; });
    };
    // A process id has at most nine digits here, so it is read without overflow.
    if (dash == std::string::npos || dash > 9 || !digits(0, dash) || !digits(dash + 1, owner.size()))
        return false;
    *pid = std::strtol(owner.c_str(), nullptr, 10);
    return *pid > 0;
}

} // namespace

CPixelImage::CPixelImage(unsigned width, unsigned height, SPixel fill)
    : mWidth(width), mHeight(height), mPixels(size_t(width) * height, fill)
{
}

bool CPixelImage::Load(const std::string& name, std::string* why)
{
    *this = CPixelImage();
    System::IO::VFSReader* reader = System::IO::VFSReader::GetSingleton();
    if (why && DataPaths::Candidates(name).empty() && !reader->IsInVFS(name)) {
        *why = "there is no such file";
        return false;
    }
    System::IO::VFSFile file = reader->GetFile(name);
    if (!file.mData) {
        SetError(why, "it cannot be read");
        return false;
    }
    const std::string refused = file.mLength > 0 ? RefusedPicture(file.mData, size_t(file.mLength)) : std::string();
    if (!refused.empty()) {
        delete[] file.mData;
        if (why)
            *why = refused;
        else
            fprintf(stderr, "ERROR: the picture %s is not loaded: %s\n", name.c_str(), refused.c_str());
        return false;
    }
    sf::Image image;
    // Asked for the reason, the decoder's own complaint is kept for it instead of printed.
    std::ostringstream decoderSays;
    std::streambuf* const errors = why ? sf::err().rdbuf(decoderSays.rdbuf()) : nullptr;
    const bool decoded = file.mLength > 0 && image.loadFromMemory(file.mData, size_t(file.mLength));
    if (why)
        sf::err().rdbuf(errors);
    delete[] file.mData;
    if (!decoded || image.getSize().x == 0 || image.getSize().y == 0) {
        if (why) {
            std::string said = decoderSays.str();
            const size_t reason = said.find("Reason: ");
            said = reason == std::string::npos ? std::string() : said.substr(reason + 8);
            while (!said.empty() && (said.back() == '\n' || said.back() == ' '))
                said.pop_back();
            *why = said.empty() ? "it is no picture" : "it is no picture (" + said + ")";
        }
        return false;
    }
    mWidth = image.getSize().x;
    mHeight = image.getSize().y;
    mPixels.resize(size_t(mWidth) * mHeight);
    std::memcpy(mPixels.data(), image.getPixelsPtr(), mPixels.size() * 4);
    return true;
}

bool CPixelImage::Save(const std::string& path, std::string* error) const
{
    static_assert(sizeof(SPixel) == 4, "pixels are handed to the image writer as RGBA bytes");
    if (IsEmpty()) {
        SetError(error, "empty image");
        return false;
    }
    sf::Image image;
    image.create(mWidth, mHeight, reinterpret_cast<const sf::Uint8*>(mPixels.data()));
    return SaveImageAtomically(image, path, error);
}

bool SaveImageAtomically(const sf::Image& image, const std::string& path, std::string* error)
{
    const std::string extension = LowerExtension(path);
    if (std::find(std::begin(KNOWN_EXTENSIONS), std::end(KNOWN_EXTENSIONS), extension) == std::end(KNOWN_EXTENSIONS)) {
        SetError(error, "no image format for the extension \"" + extension + "\"");
        return false;
    }
    if (image.getSize().x == 0 || image.getSize().y == 0) {
        SetError(error, "empty image");
        return false;
    }
    // The writer picks the format from the extension, so the temporary name keeps it.
    const size_t slash = path.rfind('/');
    const std::string directory = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const std::string temporary = directory + TEMPORARY_PREFIX + std::to_string(getpid()) + "-" +
                                  std::to_string(reinterpret_cast<uintptr_t>(&image)) + extension;
    errno = 0;
    if (!image.saveToFile(temporary)) {
        SetError(error, errno ? std::strerror(errno) : "the image writer failed");
        std::remove(temporary.c_str());
        return false;
    }
    if (!SyncFile(temporary) || std::rename(temporary.c_str(), path.c_str()) != 0) {
        SetError(error, std::strerror(errno));
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

int RemoveStaleImageTemporaries(const std::string& directory)
{
    namespace fs = boost::filesystem;
    int removed = 0;
    boost::system::error_code error;
    std::vector<fs::path> stale;
    for (fs::directory_iterator entry(directory, error), end; !error && entry != end; entry.increment(error)) {
        long pid = 0;
        if (!IsImageTemporaryName(entry->path().filename().string(), &pid))
            continue;
        // A writer still running (another game at the same time) keeps its file.
        if (pid == getpid() || kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM)
            continue;
        boost::system::error_code status;
        if (fs::is_regular_file(fs::symlink_status(entry->path(), status)))
            stale.push_back(entry->path());
    }
    for (const fs::path& path : stale) {
        boost::system::error_code failed;
        if (fs::remove(path, failed) && !failed) {
            fprintf(stderr, "removed %s, left by an image write that was cut short\n", path.string().c_str());
            ++removed;
        }
    }
    return removed;
}

} // namespace Platform
