#pragma once
// Operations that differ between desktop systems, in their Linux form.

#include <string>

namespace Platform {

// Sets the character type from the environment (falling back to C.UTF-8) so that wide text formats and prints
// whole, and keeps numbers in the "C" form (a dot as decimal separator) for reading and writing data.
void InitLocale();

// Keeps the memory a frame frees for the next one: by default glibc hands the top of the heap back to the kernel
// whenever it is freed, and the next frame then page-faults the same memory in again (the driver's drawing
// state alone is megabytes a frame), so frame time would depend on where the heap top lands. Call once at
// start, before the window exists.
void TuneAllocator();

// Makes a file-size limit (the shell's "ulimit -f") an ordinary write error: by default the system kills the
// process with SIGXFSZ when a write crosses the limit, so a save would end the game instead of failing like a
// full disk does (the old file kept, a message). Call once at start; forked children keep it.
void IgnoreFileSizeSignal();

// The home directory: $HOME, else the password database; empty when neither is known.
std::string GetHomeDir();

// The root of the per-user data: $XDG_DATA_HOME/BrannocGame, default ~/.local/share/BrannocGame.
std::string GetUserDataRoot();

// The program's own file as the system knows it (/proc/self/exe); empty when it cannot tell.
std::string GetExecutablePath();

// Whether the X server $DISPLAY names answers. The window library ends the whole program when it cannot reach one,
// so the game asks first and can say why it does not start. The first answer holds for the run.
bool CanOpenDisplay();

// Creates the directory with its parents; true when it exists afterwards.
bool CreateDirectoryIfNotExists(const std::string& path);

} // namespace Platform
