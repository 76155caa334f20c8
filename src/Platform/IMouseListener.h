#pragma once
// Mouse events from CGame's dispatch, whatever the pause state; listeners filter for themselves.

#include "Platform/Event.h"

class IMouseListener
{
public:
    virtual ~IMouseListener() = default;
    virtual void MousePressed(const Platform::MouseButtonEvent&) {}
    virtual void MouseReleased(const Platform::MouseButtonEvent&) {}
    virtual void MouseMoved(const Platform::MouseMoveEvent&) {}
    virtual void MouseWheelMoved(const Platform::MouseWheelEvent&) {}
};
