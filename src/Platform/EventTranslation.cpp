/*
 * Converts window library input into the game's own records and key codes, and key codes back
 * again. An event enters through TranslateEvent, which clears the output record, copies the fields
 * that belong to the event's type and passes keys and joystick axes through their own mappings.
 * The return value decides whether the record counts: a caller must drop it on false. Nothing is
 * kept between calls, so the order of calls does not matter.
 */
#include "Platform/EventTranslation.h"

namespace Platform {

namespace {
// Library enumeration: A..Z = 0..25, Num0..Num9 = 26..35, Escape = 36 .. Pause = 100, in the same order as the
// game's codes 256..320.
constexpr int LIB_NUM0 = sf::Keyboard::Num0;
constexpr int LIB_ESCAPE = sf::Keyboard::Escape;
constexpr int LIB_PAUSE = sf::Keyboard::Pause;
constexpr int CODE_ESCAPE = 256;
constexpr int CODE_PAUSE = 320;
// Both blocks span 64 steps (100 - 36 and 320 - 256), so one offset of 220 maps every key between
// them. The check compares only the length; the order inside the block must match too.
static_assert(LIB_PAUSE - LIB_ESCAPE == CODE_PAUSE - CODE_ESCAPE);
} // namespace

// The tests run upward through the library's ranges, each relying on the one before: 2 becomes 'a'
// + 2 = 99, 31 becomes '0' + 5 = 53, 36 becomes 256. Negative values, which include the library's
// Unknown, and keys past Pause give -1.
int TranslateKeyCode(sf::Keyboard::Key key)
{
    int k = key;
    if (k < 0)
        return -1;
    if (k < LIB_NUM0)
        return 'a' + k;
    if (k < LIB_ESCAPE)
        return '0' + (k - LIB_NUM0);
    if (k <= LIB_PAUSE)
        return k - LIB_ESCAPE + CODE_ESCAPE;
    return -1;
}

// Inverse of TranslateKeyCode over the three ranges. Capital letters lie outside them: 'A' (65)
// gives Unknown, while 'a' (97) gives key 0.
sf::Keyboard::Key ToLibraryKey(int code)
{
    if (code >= 'a' && code <= 'z')
        return static_cast<sf::Keyboard::Key>(code - 'a');
    if (code >= '0' && code <= '9')
        return static_cast<sf::Keyboard::Key>(code - '0' + LIB_NUM0);
    if (code >= CODE_ESCAPE && code <= CODE_PAUSE)
        return static_cast<sf::Keyboard::Key>(code - CODE_ESCAPE + LIB_ESCAPE);
    return sf::Keyboard::Unknown;
}

// The cast relies on the library numbering X to V as 0 to 5, as JoyMoveEvent does.
static int TranslateAxis(sf::Joystick::Axis axis)
{
    switch (axis) {
    case sf::Joystick::PovX:
        return 6;
    case sf::Joystick::PovY:
        return 7;
    default:
        return static_cast<int>(axis);
    }
}

bool TranslateEvent(const sf::Event& in, Event& out)
{
    // Clears what an earlier event left in a reused record. The default type is Closed, so a
    // record returned with false must not be dispatched.
    out = Event();
    switch (in.type) {
    case sf::Event::Closed:
        out.Type = Event::Closed;
        return true;
    case sf::Event::Resized:
        out.Type = Event::Resized;
        out.Width = in.size.width;
        out.Height = in.size.height;
        return true;
    case sf::Event::LostFocus:
        out.Type = Event::LostFocus;
        return true;
    case sf::Event::GainedFocus:
        out.Type = Event::GainedFocus;
        return true;
    case sf::Event::TextEntered:
        out.Type = Event::TextEntered;
        out.Text = in.text.unicode;
        return true;
    case sf::Event::KeyPressed:
    case sf::Event::KeyReleased:
        out.Type = in.type == sf::Event::KeyPressed ? Event::KeyPressed : Event::KeyReleased;
        out.Key.Code = TranslateKeyCode(in.key.code);
        out.Key.Alt = in.key.alt;
        out.Key.Control = in.key.control;
        out.Key.Shift = in.key.shift;
        return out.Key.Code >= 0;
    case sf::Event::MouseWheelMoved:
        return false;
    case sf::Event::MouseWheelScrolled:
        if (in.mouseWheelScroll.wheel != sf::Mouse::VerticalWheel)
            return false;
        out.Type = Event::MouseWheelMoved;
        // The library's delta is a float; the cast drops its fraction, so 1.5 becomes 1.
        out.MouseWheel.Delta = static_cast<int>(in.mouseWheelScroll.delta);
        return true;
    case sf::Event::MouseButtonPressed:
    case sf::Event::MouseButtonReleased:
        out.Type = in.type == sf::Event::MouseButtonPressed ? Event::MouseButtonPressed : Event::MouseButtonReleased;
        out.MouseButton.Button = in.mouseButton.button;
        out.MouseButton.X = in.mouseButton.x;
        out.MouseButton.Y = in.mouseButton.y;
        return true;
    case sf::Event::MouseMoved:
        out.Type = Event::MouseMoved;
        out.MouseMove.X = in.mouseMove.x;
        out.MouseMove.Y = in.mouseMove.y;
        return true;
    case sf::Event::MouseEntered:
        out.Type = Event::MouseEntered;
        return true;
    case sf::Event::MouseLeft:
        out.Type = Event::MouseLeft;
        return true;
    case sf::Event::JoystickButtonPressed:
    case sf::Event::JoystickButtonReleased:
        out.Type = in.type == sf::Event::JoystickButtonPressed ? Event::JoyButtonPressed : Event::JoyButtonReleased;
        out.JoyButton.JoystickId = in.joystickButton.joystickId;
        out.JoyButton.Button = in.joystickButton.button;
        return true;
    case sf::Event::JoystickMoved:
        out.Type = Event::JoyMoved;
        out.JoyMove.JoystickId = in.joystickMove.joystickId;
        out.JoyMove.Axis = TranslateAxis(in.joystickMove.axis);
        out.JoyMove.Position = in.joystickMove.position;
        return true;
    default:
        return false; // touch, sensor and joystick connection events have no counterpart
    }
}

} // namespace Platform
