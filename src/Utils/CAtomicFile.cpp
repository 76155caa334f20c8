#include "Utils/CAtomicFile.h"

#include <boost/filesystem.hpp>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Writes are gathered up to this size before they reach the system.
constexpr size_t BUFFER_SIZE = 64 * 1024;
// Names tried for the finished file before its rename; only a crowd of leftovers takes them all.
constexpr int MAX_NAME_ATTEMPTS = 100;
// What stands between the final name and the writer's process id in a temporary file's name.
const char* const TEMPORARY_MARK = ".tmp-";
// The files the game wrote through this class before its temporary names were hidden ("game0.save.18122-3").
// Such a name is only ever passed over by listings of data, never removed: a player's dated copy
// ("config.xml.2024-01") looks just the same.
const char* const EARLIER_KINDS[] = {".save", ".jpg", ".xml", ".console", ".vfs", "first_game"};

std::string DirectoryOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool WriteAll(int fd, const char* data, size_t size)
{
    while (size > 0) {
        const ssize_t written = write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (written == 0) {
            errno = ENOSPC;
            return false;
        }
        data += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

// The rename is only durable once the directory entry is on disk. File systems that cannot sync a directory
// say so with EINVAL; that is no failure of the write.
bool SyncDirectory(const std::string& dir)
{
    const int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = fsync(fd) == 0 || errno == EINVAL;
    const int saved = errno;
    close(fd);
    errno = saved;
    return synced;
}

// Digits, then '-', then letters or digits to the end: what follows the mark. The digits are the process id.
bool ReadOwner(const std::string& text, size_t at, bool digitsOnly, long* pid)
{
    const size_t dash = text.find('-', at);
    if (dash == std::string::npos || dash == at || dash + 1 == text.size() || dash - at > 9)
        return false;
    for (size_t i = at; i < dash; ++i)
        if (!isdigit(static_cast<unsigned char>(text[i])))
            return false;
    for (size_t i = dash + 1; i < text.size(); ++i)
        if (digitsOnly ? !isdigit(static_cast<unsigned char>(text[i])) : !isalnum(static_cast<unsigned char>(text[i])))
            return false;
    if (pid)
        *pid = strtol(text.c_str() + at, nullptr, 10);
    return true;
}

bool EndsWith(const std::string& text, size_t end, const char* suffix)
{
    const size_t length = strlen(suffix);
    return end >= length && text.compare(end - length, length, suffix) == 0;
}

// Whether the process that named a temporary file is gone, or the file is older than any write lasts.
bool IsStale(const boost::filesystem::path& path, long pid)
{
    const bool running = pid == static_cast<long>(getpid()) || kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
    if (!running)
        return true;
    struct stat status;
    return lstat(path.c_str(), &status) == 0 && time(nullptr) - status.st_mtime > CAtomicFile::STALE_SECONDS;
}

} // namespace

CAtomicFile::~CAtomicFile()
{
    Abandon();
}

bool CAtomicFile::Open(const std::string& path)
{
    Abandon();
    mPath = path;
    mError.clear();
    mFailed = false;
    mBuffer.clear();
    mUnnamed = false;
    // A file without a name first: a write cut short by a crash or a kill then leaves nothing behind, and the
    // file is named only once it is complete. Where the file system has no unnamed files (or /proc is missing,
    // through which one is named), a named temporary file stands in.
    if (access("/proc/self/fd", X_OK) == 0) {
        const int fd = open(DirectoryOf(path).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
        if (fd >= 0) {
            mFd = fd;
            mUnnamed = true;
            return true;
        }
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
            return Fail("create");
    }
    std::string pattern = TemporaryPath("XXXXXX");
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0)
        return Fail("create");
    mFd = fd;
    mTempPath = name.data();
    // mkstemp makes the file private; give it the permissions an ordinary new file would have.
    const mode_t mask = umask(0);
    umask(mask);
    if (fchmod(mFd, 0666 & ~mask) != 0)
        return Fail("create");
    return true;
}

bool CAtomicFile::Write(const void* data, size_t size)
{
    if (mFd < 0 || mFailed)
        return false;
    mBuffer.append(static_cast<const char*>(data), size);
    return mBuffer.size() < BUFFER_SIZE || Flush();
}

bool CAtomicFile::Seek(long long offset)
{
    if (mFd < 0 || mFailed || !Flush())
        return false;
    if (lseek(mFd, static_cast<off_t>(offset), SEEK_SET) < 0)
        return Fail("seek in");
    return true;
}

bool CAtomicFile::Flush()
{
    if (mFailed)
        return false;
    if (!WriteAll(mFd, mBuffer.data(), mBuffer.size()))
        return Fail("write");
    mBuffer.clear();
    return true;
}

bool CAtomicFile::Commit()
{
    if (mFd < 0 || mFailed)
        return false;
    if (!Flush())
        return false;
    if (fsync(mFd) != 0)
        return Fail("sync");
    if (mUnnamed && !GiveTemporaryName())
        return false;
    const int fd = mFd;
    mFd = -1;
    if (close(fd) != 0) {
        const int saved = errno;
        unlink(mTempPath.c_str());
        errno = saved;
        mFailed = true;
        mError = std::string("cannot close ") + mTempPath + ": " + strerror(errno);
        return false;
    }
    if (rename(mTempPath.c_str(), mPath.c_str()) != 0) {
        const int saved = errno;
        unlink(mTempPath.c_str());
        mFailed = true;
        mError = "cannot rename " + mTempPath + " to " + mPath + ": " + strerror(saved);
        return false;
    }
    mTempPath.clear();
    if (!SyncDirectory(DirectoryOf(mPath))) {
        // The new file is in place; only its durability across a power cut is in doubt.
        mError = "cannot sync the directory of " + mPath + ": " + strerror(errno);
        return false;
    }
    return true;
}

bool CAtomicFile::GiveTemporaryName()
{
    static unsigned counter = 0;
    const std::string source = "/proc/self/fd/" + std::to_string(mFd);
    for (int attempt = 0; attempt < MAX_NAME_ATTEMPTS; ++attempt) {
        const std::string candidate = TemporaryPath(std::to_string(counter++));
        if (linkat(AT_FDCWD, source.c_str(), AT_FDCWD, candidate.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            mTempPath = candidate;
            return true;
        }
        if (errno != EEXIST)
            return Fail("name the new file of");
    }
    errno = EEXIST;
    return Fail("name the new file of");
}

std::string CAtomicFile::TemporaryPath(const std::string& suffix) const
{
    const size_t slash = mPath.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : mPath.substr(0, slash + 1);
    const std::string leaf = slash == std::string::npos ? mPath : mPath.substr(slash + 1);
    return folder + "." + leaf + TEMPORARY_MARK + std::to_string(getpid()) + "-" + suffix;
}

bool CAtomicFile::IsTemporaryName(const std::string& leaf, long* pid)
{
    const size_t mark = leaf.rfind(TEMPORARY_MARK);
    // ".<name>.tmp-<pid>-<n>", <n> being a counter or mkstemp's letters.
    return leaf.size() > 1 && leaf[0] == '.' && mark != std::string::npos && mark > 1 &&
           ReadOwner(leaf, mark + strlen(TEMPORARY_MARK), false, pid);
}

bool CAtomicFile::IsEarlierTemporaryName(const std::string& leaf)
{
    // "<name>.<pid>-<n>", from the versions that named them so.
    const size_t dot = leaf.rfind('.');
    if (dot == std::string::npos || dot == 0 || !ReadOwner(leaf, dot + 1, true, nullptr))
        return false;
    for (const char* kind : EARLIER_KINDS)
        if (EndsWith(leaf, dot, kind))
            return true;
    return false;
}

std::vector<std::string> CAtomicFile::RemoveStaleTemporaries(const std::string& folder, bool subFolders)
{
    namespace fs = boost::filesystem;
    std::vector<std::string> removed;
    std::vector<fs::path> folders{fs::path(folder)};
    while (!folders.empty()) {
        const fs::path current = folders.back();
        folders.pop_back();
        boost::system::error_code error;
        std::vector<fs::path> stale;
        for (fs::directory_iterator entry(current, error), end; !error && entry != end; entry.increment(error)) {
            boost::system::error_code ignored;
            // Links are never followed: a link to a parent would make the walk endless, and a link is no
            // temporary file of ours.
            const fs::file_status status = fs::symlink_status(entry->path(), ignored);
            long pid = 0;
            if (fs::is_directory(status)) {
                if (subFolders)
                    folders.push_back(entry->path());
            } else if (fs::is_regular_file(status) && IsTemporaryName(entry->path().filename().string(), &pid) &&
                       IsStale(entry->path(), pid)) {
                stale.push_back(entry->path());
            }
        }
        for (const fs::path& path : stale) {
            boost::system::error_code failed;
            if (fs::remove(path, failed) && !failed)
                removed.push_back(path.string());
        }
    }
    return removed;
}

void CAtomicFile::Abandon()
{
    if (mFd >= 0) {
        close(mFd);
        mFd = -1;
    }
    if (!mTempPath.empty()) {
        unlink(mTempPath.c_str());
        mTempPath.clear();
    }
    mBuffer.clear();
}

bool CAtomicFile::Fail(const char* step)
{
    const int saved = errno;
    mError = std::string("cannot ") + step + " " + (mTempPath.empty() ? mPath : mTempPath) + ": " + strerror(saved);
    mFailed = true;
    Abandon();
    return false;
}

bool CAtomicFile::WriteWholeFile(const std::string& path, const std::string& contents, std::string* error)
{
    CAtomicFile file;
    const bool written = file.Open(path) && file.Write(contents) && file.Commit();
    if (!written && error)
        *error = file.GetError();
    return written;
}
