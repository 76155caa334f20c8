#pragma once
// Window events in the shape the game's listeners take. The window library's events are translated once, at
// the boundary (Platform/EventTranslation), into these records; key codes follow the game's own numbering
// (letters 97-122, digits 48-57, Escape..Pause 256-320), which key bindings and config files store.

namespace Platform {

struct KeyEvent
{
    int Code = 0;
    bool Alt = false;
    bool Control = false;
    bool Shift = false;
};

// Buttons: 0 left, 1 right, 2 middle, 3 and 4 the extra buttons. Positions in window pixels.
struct MouseButtonEvent
{
    int Button = 0;
    int X = 0;
    int Y = 0;
};

struct MouseMoveEvent
{
    int X = 0;
    int Y = 0;
};

struct MouseWheelEvent
{
    int Delta = 0;
};

struct JoyButtonEvent
{
    unsigned JoystickId = 0;
    unsigned Button = 0;
};

// Axes: 0 X, 1 Y, 2 Z, 3 R, 4 U, 5 V, 6 POV (the hat's horizontal direction), 7 the hat's vertical direction.
struct JoyMoveEvent
{
    unsigned JoystickId = 0;
    int Axis = 0;
    float Position = 0.f;
};

struct Event
{
    // The codes of the dispatch table of the main loop.
    enum EventType
    {
        Closed = 0,
        Resized = 1,
        LostFocus = 2,
        GainedFocus = 3,
        TextEntered = 4,
        KeyPressed = 5,
        KeyReleased = 6,
        MouseWheelMoved = 7,
        MouseButtonPressed = 8,
        MouseButtonReleased = 9,
        MouseMoved = 10,
        MouseEntered = 11,
        MouseLeft = 12,
        JoyButtonPressed = 13,
        JoyButtonReleased = 14,
        JoyMoved = 15,
    };

    EventType Type = Closed;
    KeyEvent Key;
    MouseButtonEvent MouseButton;
    MouseMoveEvent MouseMove;
    MouseWheelEvent MouseWheel;
    JoyButtonEvent JoyButton;
    JoyMoveEvent JoyMove;
    unsigned Text = 0;              // TextEntered: the character typed
    unsigned Width = 0, Height = 0; // Resized
};

} // namespace Platform
