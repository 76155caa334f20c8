#pragma once
// Key events from CGame's dispatch, whatever the pause state; listeners filter for themselves.

#include "Platform/Event.h"

class IKeyListener
{
public:
    virtual ~IKeyListener() = default;
    virtual void KeyPressed(const Platform::KeyEvent&) {}
    virtual void KeyReleased(const Platform::KeyEvent&) {}
    // A character typed, as the window library composed it from the keys under the user's keyboard layout (Shift,
    // dead keys and all): the one place where typed text comes from.
    virtual void TextEntered(unsigned /*character*/) {}
};
