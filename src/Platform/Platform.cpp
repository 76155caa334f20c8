#include "Platform/Platform.h"

#include <boost/filesystem.hpp>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <malloc.h>
#include <pwd.h>
#include <unistd.h>

// Last: the X headers define short macro names (None, Status, Bool).
#include <X11/Xlib.h>

namespace Platform {

void InitLocale()
{
    if (!setlocale(LC_CTYPE, "") || !std::string(setlocale(LC_CTYPE, nullptr)).ends_with("UTF-8"))
        if (!setlocale(LC_CTYPE, "C.UTF-8"))
            setlocale(LC_CTYPE, "");
    setlocale(LC_NUMERIC, "C");
}

void IgnoreFileSizeSignal()
{
    signal(SIGXFSZ, SIG_IGN);
}

void TuneAllocator()
{
    // Freed memory stays with the process up to this much; big blocks still come from the heap rather than
    // their own mappings, which are returned (and re-faulted) on every free.
    constexpr int TRIM_THRESHOLD = 256 << 20;
    constexpr int MMAP_THRESHOLD = 32 << 20;
    mallopt(M_TRIM_THRESHOLD, TRIM_THRESHOLD);
    mallopt(M_MMAP_THRESHOLD, MMAP_THRESHOLD);
}

std::string GetHomeDir()
{
    if (const char* home = getenv("HOME"); home && *home)
        return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir)
        return pw->pw_dir;
    return std::string();
}

std::string GetUserDataRoot()
{
    if (const char* xdg = getenv("XDG_DATA_HOME"); xdg && *xdg == '/')
        return std::string(xdg) + "/BrannocGame";
    return GetHomeDir() + "/.local/share/BrannocGame";
}

std::string GetExecutablePath()
{
    boost::system::error_code ec;
    const boost::filesystem::path self = boost::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : self.string();
}

bool CreateDirectoryIfNotExists(const std::string& path)
{
    boost::system::error_code ec;
    boost::filesystem::create_directories(path, ec);
    return boost::filesystem::is_directory(path, ec);
}

bool CanOpenDisplay()
{
    // The connection stays open for the rest of the run: an X server whose last client leaves resets itself, and
    // the window's own connection, made a moment later, would then fail now and then on a server of its own
    // (a fresh virtual display, a kiosk session without a window manager).
    static Display* const display = XOpenDisplay(nullptr);
    return display != nullptr;
}

} // namespace Platform
