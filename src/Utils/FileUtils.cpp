#include "Utils/FileUtils.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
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

bool ReadRegularFile(const std::string& path, std::int64_t maxBytes, std::vector<char>* bytes, std::string* error)
{
    bytes->clear();
    auto fail = [&](const std::string& reason) {
        bytes->clear();
        if (error)
            *error = reason;
        return false;
    };
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return fail(strerror(errno));
    struct stat st;
    if (fstat(fd, &st) != 0) {
        const int saved = errno;
        close(fd);
        return fail(strerror(saved));
    }
    if (!S_ISREG(st.st_mode)) {
        close(fd);
        return fail(S_ISDIR(st.st_mode) ? "is a directory" : "is not a regular file");
    }
    const std::string tooLarge = "is larger than " + std::to_string(maxBytes) + " bytes";
    if (st.st_size > maxBytes) {
        close(fd);
        return fail(tooLarge);
    }
    // Read to the end rather than to the size seen: the file may have changed since; the cap still holds.
    bytes->resize(static_cast<size_t>(st.st_size));
    size_t used = 0;
    while (true) {
        if (used == bytes->size()) {
            if (static_cast<std::int64_t>(used) >= maxBytes + 1) {
                close(fd);
                return fail(tooLarge);
            }
            bytes->resize(std::min<size_t>(used + 4096, static_cast<size_t>(maxBytes) + 1));
        }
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
    if (static_cast<std::int64_t>(used) > maxBytes)
        return fail(tooLarge);
    bytes->resize(used);
    return true;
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
