/*
 * Turns video settings into a window that can be made, and wraps the calls the loop makes on it.
 * Creation first rejects unusable sizes, then shrinks a windowed size to the desktop, and writes
 * each change back into the settings so that they describe the real window. In a frame, events are
 * polled through the translation layer, BeginWindowFrame makes the context current and clears it,
 * and DisplayWindowFrame shows the result.
 */
#include "Platform/GameWindow.h"
#include "Platform/EventTranslation.h"

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/OpenGL.hpp>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace Platform {

namespace {
constexpr unsigned DEPTH_BITS = 24;
constexpr unsigned STENCIL_BITS = 8;
} // namespace

// The widest and the tallest mode are looked up separately, so with modes 1920x1080 and 1280x1200
// a size of 1920x1200 passes although no single mode has it. Without a list only the side limits
// count.
bool IsWindowSizeUsable(unsigned width, unsigned height, bool fullscreen,
                        const std::vector<std::pair<unsigned, unsigned>>& modes)
{
    if (width < 1 || height < 1 || width > MAX_WINDOW_SIDE || height > MAX_WINDOW_SIDE)
        return false;
    if (!fullscreen || modes.empty())
        return true;
    unsigned widest = 0;
    unsigned tallest = 0;
    for (const auto& [w, h] : modes) {
        widest = std::max(widest, w);
        tallest = std::max(tallest, h);
    }
    return width <= widest && height <= tallest;
}

// The colour depth is dropped, so one size can appear several times. The DISPLAY test comes first
// for the same reason as in IsVideoModeSupported.
std::vector<std::pair<unsigned, unsigned>> GetFullscreenModes()
{
    std::vector<std::pair<unsigned, unsigned>> modes;
    if (const char* display = getenv("DISPLAY"); display && *display)
        for (const sf::VideoMode& mode : sf::VideoMode::getFullscreenModes())
            modes.emplace_back(mode.width, mode.height);
    return modes;
}

bool IsVideoModeSupported(unsigned width, unsigned height, unsigned bitsPerPixel)
{
    // Without a display the window library aborts when asked for its modes.
    if (const char* display = getenv("DISPLAY"); !display || !*display)
        return false;
    return sf::VideoMode(width, height, bitsPerPixel).isValid();
}

// Each side is cut on its own and proportions are not kept: 2560x900 on a 1920x1080 display
// becomes 1920x900.
bool FitWindowToDisplay(unsigned& width, unsigned& height, unsigned desktopWidth, unsigned desktopHeight)
{
    if (desktopWidth == 0 || desktopHeight == 0)
        return false;
    // Must be worked out before the sides are overwritten below.
    const bool cut = width > desktopWidth || height > desktopHeight;
    width = std::min(width, desktopWidth);
    height = std::min(height, desktopHeight);
    return cut;
}

sf::RenderWindow* CreateGameWindow(SWindowSettings& settings)
{
    const std::vector<std::pair<unsigned, unsigned>> modes =
        settings.mFullscreen ? GetFullscreenModes() : std::vector<std::pair<unsigned, unsigned>>();
    if (!IsWindowSizeUsable(settings.mWidth, settings.mHeight, settings.mFullscreen, modes)) {
        // The size as the file had it: -1 reads back as -1, not as 4294967295.
        fprintf(stderr, "WARNING: window size %dx%d%s cannot be used (each side 1 to %u%s); using %ux%u in a window\n",
                static_cast<int>(settings.mWidth), static_cast<int>(settings.mHeight),
                settings.mFullscreen ? " in full screen" : "", MAX_WINDOW_SIDE,
                settings.mFullscreen ? ", no larger than the display" : "", DEFAULT_WINDOW_WIDTH,
                DEFAULT_WINDOW_HEIGHT);
        settings.mWidth = DEFAULT_WINDOW_WIDTH;
        settings.mHeight = DEFAULT_WINDOW_HEIGHT;
        // Leaving full screen here sends the default size through the fitting below as well, so it
        // is also cut on a display smaller than 800x600.
        settings.mFullscreen = false;
    }
    if (!settings.mFullscreen) {
        const sf::VideoMode desktop = sf::VideoMode::getDesktopMode();
        // Keeps the requested size for the warning, since the fitting overwrites the settings.
        const unsigned width = settings.mWidth, height = settings.mHeight;
        settings.mCutToDisplay = FitWindowToDisplay(settings.mWidth, settings.mHeight, desktop.width, desktop.height);
        if (settings.mCutToDisplay)
            fprintf(stderr, "WARNING: window size %ux%u is larger than the display (%ux%u); using %ux%u\n", width,
                    height, desktop.width, desktop.height, settings.mWidth, settings.mHeight);
    }
    // Resize is left out of the style, so the player cannot drag the window to another size.
    const sf::Uint32 style = settings.mFullscreen ? sf::Style::Fullscreen : sf::Style::Titlebar | sf::Style::Close;
    auto* window =
        new sf::RenderWindow(sf::VideoMode(settings.mWidth, settings.mHeight, settings.mBpp),
                             sf::String(settings.mTitle), style, sf::ContextSettings(DEPTH_BITS, STENCIL_BITS, 0));
    window->setVerticalSyncEnabled(settings.mVSync);
    return window;
}

// The pointer is taken by value, so the caller's copy dangles afterwards and must be dropped.
void DestroyGameWindow(sf::RenderWindow* window)
{
    if (!window)
        return;
    window->close();
    delete window;
}

void HideMouseCursor(sf::RenderWindow& window)
{
    window.setMouseCursorVisible(false);
}

void SetWindowVSync(sf::RenderWindow& window, bool vsync)
{
    window.setVerticalSyncEnabled(vsync);
}

bool IsWindowOpen(const sf::RenderWindow& window)
{
    return window.isOpen();
}

void CloseWindow(sf::RenderWindow& window)
{
    window.close();
}

// Skips events that do not translate, so false means the queue is empty and a caller can loop
// until then. With a touch event ahead of a key press, one call returns the key press. After false
// the record holds nothing to use.
bool PollWindowEvent(sf::RenderWindow& window, Event& event)
{
    sf::Event raw;
    while (window.pollEvent(raw))
        if (TranslateEvent(raw, event))
            return true;
    return false;
}

void BeginWindowFrame(sf::RenderWindow& window)
{
    // OpenGL calls act on the current context, so this must come before the clear. Only colour is
    // cleared; depth and stencil keep their contents.
    window.setActive(true);
    glClear(GL_COLOR_BUFFER_BIT);
}

void DisplayWindowFrame(sf::RenderWindow& window)
{
    window.display();
}

// The clear colour belongs to the context that is current at this call, and BeginWindowFrame's
// clear uses it from then on. A newly made window has a new context and needs it set again.
void SetTransparentBlackClear()
{
    glClearColor(0.f, 0.f, 0.f, 0.f);
}

} // namespace Platform
