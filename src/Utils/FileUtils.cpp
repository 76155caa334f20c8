#include "Utils/FileUtils.h"

#include <fcntl.h>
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

} // namespace FileUtils
