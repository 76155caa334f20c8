#pragma once
// The one place the game's window is made. CGameOptions::UpdateWindow hands it the configured video settings
// (at start-up, and again when the player changes them); the size is checked here first, because a size from a
// user's or a mod's "config.xml" reaches the X server and the driver as it is: a side of 0, one past the
// driver's limits or one larger than the display's modes in full screen crashes or blocks in window creation.
// The caller owns the window it gets. The calls the game's loop makes on its window are here too, so that the
// game layer above needs no window library header.

#include <string>
#include <utility>
#include <vector>

namespace sf {
class RenderWindow;
}

namespace Platform {

struct Event;

// The largest side of a window; textures and the driver's buffers stop there.
constexpr unsigned MAX_WINDOW_SIDE = 16384;
// What an unusable size falls back to: a window, as on a first run without full screen.
constexpr unsigned DEFAULT_WINDOW_WIDTH = 800;
constexpr unsigned DEFAULT_WINDOW_HEIGHT = 600;

struct SWindowSettings
{
    unsigned mWidth = DEFAULT_WINDOW_WIDTH;
    unsigned mHeight = DEFAULT_WINDOW_HEIGHT;
    unsigned mBpp = 32;
    bool mFullscreen = false;
    bool mVSync = true;
    std::wstring mTitle;
    // Set by CreateGameWindow when the window was made smaller than asked, to fit the display.
    bool mCutToDisplay = false;
};

// True for a size the window may take: 1 to MAX_WINDOW_SIDE on each side and, in full screen, no wider and no
// taller than the largest of the display's modes (when it lists any).
bool IsWindowSizeUsable(unsigned width, unsigned height, bool fullscreen,
                        const std::vector<std::pair<unsigned, unsigned>>& modes);

// True when the display lists the mode (size and bits per pixel) among its full-screen modes; false without a
// display.
bool IsVideoModeSupported(unsigned width, unsigned height, unsigned bitsPerPixel);

// The display's full-screen modes; none without a display.
std::vector<std::pair<unsigned, unsigned>> GetFullscreenModes();

// A window's size made to fit the display (desktopWidth by desktopHeight): a side larger than the display's is cut
// to it (a window larger than the screen costs its whole picture in memory for nothing). Whether a side was cut; a
// display of no size cuts nothing.
bool FitWindowToDisplay(unsigned& width, unsigned& height, unsigned desktopWidth, unsigned desktopHeight);

// Checks the settings' size against the display, replacing an unusable one by the default window with a
// message, and makes the window. The settings come back as the window was made.
sf::RenderWindow* CreateGameWindow(SWindowSettings& settings);

// Closes and deletes a window made by CreateGameWindow; null is ignored.
void DestroyGameWindow(sf::RenderWindow* window);
void HideMouseCursor(sf::RenderWindow& window);
void SetWindowVSync(sf::RenderWindow& window, bool vsync);
bool IsWindowOpen(const sf::RenderWindow& window);
void CloseWindow(sf::RenderWindow& window);
// The next event of the window's queue that translates into one of ours; false once the queue holds none.
bool PollWindowEvent(sf::RenderWindow& window, Event& event);
// Makes the window's context current and clears the picture to the clear colour.
void BeginWindowFrame(sf::RenderWindow& window);
// Shows what was drawn since BeginWindowFrame.
void DisplayWindowFrame(sf::RenderWindow& window);
// Frames are cleared to transparent black; set once the window's context exists.
void SetTransparentBlackClear();

} // namespace Platform
