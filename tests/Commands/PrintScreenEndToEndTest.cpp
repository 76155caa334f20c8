// "print-screen" in the real game under Xvfb: the JPEG it writes shows what the X server shows of the window.

#include "TestSupport.h"
#include "UnknownCommands.h"

#include <SFML/Graphics/Image.hpp>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <boost/filesystem.hpp>
#include <csignal>
#include <cstdlib>
#include <unistd.h>

namespace {

namespace fs = boost::filesystem;

// The game stays until the test writes data/console/stop.console: it looks for it every tenth of a second.
const char* const WAIT_FOR_STOP = "exec stop ignore_warnings\n[\ndelay 0.1\nexec wait-for-stop\n]\n";

// True while the process runs; a finished one that nobody has reaped yet (a zombie) has ended.
bool IsRunning(pid_t pid)
{
    if (pid <= 0 || kill(pid, 0) != 0)
        return false;
    const std::string stat = TestSupport::ReadFile("/proc/" + std::to_string(pid) + "/stat");
    const size_t close = stat.rfind(')');
    return close == std::string::npos || close + 2 >= stat.size() || stat[close + 2] != 'Z';
}

std::vector<std::string> Screenshots(const std::string& userDir)
{
    std::vector<std::string> shots;
    boost::system::error_code error;
    for (fs::directory_iterator it(userDir, error), end; !error && it != end; it.increment(error)) {
        const std::string leaf = it->path().filename().string();
        if (leaf.rfind("screenshot", 0) == 0 && it->path().extension() == ".jpg")
            shots.push_back(it->path().string());
    }
    std::sort(shots.begin(), shots.end());
    return shots;
}

Window FindWindow(Display* display, Window window, const char* title)
{
    char* name = nullptr;
    if (XFetchName(display, window, &name) && name) {
        const bool found = std::string(name) == title;
        XFree(name);
        if (found)
            return window;
    }
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (XQueryTree(display, window, &root, &parent, &children, &count)) {
        for (unsigned i = 0; i < count && !found; ++i)
            found = FindWindow(display, children[i], title);
        if (children)
            XFree(children);
    }
    return found;
}

// What the screen shows of the game window, as the X server of the given display has it; the server admits the
// holders of its authority file.
sf::Image GrabWindow(const std::string& displayName, const std::string& authority, const char* title)
{
    sf::Image image;
    const char* outer = getenv("XAUTHORITY");
    const std::string saved = outer ? outer : "";
    setenv("XAUTHORITY", authority.c_str(), 1);
    Display* display = XOpenDisplay(displayName.c_str());
    if (outer)
        setenv("XAUTHORITY", saved.c_str(), 1);
    else
        unsetenv("XAUTHORITY");
    if (!display)
        return image;
    const Window root = DefaultRootWindow(display);
    if (const Window window = FindWindow(display, root, title)) {
        XWindowAttributes attributes;
        XGetWindowAttributes(display, window, &attributes);
        int x = 0, y = 0;
        Window child = 0;
        XTranslateCoordinates(display, window, root, 0, 0, &x, &y, &child);
        if (XImage* grab = XGetImage(display, root, x, y, static_cast<unsigned>(attributes.width),
                                     static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap)) {
            image.create(static_cast<unsigned>(grab->width), static_cast<unsigned>(grab->height));
            for (int py = 0; py < grab->height; ++py)
                for (int px = 0; px < grab->width; ++px) {
                    const unsigned long pixel = XGetPixel(grab, px, py);
                    image.setPixel(static_cast<unsigned>(px), static_cast<unsigned>(py),
                                   sf::Color(static_cast<sf::Uint8>((pixel >> 16) & 0xFF),
                                             static_cast<sf::Uint8>((pixel >> 8) & 0xFF),
                                             static_cast<sf::Uint8>(pixel & 0xFF)));
                }
            XDestroyImage(grab);
        }
    }
    XCloseDisplay(display);
    return image;
}

TEST(PrintScreenEndToEndTest, TheScreenshotShowsWhatTheScreenShows)
{
    const TestSupport::GameDir game;
    const std::string home = TestSupport::MakeTempDir();
    const std::string userDir = home + "/BrannocGame";
    TestSupport::WriteFile(game.mPath + "/data/console/startup.console",
                           "[\ndelay 0.5\nprint-screen\nprint-screen\n]\nexec wait-for-stop\n");
    TestSupport::WriteFile(game.mPath + "/data/console/wait-for-stop.console", WAIT_FOR_STOP);
    // The game gets an X server of its own: other tests show windows of their own at the same time, and one of
    // them could lie over the game's.
    const std::string command = "cd '" + game.mPath + "' && XDG_DATA_HOME='" + home + "' xvfb-run -a -f '" + home +
                                "/Xauthority' -s '-screen 0 1280x1024x24' sh -c 'echo $DISPLAY >\"$0/display\"; "
                                "exec \"$1\"' '" +
                                home + "' '" + BRANNOC_EXE + "' </dev/null >'" + home + "/out.txt' 2>&1 & echo $! >'" +
                                home + "/pid'";
    ASSERT_EQ(system(command.c_str()), 0);
    const pid_t pid = static_cast<pid_t>(std::stol("0" + TestSupport::ReadFile(home + "/pid")));

    // Generous limits: a sanitizer build on a busy machine takes many seconds to show its first frames.
    std::vector<std::string> shots;
    for (int attempt = 0; attempt < 500 && shots.size() < 2; ++attempt) {
        usleep(100000);
        shots = Screenshots(userDir);
    }
    // The files are complete once renamed into place; the screen still shows the same menu.
    std::string display = TestSupport::ReadFile(home + "/display");
    display.erase(display.find_last_not_of(" \n") + 1);
    const sf::Image screen = GrabWindow(display, home + "/Xauthority", "Brannoc");
    TestSupport::WriteFile(game.mPath + "/data/console/stop.console", "quit\n");
    for (int attempt = 0; attempt < 500 && IsRunning(pid); ++attempt)
        usleep(100000);
    const bool ended = pid > 0 && !IsRunning(pid);
    if (!ended && pid > 0)
        kill(pid, SIGKILL);
    EXPECT_TRUE(ended) << TestSupport::ReadFile(home + "/out.txt");
    TestSupport::CheckNoUnknownCommand(TestSupport::ReadFile(home + "/out.txt"), command);

    // Two shots within a second do not overwrite each other.
    ASSERT_EQ(shots.size(), 2u) << TestSupport::ReadFile(home + "/out.txt");
    const std::string jpeg = TestSupport::ReadFile(shots[0]);
    ASSERT_GE(jpeg.size(), 3u);
    EXPECT_EQ(jpeg.substr(0, 3), "\xFF\xD8\xFF") << "a JPEG file";

    sf::Image shot;
    ASSERT_TRUE(shot.loadFromFile(shots[0]));
    ASSERT_GT(screen.getSize().x, 0u);
    ASSERT_EQ(shot.getSize(), screen.getSize());
    // JPEG is lossy: the pictures agree closely on average, and the picture is not one flat colour.
    double difference = 0.;
    sf::Color first = shot.getPixel(0, 0);
    bool varied = false;
    const sf::Vector2u size = shot.getSize();
    for (unsigned y = 0; y < size.y; y += 2)
        for (unsigned x = 0; x < size.x; x += 2) {
            const sf::Color a = shot.getPixel(x, y);
            const sf::Color b = screen.getPixel(x, y);
            difference += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
            varied = varied || a != first;
        }
    difference /= 3. * (size.x / 2) * (size.y / 2);
    EXPECT_LT(difference, 6.) << "mean difference per channel";
    EXPECT_TRUE(varied);
    fs::remove_all(home);
}

} // namespace
