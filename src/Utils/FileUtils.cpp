#include "Utils/FileUtils.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace FileUtils {

namespace {

// Opens the path for reading and reports its size when it is a regular file. O_NONBLOCK keeps a named pipe
// placed where a data file is expected from hanging the game on open.
bool StatReadableFile(const std::string& path, std::int64_t* size)
{
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st;
    const bool regular = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    close(fd);
    if (regular && size)
        *size = static_cast<std::int64_t>(st.st_size);
    return regular;
}

} // namespace

bool IsFileExists(const std::string& path)
{
    return StatReadableFile(path, nullptr);
}

std::int64_t GetFileSize(const std::string& path)
{
    std::int64_t size = 0;
    return StatReadableFile(path, &size) ? size : 0;
}

namespace {

// A buffer handed out as it is: grown only when the file grew while it was read.
struct SHandedBuffer
{
    std::unique_ptr<char[]> mData;
    size_t mSize = 0;
    size_t mCapacity = 0;

    char* data() { return mData.get(); }
    size_t size() const { return mSize; }
    void clear()
    {
        mData.reset();
        mSize = mCapacity = 0;
    }
    void resize(size_t size)
    {
        // Room for the zero byte past the end.
        if (size + 1 > mCapacity) {
            std::unique_ptr<char[]> grown(new char[size + 1]);
            if (mSize)
                memcpy(grown.get(), mData.get(), std::min(mSize, size));
            mData = std::move(grown);
            mCapacity = size + 1;
        }
        mSize = size;
    }
};

} // namespace

int OpenRegularFile(const std::string& path, std::int64_t* size, std::string* reason)
{
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        *reason = strerror(errno);
        return -1;
    }
    struct stat st;
    if (fstat(fd, &st) != 0) {
        *reason = strerror(errno);
        close(fd);
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        *reason = S_ISDIR(st.st_mode) ? "is a directory" : "is not a regular file";
        close(fd);
        return -1;
    }
    *size = static_cast<std::int64_t>(st.st_size);
    return fd;
}

namespace {

const char* const TOO_LARGE = "is larger than ";

std::string TooLarge(std::int64_t maxBytes)
{
    return TOO_LARGE + std::to_string(maxBytes) + " bytes";
}

// Reads the file into the buffer: the whole of it (refused when larger than maxBytes) or, when only the start is
// asked for, at most maxBytes of it.
template <class Buffer>
bool ReadInto(const std::string& path, std::int64_t maxBytes, bool startOnly, Buffer* bytes, std::string* error)
{
    bytes->clear();
    std::string reason;
    auto fail = [&](const std::string& why) {
        bytes->clear();
        if (error)
            *error = why;
        return false;
    };
    maxBytes = std::max<std::int64_t>(maxBytes, 0);
    std::int64_t seen = 0;
    const int fd = OpenRegularFile(path, &seen, &reason);
    if (fd < 0)
        return fail(reason);
    if (!startOnly && seen > maxBytes) {
        close(fd);
        return fail(TooLarge(maxBytes));
    }
    // One byte more than the size seen, so the end shows without growing the buffer; read to the end rather than
    // to that size (the file may have changed since), the cap still holding.
    const size_t limit = static_cast<size_t>(maxBytes) + (startOnly ? 0 : 1);
    bytes->resize(std::min<size_t>(static_cast<size_t>(seen) + 1, limit));
    size_t used = 0;
    while (used < limit) {
        if (used == bytes->size())
            bytes->resize(std::min<size_t>(used + 65536, limit));
        const ssize_t n = read(fd, bytes->data() + used, bytes->size() - used);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            const int saved = errno;
            close(fd);
            return fail(strerror(saved));
        }
        if (n == 0)
            break;
        used += static_cast<size_t>(n);
    }
    close(fd);
    if (!startOnly && static_cast<std::int64_t>(used) > maxBytes)
        return fail(TooLarge(maxBytes));
    bytes->resize(used);
    return true;
}

} // namespace

bool ReadRegularFile(const std::string& path, std::int64_t maxBytes, std::vector<char>* bytes, std::string* error)
{
    return ReadInto(path, maxBytes, false, bytes, error);
}

bool ReadRegularFile(const std::string& path, std::int64_t maxBytes, std::string* bytes, std::string* error)
{
    return ReadInto(path, maxBytes, false, bytes, error);
}

char* ReadRegularFileTerminated(const std::string& path, std::int64_t maxBytes, std::size_t* length, std::string* error)
{
    SHandedBuffer buffer;
    *length = 0;
    if (!ReadInto(path, maxBytes, false, &buffer, error))
        return nullptr;
    buffer.resize(buffer.size());
    if (!buffer.data())
        buffer.resize(0);
    buffer.data()[buffer.size()] = '\0';
    *length = buffer.size();
    return buffer.mData.release();
}

bool ReadRegularFileStart(const std::string& path, std::int64_t maxBytes, std::string* bytes, std::string* error)
{
    return ReadInto(path, maxBytes, true, bytes, error);
}

bool IsReadableWithin(const std::string& path, std::int64_t maxBytes, std::string* error)
{
    std::int64_t size = 0;
    std::string reason;
    const int fd = OpenRegularFile(path, &size, &reason);
    if (fd >= 0) {
        close(fd);
        if (size <= maxBytes)
            return true;
        reason = TooLarge(maxBytes);
    }
    if (error)
        *error = reason;
    return false;
}

bool IsMissingReason(const std::string& reason)
{
    return reason == strerror(ENOENT) || reason == strerror(ENOTDIR);
}

bool IsTooLargeReason(const std::string& reason)
{
    return reason.rfind(TOO_LARGE, 0) == 0;
}

std::string RefusedWriteTarget(const std::string& path)
{
    if (path.empty())
        return "no file is named";
    if (path.back() == '/')
        return "the path names a folder";
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::symlink_status(path, error);
    if (status.type() == std::filesystem::file_type::not_found)
        return std::string();
    if (error)
        return error.message();
    if (status.type() == std::filesystem::file_type::symlink)
        return "it is a symbolic link, which the game never replaces";
    if (status.type() == std::filesystem::file_type::directory)
        return "it is a folder";
    if (status.type() != std::filesystem::file_type::regular)
        return "it is not a regular file";
    return std::string();
}

} // namespace FileUtils
