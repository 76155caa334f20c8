#pragma once
// Screenshots for the drawing tests: one frame of everything the drawable manager holds, drawn over black on a
// real window under Xvfb, read back and kept in the test temporary directory for a look by eye.

#include <SFML/Graphics/Image.hpp>

#include <string>

namespace sf {
class RenderWindow;
}

namespace TestSupport {

// Draws a frame on the window (the loop's window when null), shows it and gives what was drawn; saved as
// "brannoc-" + name + ".png" in the test temporary directory when a name is given.
sf::Image DrawAndCapture(sf::RenderWindow* window = nullptr, const std::string& name = std::string());

} // namespace TestSupport
