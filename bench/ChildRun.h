#pragma once
// Runs this benchmark program again in a child process with only one benchmark of it, for the measures that need a
// fresh game (the start-up, the editor's first entry), or another program to compare with. The child inherits the
// environment (the user directory), finds the write end of a pipe in an environment variable, writes its figures there
// as doubles and ends.

#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace ChildRun {

inline double Now()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Runs a program in a child whose output is silenced and reads count doubles from it; started (when given) is
// the moment just before the child was made, and cpu (when given) gets the processor time the child took, user
// and system, over its whole life. The child finds the write end of the pipe in the variable. False when the
// child did not write them all or failed.
inline bool RunProgram(const char* fdVariable, const char* path, char* const argv[], double* figures, size_t count,
                       double* started = nullptr, double* cpu = nullptr)
{
    int ends[2];
    if (pipe(ends) != 0)
        return false;
    if (started)
        *started = Now();
    const pid_t child = fork();
    if (child == 0) {
        close(ends[0]);
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, 1);
        dup2(quiet, 2);
        setenv(fdVariable, std::to_string(ends[1]).c_str(), 1);
        execv(path, argv);
        _exit(127);
    }
    close(ends[1]);
    const ssize_t size = static_cast<ssize_t>(count * sizeof(double));
    const bool read = ::read(ends[0], figures, static_cast<size_t>(size)) == size;
    close(ends[0]);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    if (cpu)
        *cpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
               static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
    return read && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Runs the benchmark named exactly so of this very program, as RunProgram runs a program.
inline bool Run(const char* fdVariable, const std::string& benchmark, double* figures, size_t count,
                double* started = nullptr, double* cpu = nullptr)
{
    std::string name = "brannoc_bench";
    std::string filter = "--benchmark_filter=^" + benchmark + "$";
    char* const argv[] = {name.data(), filter.data(), nullptr};
    return RunProgram(fdVariable, "/proc/self/exe", argv, figures, count, started, cpu);
}

// The child's side: writes the figures to the pipe named by the variable and ends the process at once.
[[noreturn]] inline void Report(const char* fdVariable, const double* figures, size_t count)
{
    const ssize_t size = static_cast<ssize_t>(count * sizeof(double));
    const ssize_t written = write(atoi(getenv(fdVariable)), figures, static_cast<size_t>(size));
    _exit(written == size ? 0 : 1);
}

} // namespace ChildRun
