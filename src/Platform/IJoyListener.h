#pragma once
// Joystick events from CGame's dispatch, whatever the pause state; listeners filter for themselves.

#include "Platform/Event.h"

class IJoyListener
{
public:
    virtual ~IJoyListener() = default;
    virtual void JoyButtonPressed(const Platform::JoyButtonEvent&) {}
    virtual void JoyButtonReleased(const Platform::JoyButtonEvent&) {}
    virtual void JoyMoved(const Platform::JoyMoveEvent&) {}
};
