// The yardstick of the game's start-up: the least a program on the same libraries does before its first frame.
// It opens a window of the game's default size with the game's context settings, opens the audio device (the
// window library's audio module makes the OpenAL context when its first sound source is made), clears the window,
// shows that one frame and waits until it is drawn. The start-up benchmark runs it and the game in the same run.
// It reports, as the game's child does, the moments it began and ended as two doubles written to the descriptor
// named by the variable BRANNOC_BENCH_STARTUP_FD; without one it prints them.

#include <SFML/Audio/Sound.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/OpenGL.hpp>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <unistd.h>

namespace {

double Now()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

} // namespace

int main(int argc, char** argv)
{
    const double begun = Now();
    const unsigned width = argc > 2 ? static_cast<unsigned>(atoi(argv[1])) : 1024;
    const unsigned height = argc > 2 ? static_cast<unsigned>(atoi(argv[2])) : 768;
    sf::RenderWindow window(sf::VideoMode(width, height, 32), "Brannoc", sf::Style::Titlebar | sf::Style::Close,
                            sf::ContextSettings(24, 8, 0));
    window.setVerticalSyncEnabled(false);
    const sf::Sound sound;
    window.clear();
    window.display();
    glFinish();
    const double times[] = {begun, Now()};
    if (const char* fd = getenv("BRANNOC_BENCH_STARTUP_FD")) {
        const ssize_t size = static_cast<ssize_t>(sizeof(times));
        _exit(write(atoi(fd), times, sizeof(times)) == size ? 0 : 1);
    }
    printf("%.1f ms\n", (times[1] - times[0]) * 1e3);
    return 0;
}
