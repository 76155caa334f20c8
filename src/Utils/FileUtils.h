#pragma once
// File utilities: whether a data file exists and how large it is, asked before a file is read. Free functions
// with no state; called by the program entry (a mod's "mod-info.xml"), the XML reader (mod directory first), the
// archive reader, the map generator and the menus.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace FileUtils {

// True when the path names a regular file that can be opened for reading. A directory also opens for reading on
// Linux, so it is refused explicitly: a directory named like a data file must not pass for one.
bool IsFileExists(const std::string& path);

// The size in bytes of a regular readable file, or 0 when there is none. 64-bit: archives pass 2 GiB.
std::int64_t GetFileSize(const std::string& path);

// How large a file of each kind may be before it is read; a larger one is refused unread. Generous for what the
// game writes and ships: the largest picture or sound of the game is a few megabytes, and an archive member is
// bounded by the same figure (VFSReader::MAX_MEMBER_SIZE).
constexpr std::int64_t MAX_DATA_FILE_BYTES = std::int64_t{256} << 20;
// A text file of data the game reads line by line (an atlas, the animation list): the game's are a few hundred
// kilobytes at most.
constexpr std::int64_t MAX_TEXT_DATA_BYTES = std::int64_t{64} << 20;
// A save's thumbnail is a JPEG of a window of at most 4096 x 4096 pixels: a few megabytes, rarely more.
constexpr std::int64_t MAX_THUMBNAIL_BYTES = std::int64_t{64} << 20;

// Reads the whole of a regular file of at most maxBytes into *bytes. The file is opened without blocking (a named
// pipe in its place gives no wait) and anything but a regular file is refused, as is a file larger than the cap
// (a device such as /dev/zero would otherwise be read until memory runs out); the checks are made on the opened
// file, so nothing can be swapped in between. On failure *bytes is left empty and the reason, in the system's
// words where it has some, goes to *error when given.
bool ReadRegularFile(const std::string& path, std::int64_t maxBytes, std::vector<char>* bytes,
                     std::string* error = nullptr);
bool ReadRegularFile(const std::string& path, std::int64_t maxBytes, std::string* bytes, std::string* error = nullptr);

// The same, into one new buffer of the file's length and a zero byte past it, which the caller frees with
// delete[]: the bytes are read where they are handed out, with no second copy. Null (and *length 0) on failure.
char* ReadRegularFileTerminated(const std::string& path, std::int64_t maxBytes, std::size_t* length,
                                std::string* error = nullptr);

// At most the first maxBytes of a regular file, opened as above; a longer file is no failure (a save slot's first
// line, the head of a save).
bool ReadRegularFileStart(const std::string& path, std::int64_t maxBytes, std::string* bytes,
                          std::string* error = nullptr);

// Whether a failed read's reason says only that there is no file there (which callers need not report).
bool IsMissingReason(const std::string& reason);
// Whether it says the file was larger than the cap.
bool IsTooLargeReason(const std::string& reason);

// Opens the path for reading without waiting (a named pipe gives no wait) and answers the descriptor of a regular
// file, its size in *size, checked on the opened descriptor; the caller closes it. -1 with the reason in the
// system's words for anything else (missing, a folder, a pipe, a device).
int OpenRegularFile(const std::string& path, std::int64_t* size, std::string* reason);

// Whether the path holds a regular file of at most maxBytes that may be read later, asked of the opened file as
// above; the reason goes to *error when it does not.
bool IsReadableWithin(const std::string& path, std::int64_t maxBytes, std::string* error = nullptr);

// Why a file the player names may not be written at the path: it names a folder, a symbolic link (which the
// writer's rename would replace by a file) or anything else that is no regular file. Empty when it may be written
// (a regular file, or nothing yet).
std::string RefusedWriteTarget(const std::string& path);

} // namespace FileUtils
