#pragma once
// Key events from CGame's dispatch, whatever the pause state; listeners filter for themselves.

#include "Platform/Event.h"

class IKeyListener
{
public:
    virtual ~IKeyListener() = default;
    virtual void KeyPressed(const Platform::KeyEvent&) {}
    virtual void KeyReleased(const Platform::KeyEvent&) {}
};
