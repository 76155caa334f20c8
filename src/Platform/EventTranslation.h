#pragma once
// The one place where the window library's events and key codes become the game's (Platform/Event.h).

#include "Platform/Event.h"

#include <SFML/Window/Event.hpp>
#include <SFML/Window/Keyboard.hpp>

namespace Platform {

// The game's key code for a library key, or -1 for a key the game does not know.
int TranslateKeyCode(sf::Keyboard::Key key);

// The library key for a game key code, or sf::Keyboard::Unknown.
sf::Keyboard::Key ToLibraryKey(int code);

// Fills out from a library event. False when the event is not passed on: unknown keys, and the second copy of
// a wheel notch (X11 reports each notch as a legacy wheel event and again as a scroll event; only the scroll
// event of the vertical wheel is kept).
bool TranslateEvent(const sf::Event& in, Event& out);

} // namespace Platform
