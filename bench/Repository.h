#pragma once
// Finds the repository (the game's data) for the benchmarks that run over it. The compiler's name of a source
// file is relative to the build tree when the build rewrites paths (ccache's base directory does), so a relative
// name is taken from the program's own folder, the top of the build tree; an absolute one as it stands.

#include <cstdio>
#include <string>
#include <unistd.h>

namespace Repository {

// The repository that holds the given source file of bench/ (pass __FILE__).
inline std::string Root(const char* sourceFile)
{
    std::string file = sourceFile;
    if (file.empty() || file[0] != '/') {
        char exe[4096];
        const ssize_t length = readlink("/proc/self/exe", exe, sizeof(exe) - 1);
        std::string dir = length > 0 ? std::string(exe, size_t(length)) : std::string(".");
        dir = dir.substr(0, dir.rfind('/'));
        file = dir + "/" + file;
    }
    file = file.substr(0, file.rfind('/'));
    return file.substr(0, file.rfind('/'));
}

// Makes the repository the working directory, where the game finds "data/".
inline void Enter(const char* sourceFile)
{
    if (chdir(Root(sourceFile).c_str()) != 0)
        perror("chdir");
}

} // namespace Repository
